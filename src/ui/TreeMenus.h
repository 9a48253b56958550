#pragma once
// The context menus of the structure tree: which node kinds have one, their
// items, and the detail list each item shows.

#include <span>

// Commands of the tree's menus.
inline constexpr int kCmdViewRelocationItems = 32771;
inline constexpr int kCmdViewOriginalFirstThunk = 32773;
inline constexpr int kCmdViewFirstThunk = 32774;
inline constexpr int kCmdViewExportItems = 32775;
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
