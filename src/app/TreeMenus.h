#pragma once
// The context menus of the structure tree: which node kinds have one, their
// items, and the detail list each item shows. The window builds its menus and
// routes their commands from this table alone.

#include <span>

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
    int m_nSelector; // what the command passes to ShowDetailList
    TreeMenuAction m_eAction = TreeMenuAction::DetailList;
};

struct TreeMenu {
    int m_nKind;
    std::span<const TreeMenuItem> m_items;
};

// Null for a kind without a menu.
const TreeMenu* FindTreeMenu(int nKind);
