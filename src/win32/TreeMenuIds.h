#pragma once
// The resource ids of the tree's context menus and of their commands: the core's
// table names kinds and detail selectors, the resource script numbers them.

#include "ResourceIds.h"
#include "app/TreeMenus.h"
#include "views/PeListCtrl.h"

// The menu resource of a node kind; 0 for a kind without a menu.
inline int TreeMenuResourceId(int nKind) {
    switch (static_cast<NodeKind>(nKind)) {
    case NodeKind::ImportDescriptor:
        return IDR_MENU_IMPORT;
    case NodeKind::ExportDirectory:
        return IDR_MENU_EXPORT;
    case NodeKind::RelocationBlock:
        return IDR_MENU_RELOCATION;
    default:
        return 0;
    }
}

// The command of the item that shows a kind's detail list with the selector.
inline int TreeMenuCommandId(int nKind, int nSelector) {
    switch (static_cast<NodeKind>(nKind)) {
    case NodeKind::ImportDescriptor:
        return nSelector == kDetailFirstThunk ? ID_VIEW_FIRST_THUNK : ID_VIEW_ORIGINAL_FIRST_THUNK;
    case NodeKind::ExportDirectory:
        return ID_VIEW_EXPORT_ITEMS;
    case NodeKind::RelocationBlock:
        return ID_VIEW_RELOCATION_ITEMS;
    default:
        return 0;
    }
}
