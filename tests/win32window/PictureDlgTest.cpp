// The picture command of the resource nodes' menu: icons and bitmaps open at
// their real size, and other resources say they are no picture.

#include "MainDlgFixture.h"
#include "WindowGeometry.h"

#include "views/TreeMenus.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {
class PictureDlgTest : public MainDlgFixture {
protected:
    // The language node of a resource of the fixture, found by its texts.
    HTREEITEM Language(const char* pszType, const char* pszName) const {
        const std::vector<std::string> path{
            "数据目录详细信息",   "资源表", "IMAGE_RESOURCE_DIRECTORY", pszType, pszName,
            "英语（美国） 0x0409"};
        for (HTREEITEM hItem : TreeItems(TreeWnd())) {
            HTREEITEM hNode = hItem;
            bool bMatch = true;
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                if (hNode == nullptr || TreeItemText(TreeWnd(), hNode) != *it) {
                    bMatch = false;
                    break;
                }
                hNode = TreeView_GetParent(TreeWnd(), hNode);
            }
            if (bMatch && hNode == nullptr)
                return hItem;
        }
        return nullptr;
    }
    void ChoosePicture(HTREEITEM hItem) {
        m_dlg.m_nMenuAnswer = kCmdShowResourcePicture;
        RightClickItem(hItem);
    }
};

// The pictures of the fixture, far smaller than their titles.
const struct {
    const char* pszType;
    const char* pszName;
    int nWidth;
    int nHeight;
} kPictures[] = {{"图标", "1", 16, 16}, {"图标组", "1", 16, 16}, {"位图", "2", 8, 4}};
} // namespace

TEST_F(PictureDlgTest, IconsAndBitmapsOpenAtTheirRealSize) {
    ASSERT_TRUE(LoadFixture("resources.exe"));
    for (const auto& c : kPictures) {
        HTREEITEM hItem = Language(c.pszType, c.pszName);
        ASSERT_NE(hItem, nullptr) << c.pszType;
        m_dlg.m_vecPictures.clear();
        m_dlg.m_vecMenus.clear();
        ChoosePicture(hItem);
        ASSERT_EQ(m_dlg.m_vecMenus.size(), 1u);
        const MenuItemList menu{{"查看资源内容", kCmdViewResourceContent},
                                {"显示图片", kCmdShowResourcePicture}};
        EXPECT_EQ(m_dlg.m_vecMenus[0], menu);
        ASSERT_EQ(m_dlg.m_vecPictures.size(), 1u) << c.pszType;
        EXPECT_EQ(m_dlg.m_vecPictures[0].m_nWidth, c.nWidth) << c.pszType;
        EXPECT_EQ(m_dlg.m_vecPictures[0].m_nHeight, c.nHeight) << c.pszType;
        // The title names the resource: type, name and language.
        EXPECT_EQ(m_dlg.m_vecPictures[0].m_strCaption,
                  std::string(c.pszType) + "\\" + c.pszName + "\\英语（美国） 0x0409");
        EXPECT_EQ(m_dlg.m_vecGrayedCommands.back(), std::vector<int>{});
        EXPECT_EQ(StatusLine(),
                  "图片 : " + std::to_string(c.nWidth) + " x " + std::to_string(c.nHeight));
        // Drawn whole, in the middle of the client area.
        const CTestLumvexDlg::CShownPicture& shown = m_dlg.m_vecPictures[0];
        const RECT rcClient{0, 0, shown.m_rcClient.right - shown.m_rcClient.left,
                            shown.m_rcClient.bottom - shown.m_rcClient.top};
        EXPECT_TRUE(Contains(rcClient, shown.m_rcPicture)) << c.pszType;
        EXPECT_LE(std::abs(DoubleCentre(shown.m_rcPicture).x - DoubleCentre(rcClient).x), 1);
        EXPECT_LE(std::abs(DoubleCentre(shown.m_rcPicture).y - DoubleCentre(rcClient).y), 1);
    }
}

// However small the picture, its window shows the whole title beside the
// close box, and opens over the main window.
TEST_F(PictureDlgTest, ThePictureWindowShowsItsWholeTitleOverTheMainWindow) {
    ASSERT_TRUE(LoadFixture("resources.exe"));
    // Away from the screen's corner, so that the place is the window's own choice.
    ::SetWindowPos(Dlg(), nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const auto& c : kPictures) {
        SCOPED_TRACE(c.pszType);
        HTREEITEM hItem = Language(c.pszType, c.pszName);
        ASSERT_NE(hItem, nullptr);
        m_dlg.m_vecPictures.clear();
        ChoosePicture(hItem);
        ASSERT_EQ(m_dlg.m_vecPictures.size(), 1u);
        const CTestLumvexDlg::CShownPicture& shown = m_dlg.m_vecPictures[0];
        ASSERT_GE(shown.m_nCloseBoxLeft, 0);
        // Between the frame and the close box lies room for the title.
        EXPECT_GE(shown.m_nCloseBoxLeft - shown.m_rcClient.left,
                  CaptionTextWidth(shown.m_strCaption));
        EXPECT_TRUE(Contains(shown.m_rcOwner, shown.m_rcWindow));
        const POINT ptCentre = DoubleCentre(shown.m_rcWindow);
        const POINT ptOwner = DoubleCentre(shown.m_rcOwner);
        EXPECT_LE(std::abs(ptCentre.x - ptOwner.x), 2);
        EXPECT_LE(std::abs(ptCentre.y - ptOwner.y), 2);
    }
}

// The picture command is greyed out for a resource that is no picture.
TEST_F(PictureDlgTest, ResourcesThatAreNoPictureHaveThePictureCommandGreyedOut) {
    ASSERT_TRUE(LoadFixture("resources.exe"));
    for (const auto& [pszType, pszName] :
         {std::pair{"清单", "1"}, std::pair{"版本信息", "1"}, std::pair{"字符串表", "7"}}) {
        SCOPED_TRACE(pszType);
        HTREEITEM hItem = Language(pszType, pszName);
        ASSERT_NE(hItem, nullptr);
        const std::string strStatus = StatusLine();
        m_dlg.m_vecGrayedCommands.clear();
        ChoosePicture(hItem);
        ASSERT_EQ(m_dlg.m_vecGrayedCommands.size(), 1u);
        EXPECT_EQ(m_dlg.m_vecGrayedCommands[0], std::vector<int>{kCmdShowResourcePicture});
        EXPECT_TRUE(m_dlg.m_vecPictures.empty());
        EXPECT_EQ(StatusLine(), strStatus);
    }
    // Asked for anyway (no menu greys it then), the window says why nothing opens.
    m_dlg.OnShowResourcePicture();
    PumpMessages();
    EXPECT_TRUE(m_dlg.m_vecPictures.empty());
    EXPECT_EQ(StatusLine(), "这个资源不是可以显示的图片");
}
