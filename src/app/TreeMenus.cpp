#include "app/TreeMenus.h"

#include "views/DetailSelector.h"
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

constexpr std::array<TreeMenuItem, 2> kDelayImportItems{{
    {"查看 ImportNameTable", kCmdViewDelayNameTable},
    {"查看 ImportAddressTable", kCmdViewDelayAddressTable},
}};
constexpr std::array<TreeMenuItem, 1> kTlsItems{{
    {"查看 TLS 回调函数", kCmdViewTlsCallbacks},
}};
constexpr std::array<TreeMenuItem, 2> kLoadConfigItems{{
    {"查看安全异常处理函数表(SafeSEH)", kCmdViewSafeSehHandlers},
    {"查看 Guard CF 函数表", kCmdViewGuardCfFunctions},
}};
constexpr std::array<TreeMenuItem, 2> kResourceDataItems{{
    {"查看资源内容", kCmdViewResourceContent},
    {"显示图片", kCmdShowResourcePicture},
}};
constexpr std::array<TreeMenuItem, 1> kComDescriptorItems{{
    {"查看元数据头", kCmdViewMetadataRoot},
}};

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

struct CommandSelector {
    int m_nCommand;
    int m_nSelector;
};
constexpr std::array<CommandSelector, 5> kCommandSelectors{{
    {kCmdViewDelayNameTable, static_cast<int>(ThunkSelector::OriginalFirstThunk)},
    {kCmdViewDelayAddressTable, static_cast<int>(ThunkSelector::FirstThunk)},
    {kCmdViewTlsCallbacks, kNoDetailSelector},
    {kCmdViewSafeSehHandlers, static_cast<int>(LoadConfigTable::SafeSehHandlers)},
    {kCmdViewGuardCfFunctions, static_cast<int>(LoadConfigTable::GuardCfFunctions)},
}};
} // namespace

const TreeMenu* FindTreeMenu(int nKind) {
    for (const TreeMenu& menu : kTreeMenus)
        if (menu.m_nKind == nKind)
            return &menu;
    return nullptr;
}

int DetailSelectorOfCommand(int nCommand) {
    for (const CommandSelector& entry : kCommandSelectors)
        if (entry.m_nCommand == nCommand)
            return entry.m_nSelector;
    return -1;
}
