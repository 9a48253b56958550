#include "app/TreeMenus.h"

#include "views/DetailSelector.h"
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
constexpr std::array<TreeMenuItem, 2> kDelayImportItems{{
    {"查看 ImportNameTable", static_cast<int>(ThunkSelector::OriginalFirstThunk)},
    {"查看 ImportAddressTable", static_cast<int>(ThunkSelector::FirstThunk)},
}};
constexpr std::array<TreeMenuItem, 1> kTlsItems{{
    {"查看 TLS 回调函数", kNoDetailSelector},
}};
constexpr std::array<TreeMenuItem, 2> kLoadConfigItems{{
    {"查看安全异常处理函数表(SafeSEH)", static_cast<int>(LoadConfigTable::SafeSehHandlers)},
    {"查看 Guard CF 函数表", static_cast<int>(LoadConfigTable::GuardCfFunctions)},
}};
constexpr std::array<TreeMenuItem, 2> kResourceDataItems{{
    {"查看资源内容", kNoDetailSelector},
    {"显示图片", kNoDetailSelector, TreeMenuAction::Picture},
}};
constexpr std::array<TreeMenuItem, 1> kComDescriptorItems{{
    {"查看元数据头", kNoDetailSelector},
}};

const std::array<TreeMenu, 8> kTreeMenus{{
    {static_cast<int>(NodeKind::ImportDescriptor), kImportItems},
    {static_cast<int>(NodeKind::ExportDirectory), kExportItems},
    {static_cast<int>(NodeKind::RelocationBlock), kRelocationItems},
    {static_cast<int>(NodeKind::DelayImportDescriptor), kDelayImportItems},
    {static_cast<int>(NodeKind::TlsDirectory), kTlsItems},
    {static_cast<int>(NodeKind::LoadConfigDirectory), kLoadConfigItems},
    {static_cast<int>(NodeKind::ResourceData), kResourceDataItems},
    {static_cast<int>(NodeKind::ComDescriptor), kComDescriptorItems},
}};
} // namespace

const TreeMenu* FindTreeMenu(int nKind) {
    for (const TreeMenu& menu : kTreeMenus)
        if (menu.m_nKind == nKind)
            return &menu;
    return nullptr;
}
