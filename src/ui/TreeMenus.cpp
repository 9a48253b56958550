/*
 * Keeps the tree's context menus as constant tables and finds one by node kind. The menus refer to
 * the item arrays through spans, and all of them have static storage, so a returned pointer stays
 * good for the whole run.
 */
#include "ui/TreeMenus.h"

#include "views/PeListCtrl.h"

#include <array>

namespace {
constexpr std::array<TreeMenuItem, 2> kImportItems{{
    {"查看 OriginalFirstThunk", kCmdViewOriginalFirstThunk},
    {"查看 FirstThunk", kCmdViewFirstThunk},
}};
constexpr std::array<TreeMenuItem, 1> kExportItems{{
    {"查看导出的各项", kCmdViewExportItems},
}};
constexpr std::array<TreeMenuItem, 1> kRelocationItems{{
    {"查看重定位表各项", kCmdViewRelocationItems},
}};

constexpr std::array<TreeMenuItem, 2> kResourceDataItems{{
    {"查看资源内容", kCmdViewResourceContent},
    {"显示图片", kCmdShowResourcePicture},
}};
constexpr std::array<TreeMenuItem, 1> kComDescriptorItems{{
    {"查看元数据头", kCmdViewMetadataRoot},
}};

// Each kind appears once, so the order is free. The stated size must match the rows: a missing one
// would be filled with zeros and answer for kind 0.
const std::array<TreeMenu, 5> kTreeMenus{{
    {134, static_cast<int>(NodeKind::ImportDescriptor), kImportItems},
    {133, static_cast<int>(NodeKind::ExportDirectory), kExportItems},
    {131, static_cast<int>(NodeKind::RelocationBlock), kRelocationItems},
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
