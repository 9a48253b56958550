// Every item of every tree menu as the window's user reaches it: a right
// click on a node of the item's kind opens the menu resource, and the chosen
// command fills the owner-data list with what the core computes for the same
// request. The picture item opens only pictures whose pixels are all there.

#include "MainDlgFixture.h"

#include "ComBuilder.h"
#include "DirectoryImages.h"
#include "Fixtures.h"
#include "LittleEndian.h"
#include "ResourceBuilder.h"
#include "ResourceImages.h"
#include "TempFile.h"
#include "app/MainDlgText.h"
#include "views/TreeMenus.h"

#include <set>

namespace {
class TreeMenuCommandsTest : public MainDlgFixture {
protected:
    // The first item whose node has this kind; null when there is none.
    HTREEITEM FirstOfKind(NodeKind nKind, int& nIndex) const {
        for (HTREEITEM hItem : TreeItems(TreeWnd()))
            if (m_dlg.Tree().GetNodeKind(hItem, nIndex) == nKind)
                return hItem;
        return nullptr;
    }
};

// The columns the core's list has after the item's detail list.
std::vector<std::string> Headings(const std::string& strPath, NodeKind nKind, int nIndex,
                                  const TreeMenuItem& item) {
    CPeDocument document;
    EXPECT_EQ(document.Image().LoadFile(strPath.c_str()), 0);
    CPeListCtrl list(document);
    list.ShowDetailList(nKind, nIndex, item.m_nSelector);
    std::vector<std::string> vecTitles;
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        vecTitles.push_back(list.ColumnTitle(nColumn));
    return vecTitles;
}

MenuItemList ItemsOf(const TreeMenu& menu) {
    MenuItemList items;
    for (const TreeMenuItem& item : menu.m_items)
        items.emplace_back(item.m_pszText, item.m_nCommand);
    return items;
}
} // namespace

TEST_F(TreeMenuCommandsTest, EveryMenuItemShowsTheCoresList) {
    CPeBuilder builder = BuildResourceSampleImage();
    AddComSection(builder, 0x40000, CComSpec());
    const CTempFile comImage(builder.Build(), ".exe");
    const CTempFile directoryImage(BuildDirectoryImage(DefaultDirectorySample()).Build(), ".exe");
    const std::vector<std::string> images = {FixturePath("hello.exe"), FixturePath("exports.dll"),
                                             directoryImage.Path(), FixturePath("resources.exe"),
                                             comImage.Path()};
    std::set<int> setRun;
    std::set<int> setAll;
    for (const std::string& strPath : images) {
        SCOPED_TRACE(strPath);
        m_dlg.LoadPeFile(strPath);
        PumpMessages();
        ASSERT_TRUE(m_dlg.Document().IsLoaded());
        for (const TreeMenu& menu : TreeMenus()) {
            const TreeMenu* pMenu = &menu;
            const NodeKind nKind = menu.m_eKind;
            int nIndex = -1;
            HTREEITEM hItem = FirstOfKind(nKind, nIndex);
            if (hItem == nullptr)
                continue;
            for (const TreeMenuItem& item : pMenu->m_items) {
                if (item.m_eAction == TreeMenuAction::Picture)
                    continue;
                SCOPED_TRACE(item.m_pszText);
                m_dlg.m_vecMenus.clear();
                m_dlg.m_nMenuAnswer = item.m_nCommand;
                RightClickItem(hItem);
                // The menu resource the window loaded holds the core's items.
                ASSERT_EQ(m_dlg.m_vecMenus.size(), 1u);
                EXPECT_EQ(m_dlg.m_vecMenus[0], ItemsOf(*pMenu));
                int nCount = 0;
                const RowTexts expected =
                    CoreRows(strPath, true, nKind, nIndex, item.m_nSelector, nCount);
                EXPECT_EQ(ListRows(ListWnd()), expected);
                EXPECT_EQ(ListHeadings(ListWnd()), Headings(strPath, nKind, nIndex, item));
                EXPECT_EQ(StatusLine(), ListCountText(nCount));
                // The same command sent to the dialog, as a menu without
                // TPM_RETURNCMD or an accelerator sends it.
                ClickItem(FindItem(NodeKind::DosHeader, 0));
                TreeView_SelectItem(TreeWnd(), hItem);
                ::SendMessageW(Dlg(), WM_COMMAND, static_cast<WPARAM>(item.m_nCommand), 0);
                PumpMessages();
                EXPECT_EQ(ListRows(ListWnd()), expected);
                EXPECT_EQ(StatusLine(), ListCountText(nCount));
                setRun.insert(item.m_nCommand);
            }
        }
    }
    // Each menu had a node to open on, among them the resource content and
    // the metadata root.
    for (const TreeMenu& menu : TreeMenus())
        for (const TreeMenuItem& item : menu.m_items)
            if (item.m_eAction != TreeMenuAction::Picture)
                setAll.insert(item.m_nCommand);
    EXPECT_EQ(setRun, setAll);
    EXPECT_TRUE(setRun.count(kCmdViewResourceContent) == 1 &&
                setRun.count(kCmdViewMetadataRoot) == 1);
}

TEST_F(TreeMenuCommandsTest, BitmapWhosePixelsAreMissingOpensNoPicture) {
    // It claims 4096 x 4096 x 32 and holds 16 pixel bytes.
    ByteVector bitmap(40 + 16);
    PutU32(bitmap, 0, 40);
    PutU32(bitmap, 4, 4096);
    PutU32(bitmap, 8, 4096);
    PutU16(bitmap, 12, 1);
    PutU16(bitmap, 14, 32);
    CPeBuilder builder;
    AddResourceSection(builder, 0x3000, {{std::uint16_t{2}, std::uint16_t{1}, 0x0409, bitmap}});
    const CTempFile image(builder.Build(), ".exe");
    m_dlg.LoadPeFile(image.Path());
    PumpMessages();
    int nIndex = -1;
    HTREEITEM hItem = FirstOfKind(NodeKind::ResourceData, nIndex);
    ASSERT_NE(hItem, nullptr);
    // The menu greys the picture item out; the command itself says why.
    m_dlg.m_nMenuAnswer = kCmdShowResourcePicture;
    RightClickItem(hItem);
    ASSERT_EQ(m_dlg.m_vecGrayedCommands.size(), 1u);
    EXPECT_EQ(m_dlg.m_vecGrayedCommands[0], std::vector<int>{kCmdShowResourcePicture});
    ::SendMessageW(Dlg(), WM_COMMAND, static_cast<WPARAM>(kCmdShowResourcePicture), 0);
    PumpMessages();
    EXPECT_TRUE(m_dlg.m_vecPictures.empty());
    EXPECT_EQ(StatusLine(), kNoPictureText);
}
