#include "app/TreeMenus.h"

#include "views/PeListCtrl.h"

#include <array>

namespace {
constexpr std::array<TreeMenuItem, 2> kImportItems{{
    {"查看 OriginalFirstThunk", kDetailOriginalFirstThunk},
    {"查看 FirstThunk", kDetailFirstThunk},
}};
constexpr std::array<TreeMenuItem, 1> kExportItems{{
    {"查看导出的各项", kDetailOnlyList},
}};
constexpr std::array<TreeMenuItem, 1> kRelocationItems{{
    {"查看重定位表各项", kDetailOnlyList},
}};

const std::array<TreeMenu, 3> kTreeMenus{{
    {static_cast<int>(NodeKind::ImportDescriptor), kImportItems},
    {static_cast<int>(NodeKind::ExportDirectory), kExportItems},
    {static_cast<int>(NodeKind::RelocationBlock), kRelocationItems},
}};
} // namespace

const TreeMenu* FindTreeMenu(int nKind) {
    for (const TreeMenu& menu : kTreeMenus)
        if (menu.m_nKind == nKind)
            return &menu;
    return nullptr;
}
