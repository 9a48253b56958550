#pragma once
// The context menus of the structure tree: which node kinds have one, their
// items, and the detail list each item shows. The window builds its menus and
// routes their commands from this table alone.

#include <span>

// Commands of the tree's menus, as the Win32 window's menu resources send them.
inline constexpr int kCmdViewRelocationItems = 32771;
inline constexpr int kCmdViewOriginalFirstThunk = 32773;
inline constexpr int kCmdViewFirstThunk = 32774;
inline constexpr int kCmdViewExportItems = 32775;
// Of the further directories' menus, clear of every other menu's commands.
inline constexpr int kCmdViewDelayNameTable = 32790;
inline constexpr int kCmdViewDelayAddressTable = 32791;
inline constexpr int kCmdViewTlsCallbacks = 32792;
inline constexpr int kCmdViewSafeSehHandlers = 32793;
inline constexpr int kCmdViewGuardCfFunctions = 32794;
// Of the resource and .NET menus.
inline constexpr int kCmdViewResourceContent = 32795;
inline constexpr int kCmdShowResourcePicture = 32796;
inline constexpr int kCmdViewMetadataRoot = 32797;

// Detail selectors: which thunk array a DLL's list shows; 0 for the lists
// that have only one.
inline constexpr int kDetailFirstThunk = 1;
inline constexpr int kDetailOriginalFirstThunk = 2;
inline constexpr int kDetailOnlyList = 0;

// What an item does: a detail list in the field list, or, for a picture
// resource, the picture in a dialog of its own.
enum class TreeMenuAction { DetailList, Picture };

struct TreeMenuItem {
    const char* m_pszText;
    int m_nCommand;  // the command of the item in the menu resource
    int m_nSelector; // what the command passes to ShowDetailList
    TreeMenuAction m_eAction = TreeMenuAction::DetailList;
};

struct TreeMenu {
    int m_nMenuId; // the menu resource the Win32 window loads
    int m_nKind;
    std::span<const TreeMenuItem> m_items;
};

// Null for a kind without a menu.
const TreeMenu* FindTreeMenu(int nKind);
// The item of any menu that sends nCommand; null for another command.
const TreeMenuItem* FindTreeMenuItem(int nCommand);
