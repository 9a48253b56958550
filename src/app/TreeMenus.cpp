#include "app/TreeMenus.h"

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

const std::array<TreeMenu, 3> kTreeMenus{{
    {134, static_cast<int>(NodeKind::ImportDescriptor), kImportItems},
    {133, static_cast<int>(NodeKind::ExportDirectory), kExportItems},
    {131, static_cast<int>(NodeKind::RelocationBlock), kRelocationItems},
}};
} // namespace

const TreeMenu* FindTreeMenu(int nKind) {
    for (const TreeMenu& menu : kTreeMenus)
        if (menu.m_nKind == nKind)
            return &menu;
    return nullptr;
}
