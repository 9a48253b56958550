#pragma once
// The context menus of the structure tree: which node kinds have one, their
// items, and the detail list each item shows.

#include <span>

// Commands of the tree's menus.
inline constexpr int kCmdViewRelocationItems = 32771;
inline constexpr int kCmdViewOriginalFirstThunk = 32773;
inline constexpr int kCmdViewFirstThunk = 32774;
inline constexpr int kCmdViewExportItems = 32775;
// Of the further directories' menus; each passes its selector on as it is.
inline constexpr int kCmdViewDelayNameTable = 32776;
inline constexpr int kCmdViewDelayAddressTable = 32777;
inline constexpr int kCmdViewTlsCallbacks = 32778;
inline constexpr int kCmdViewSafeSehHandlers = 32779;
inline constexpr int kCmdViewGuardCfFunctions = 32780;
// Of the resource and .NET menus, after those of the further directories.
inline constexpr int kCmdViewResourceContent = 32781;
inline constexpr int kCmdShowResourcePicture = 32782;
inline constexpr int kCmdViewMetadataRoot = 32783;

// Detail selectors: which thunk array a DLL's list shows; 0 for the lists
// that have only one. The commands' handlers pass them on.
inline constexpr int kDetailFirstThunk = 1;
inline constexpr int kDetailOriginalFirstThunk = 2;
inline constexpr int kDetailOnlyList = 0;

struct TreeMenuItem {
    const char* m_pszText;
    int m_nCommand;
};

struct TreeMenu {
    int m_nMenuId;
    int m_nKind;
    std::span<const TreeMenuItem> m_items;
};

// Null for a kind without a menu.
const TreeMenu* FindTreeMenu(int nKind);
// The detail selector of a command of the further directories' menus; -1
// for the others, whose handlers pass their own.
int DetailSelectorOfCommand(int nCommand);
