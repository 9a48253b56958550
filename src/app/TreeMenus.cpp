/*
 * Holds the structure tree's context menus as constant tables and searches them in two directions.
 * A node kind leads to its menu; a chosen command leads back to its item, which carries the
 * selector and the action. The tables last as long as the program, so the returned pointers stay
 * valid and must not be freed.
 */
#include "app/TreeMenus.h"

#include "views/DetailSelector.h"
#include "views/PeListCtrl.h"

#include <array>

namespace {
constexpr std::array<TreeMenuItem, 2> kImportItems{{
    {"查看 OriginalFirstThunk", kCmdViewOriginalFirstThunk, kDetailOriginalFirstThunk},
    {"查看 FirstThunk", kCmdViewFirstThunk, kDetailFirstThunk},
}};
constexpr std::array<TreeMenuItem, 1> kExportItems{{
    {"查看导出的各项", kCmdViewExportItems, kDetailOnlyList},
}};
constexpr std::array<TreeMenuItem, 1> kRelocationItems{{
    {"查看重定位表各项", kCmdViewRelocationItems, kDetailOnlyList},
}};

constexpr std::array<TreeMenuItem, 2> kDelayImportItems{{
    {"查看 ImportNameTable", kCmdViewDelayNameTable,
     static_cast<int>(ThunkSelector::OriginalFirstThunk)},
    {"查看 ImportAddressTable", kCmdViewDelayAddressTable,
     static_cast<int>(ThunkSelector::FirstThunk)},
}};
constexpr std::array<TreeMenuItem, 1> kTlsItems{{
    {"查看 TLS 回调函数", kCmdViewTlsCallbacks, kNoDetailSelector},
}};
constexpr std::array<TreeMenuItem, 2> kLoadConfigItems{{
    {"查看安全异常处理函数表(SafeSEH)", kCmdViewSafeSehHandlers,
     static_cast<int>(LoadConfigTable::SafeSehHandlers)},
    {"查看 Guard CF 函数表", kCmdViewGuardCfFunctions,
     static_cast<int>(LoadConfigTable::GuardCfFunctions)},
}};
// Only the picture item names its action; items elsewhere get DetailList from the member's
// default.
constexpr std::array<TreeMenuItem, 2> kResourceDataItems{{
    {"查看资源内容", kCmdViewResourceContent, kNoDetailSelector},
    {"显示图片", kCmdShowResourcePicture, kNoDetailSelector, TreeMenuAction::Picture},
}};
constexpr std::array<TreeMenuItem, 1> kComDescriptorItems{{
    {"查看元数据头", kCmdViewMetadataRoot, kNoDetailSelector},
}};

// Each row refers to its item array through a span, so those arrays need static storage. The count
// must equal the rows: a larger one adds a zeroed row that FindTreeMenu could return for kind 0.
const std::array<TreeMenu, 8> kTreeMenus{{
    {134, static_cast<int>(NodeKind::ImportDescriptor), kImportItems},
    {133, static_cast<int>(NodeKind::ExportDirectory), kExportItems},
    {131, static_cast<int>(NodeKind::RelocationBlock), kRelocationItems},
    {138, static_cast<int>(NodeKind::DelayImportDescriptor), kDelayImportItems},
    {139, static_cast<int>(NodeKind::TlsDirectory), kTlsItems},
    {140, static_cast<int>(NodeKind::LoadConfigDirectory), kLoadConfigItems},
    {141, static_cast<int>(NodeKind::ResourceData), kResourceDataItems},
    {142, static_cast<int>(NodeKind::ComDescriptor), kComDescriptorItems},
}};
} // namespace

const TreeMenu* FindTreeMenu(int nKind) {
    for (const TreeMenu& menu : kTreeMenus)
        if (menu.m_nKind == nKind)
            return &menu;
    return nullptr;
}

// The first match wins, so a command must be unique across all menus. 32796 passes six menus and
// the first resource item, then gives the picture item.
const TreeMenuItem* FindTreeMenuItem(int nCommand) {
    for (const TreeMenu& menu : kTreeMenus)
        for (const TreeMenuItem& item : menu.m_items)
            if (item.m_nCommand == nCommand)
                return &item;
    return nullptr;
}
