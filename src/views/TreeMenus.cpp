/*
 * Builds the tree's context menus from one table file and answers lookups in them. The table is
 * included twice under different macro definitions: first to lay all items in one flat array, then
 * to record at compile time where each menu's run of items starts and how long it is. kTreeMenus
 * joins the two as spans into the flat array, so both passes must see the same rows in the same
 * order. The lookups scan linearly and return pointers into these static arrays, which callers do
 * not own.
 */
#include "views/TreeMenus.h"

#include <array>
#include <cstddef>

namespace {
// The table read twice: once for the items, once for the menus.
struct CTreeMenuRow {
    int m_nMenuId;
    NodeKind m_eKind;
    // Index into kItems, where the menu's items lie side by side.
    std::size_t m_nFirstItem;
    std::size_t m_nItemCount;
};

// The menu rows expand to nothing in this pass, leaving just the items.
#define LUMVEX_TREE_MENU(id, kind)
#define LUMVEX_TREE_MENU_ITEM(text, command, selector, action)                                     \
    TreeMenuItem{text, command, selector, TreeMenuAction::action},
#define LUMVEX_TREE_MENU_END()
constexpr TreeMenuItem kItems[] = {
#include "views/TreeMenuTable.def"
};
#undef LUMVEX_TREE_MENU
#undef LUMVEX_TREE_MENU_ITEM
#undef LUMVEX_TREE_MENU_END

// Each menu's items: those from its LUMVEX_TREE_MENU to the next one.
constexpr auto kMenuRows = [] {
    struct CCount {
        std::size_t nMenus = 0;
        // Room for 32 menus; one more would index past the array, which a constant expression does
        // not allow, so the build stops.
        std::array<CTreeMenuRow, 32> rows{};
    } result;
    std::size_t nItem = 0;
    auto begin = [&](int nMenuId, NodeKind eKind) {
        // A menu starts at the running item count: after menus of 3 and 2 items, the third has
        // first item 5.
        result.rows[result.nMenus++] = {nMenuId, eKind, nItem, 0};
    };
    auto item = [&] {
        // Counts toward the latest menu, so the table must open a menu before its first item.
        ++result.rows[result.nMenus - 1].m_nItemCount;
        ++nItem;
    };
#define LUMVEX_TREE_MENU(id, kind) begin(id, NodeKind::kind);
#define LUMVEX_TREE_MENU_ITEM(text, command, selector, action) item();
#define LUMVEX_TREE_MENU_END()
#include "views/TreeMenuTable.def"
#undef LUMVEX_TREE_MENU
#undef LUMVEX_TREE_MENU_ITEM
#undef LUMVEX_TREE_MENU_END
    return result;
}();
static_assert(kMenuRows.nMenus > 0 && kMenuRows.nMenus <= kMenuRows.rows.size());

const std::array<TreeMenu, kMenuRows.nMenus> kTreeMenus = [] {
    std::array<TreeMenu, kMenuRows.nMenus> menus{};
    for (std::size_t i = 0; i < menus.size(); ++i) {
        const CTreeMenuRow& row = kMenuRows.rows[i];
        menus[i] = {
            row.m_nMenuId, row.m_eKind,
            std::span<const TreeMenuItem>(kItems).subspan(row.m_nFirstItem, row.m_nItemCount)};
    }
    return menus;
}();
} // namespace

// The first menu of a kind wins if the table has several.
const TreeMenu* FindTreeMenu(NodeKind eKind) {
    for (const TreeMenu& menu : kTreeMenus)
        if (menu.m_eKind == eKind)
            return &menu;
    return nullptr;
}

const TreeMenu* FindTreeMenu(std::optional<NodeKind> eKind) {
    return eKind ? FindTreeMenu(*eKind) : nullptr;
}

std::span<const TreeMenu> TreeMenus() {
    return kTreeMenus;
}

// A command used by several items gives the first in table order; an unknown one gives an empty
// result.
TreeMenuCommand FindTreeMenuCommand(int nCommand) {
    for (const TreeMenu& menu : kTreeMenus)
        for (const TreeMenuItem& item : menu.m_items)
            if (item.m_nCommand == nCommand)
                return {&menu, &item};
    return {};
}

// Selectors are compared for DetailList items only, so an item with another action is passed over
// even if its selector is equal.
const TreeMenuItem* FindTreeMenuItem(NodeKind eKind, int nSelector) {
    if (const TreeMenu* pMenu = FindTreeMenu(eKind))
        for (const TreeMenuItem& item : pMenu->m_items)
            if (item.m_eAction == TreeMenuAction::DetailList && item.m_nSelector == nSelector)
                return &item;
    return nullptr;
}
