// The registry of node kinds and the tree menus built from one table: every
// kind's lists are reachable from its menu and every menu item reaches a list
// of its kind, so the dump tool's requests and the windows' commands show the
// same lists; the dump tool's help lists the kinds the registry has.

#include "BrokenImages.h"
#include "DumpRun.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "MenuImages.h"

#include "document/PeDocument.h"
#include "dump/DumpOptions.h"
#include "views/ListRequests.h"
#include "views/NodeKindRegistry.h"
#include "views/TreeMenus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using testing::HasSubstr;

namespace {
TEST(NodeKindRegistry, EveryKindHasOneEntryAndOnlyTheGroupHasNoView) {
    ASSERT_FALSE(NodeKindEntries().empty());
    for (const CNodeKindEntry& entry : NodeKindEntries()) {
        SCOPED_TRACE(KindNumber(entry.m_eKind));
        EXPECT_EQ(FindNodeKind(entry.m_eKind), &entry);
        EXPECT_EQ(entry.m_pfnView == nullptr, entry.m_eKind == NodeKind::Group);
        EXPECT_EQ(entry.m_nDefinitionWidth > 0, entry.m_pfnView != nullptr);
        // A kind with a detail list has its columns and at least one selector.
        EXPECT_EQ(entry.m_pfnDetail != nullptr, entry.m_pszDetailColumns != nullptr);
        EXPECT_EQ(entry.m_pfnDetail != nullptr, !entry.m_detailSelectors.empty());
    }
    EXPECT_EQ(LastViewKind(), NodeKindEntries().back().m_eKind);
    for (int nKind : {-1, KindNumber(LastViewKind()) + 1, 99})
        EXPECT_EQ(FindNodeKind(static_cast<NodeKind>(nKind)), nullptr) << nKind;
}

// The spec's menus keep their resource ids and commands.
TEST(NodeKindRegistry, FirstMenusKeepTheirResourceIdsAndCommands) {
    struct {
        NodeKind eKind;
        int nMenuId;
        std::vector<std::tuple<std::string, int, int>> items; // text, command, selector
    } const kCases[] = {
        {NodeKind::ImportDescriptor,
         134,
         {{"查看 OriginalFirstThunk", 32773, 2}, {"查看 FirstThunk", 32774, 1}}},
        {NodeKind::ExportDirectory, 133, {{"查看导出的各项", 32775, 0}}},
        {NodeKind::RelocationBlock, 131, {{"查看重定位表各项", 32771, 0}}},
    };
    for (const auto& c : kCases) {
        const TreeMenu* pMenu = FindTreeMenu(c.eKind);
        ASSERT_NE(pMenu, nullptr) << KindNumber(c.eKind);
        EXPECT_EQ(pMenu->m_nMenuId, c.nMenuId);
        std::vector<std::tuple<std::string, int, int>> items;
        for (const TreeMenuItem& item : pMenu->m_items)
            items.emplace_back(item.m_pszText, item.m_nCommand, item.m_nSelector);
        EXPECT_EQ(items, c.items);
    }
    EXPECT_EQ(FindTreeMenu(NodeKind::SectionHeader), nullptr);
    EXPECT_EQ(FindTreeMenu(std::optional<NodeKind>()), nullptr);
}

TEST(NodeKindRegistry, MenusAndDetailListsOfEachKindAgree) {
    std::set<int> commands;
    std::set<int> menuIds;
    for (const TreeMenu& menu : TreeMenus()) {
        SCOPED_TRACE(menu.m_nMenuId);
        EXPECT_TRUE(menuIds.insert(menu.m_nMenuId).second);
        EXPECT_EQ(FindTreeMenu(menu.m_eKind), &menu) << "one menu per kind";
        const CNodeKindEntry* pEntry = FindNodeKind(menu.m_eKind);
        ASSERT_NE(pEntry, nullptr);
        ASSERT_NE(pEntry->m_pfnDetail, nullptr) << "a menu needs a detail list";
        std::vector<int> menuSelectors;
        for (const TreeMenuItem& item : menu.m_items) {
            EXPECT_TRUE(commands.insert(item.m_nCommand).second) << item.m_nCommand;
            const TreeMenuCommand command = FindTreeMenuCommand(item.m_nCommand);
            EXPECT_EQ(command.m_pMenu, &menu);
            EXPECT_EQ(command.m_pItem, &item);
            if (item.m_eAction == TreeMenuAction::Picture) {
                EXPECT_EQ(menu.m_eKind, NodeKind::ResourceData);
                continue;
            }
            menuSelectors.push_back(item.m_nSelector);
            EXPECT_EQ(FindTreeMenuItem(menu.m_eKind, item.m_nSelector), &item);
        }
        std::vector<int> listSelectors(pEntry->m_detailSelectors.begin(),
                                       pEntry->m_detailSelectors.end());
        std::sort(menuSelectors.begin(), menuSelectors.end());
        std::sort(listSelectors.begin(), listSelectors.end());
        EXPECT_EQ(menuSelectors, listSelectors);
    }
    // Every kind with a detail list has a menu to reach it.
    for (const CNodeKindEntry& entry : NodeKindEntries()) {
        if (entry.m_pfnDetail != nullptr) {
            EXPECT_NE(FindTreeMenu(entry.m_eKind), nullptr) << KindNumber(entry.m_eKind);
        }
    }
    EXPECT_FALSE(FindTreeMenuCommand(32772));
    EXPECT_FALSE(FindTreeMenuCommand(0));
}

using RequestKey = std::tuple<int, int, int>; // kind, index, selector

// On a real tree the nodes' menus offer exactly the detail lists the dump
// tool lists for it, each under the command of its kind's menu.
void ExpectMenusReachEveryDetailList(const ByteVector& bytes) {
    CPeDocument document;
    if (document.Image().LoadFileBytes(bytes.data(), bytes.size()) != 0)
        return;
    CPeTreeContent tree;
    BuildTree(tree, document.Image());
    std::vector<RequestKey> fromMenus;
    for (const CMenuRequest& menuRequest : MenuRequests(tree)) {
        const CListRequest& request = menuRequest.request;
        if (!request.bDetail) {
            EXPECT_EQ(menuRequest.pItem->m_eAction, TreeMenuAction::Picture);
            continue;
        }
        EXPECT_EQ(request.nKind, menuRequest.pNode->nKind);
        EXPECT_EQ(request.nIndex, menuRequest.pNode->nViewIndex);
        fromMenus.emplace_back(KindNumber(request.nKind), request.nIndex, request.nSelector);
    }
    std::vector<RequestKey> fromDump;
    for (const CListRequest& request : DetailRequests(tree))
        fromDump.emplace_back(KindNumber(request.nKind), request.nIndex, request.nSelector);
    std::sort(fromMenus.begin(), fromMenus.end());
    std::sort(fromDump.begin(), fromDump.end());
    EXPECT_EQ(fromMenus, fromDump);
}

TEST(NodeKindRegistry, MenusReachEveryDetailListOfTheMenuImages) {
    for (const CBrokenImage& image : MenuImages()) {
        SCOPED_TRACE(image.m_strName);
        ExpectMenusReachEveryDetailList(image.Bytes());
    }
}

// The window tests run every command over these images: each menu must be
// there to be run.
TEST(NodeKindRegistry, MenuImagesHaveANodeForEveryMenu) {
    std::set<int> kinds;
    for (const CBrokenImage& image : MenuImages()) {
        CPeDocument document;
        if (document.Image().LoadFileBytes(image.Bytes().data(), image.Bytes().size()) != 0)
            continue;
        CPeTreeContent tree;
        BuildTree(tree, document.Image());
        for (const CMenuRequest& menuRequest : MenuRequests(tree))
            kinds.insert(KindNumber(menuRequest.pNode->nKind));
    }
    std::set<int> menuKinds;
    for (const TreeMenu& menu : TreeMenus())
        menuKinds.insert(KindNumber(menu.m_eKind));
    EXPECT_EQ(kinds, menuKinds);
}

// "1 to 19 and 21" as the kinds it names.
std::set<int> KindsOfRangeText(std::string strText) {
    std::set<int> kinds;
    for (std::string strSeparator : {std::string(" and "), std::string(", ")}) {
        for (std::size_t nAt = strText.find(strSeparator); nAt != std::string::npos;
             nAt = strText.find(strSeparator))
            strText.replace(nAt, strSeparator.size(), ";");
    }
    std::istringstream runs(strText);
    for (std::string strRun; std::getline(runs, strRun, ';');) {
        const std::size_t nTo = strRun.find(" to ");
        const int nFirst = std::stoi(strRun.substr(0, nTo));
        const int nLast = nTo == std::string::npos ? nFirst : std::stoi(strRun.substr(nTo + 4));
        for (int nKind = nFirst; nKind <= nLast; ++nKind)
            kinds.insert(nKind);
    }
    return kinds;
}

// The text between two markers of the help.
std::string Between(const std::string& strHelp, const std::string& strBefore,
                    const std::string& strAfter) {
    const std::size_t nStart = strHelp.find(strBefore);
    if (nStart == std::string::npos)
        return {};
    const std::size_t nEnd = strHelp.find(strAfter, nStart + strBefore.size());
    return strHelp.substr(nStart + strBefore.size(),
                          nEnd == std::string::npos ? 0 : nEnd - nStart - strBefore.size());
}

TEST(NodeKindRegistry, DumpHelpListsEveryKindByItsNumber) {
    const std::string strHelp = DumpHelpText();
    std::set<int> viewKinds;
    for (const CNodeKindEntry& entry : NodeKindEntries()) {
        EXPECT_THAT(strHelp, HasSubstr(" " + std::to_string(KindNumber(entry.m_eKind)) + " " +
                                       entry.m_pszHelpName));
        if (entry.m_pfnView != nullptr)
            viewKinds.insert(KindNumber(entry.m_eKind));
    }
    EXPECT_EQ(KindsOfRangeText(Between(strHelp, "every node of kind ", "\n")), viewKinds);
    EXPECT_EQ(KindsOfRangeText(Between(strHelp, "A kind outside ", " is allowed")), viewKinds);
}
} // namespace
