// Every cell of every list readable without widening a column, in the list's
// own font: each view and detail list of the fixtures and of a few of Wine's
// DLLs is measured cell by cell. Lists open at their first column.

#include "MainDlgFixture.h"

#include "app/TreeMenus.h"
#include "cmn/platform/WideText_win32.h"
#include "views/ListRequests.h"

#include "Fixtures.h"

#include <string>
#include <vector>

namespace {
// What a cell needs beside its text in a list view's column: the label's
// margins the control draws on both sides.
constexpr int kLabelMargins = 12;

std::vector<CListRequest> Requests(const std::string& strPath) {
    CPeImage image;
    EXPECT_EQ(image.LoadFile(strPath.c_str()), 0);
    CPeTreeContent tree;
    BuildTree(tree, image);
    std::vector<CListRequest> requests = ViewRequests(tree);
    for (const CListRequest& detail : DetailRequests(tree))
        requests.push_back(detail);
    return requests;
}

// The command of the node's menu that shows the request's detail list.
int MenuCommand(const CListRequest& request) {
    for (const TreeMenuItem& item : FindTreeMenu(request.nKind)->m_items)
        if (item.m_eAction == TreeMenuAction::DetailList && item.m_nSelector == request.nSelector)
            return item.m_nCommand;
    return 0;
}

class ColumnFitTest : public MainDlgFixture {
protected:
    // Cells wider than their column, or drawn on more than one line.
    std::vector<std::string> CutCells(const std::string& strWhere) {
        std::vector<std::string> vecCut;
        HWND hList = ListWnd();
        HDC hDC = ::GetDC(hList);
        HGDIOBJ hOld =
            ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageW(hList, WM_GETFONT, 0, 0)));
        const int nRows = ListView_GetItemCount(hList);
        for (int nColumn = 0; nColumn < ListColumnCount(hList); ++nColumn) {
            const int nWidth = ListView_GetColumnWidth(hList, nColumn);
            for (int nRow = 0; nRow < nRows && vecCut.size() < 10; ++nRow) {
                const std::string strText = ListCellText(hList, nRow, nColumn);
                const std::wstring strWide = WideFromUtf8(strText);
                SIZE size{};
                ::GetTextExtentPoint32W(hDC, strWide.c_str(), static_cast<int>(strWide.size()),
                                        &size);
                if (strText.find_first_of("\r\n") != std::string::npos ||
                    size.cx + kLabelMargins > nWidth)
                    vecCut.push_back(strWhere + " " + std::to_string(nRow) + "," +
                                     std::to_string(nColumn) + ": " + strText);
            }
        }
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(hList, hDC);
        return vecCut;
    }
    std::vector<std::string> CutCellsOfFile(const std::string& strPath) {
        m_dlg.LoadPeFile(strPath);
        PumpMessages();
        std::vector<std::string> vecCut;
        for (const CListRequest& request : Requests(strPath)) {
            HTREEITEM hItem = FindItem(static_cast<NodeKind>(request.nKind), request.nIndex);
            if (hItem == nullptr)
                return {"no tree item of kind " + std::to_string(request.nKind)};
            if (request.bDetail) {
                m_dlg.m_nMenuAnswer = MenuCommand(request);
                RightClickItem(hItem);
            } else {
                ClickItem(hItem);
            }
            for (const std::string& strCut :
                 CutCells(std::to_string(request.nKind) + ":" + std::to_string(request.nIndex) +
                          ":" + std::to_string(request.nSelector)))
                if (vecCut.size() < 20)
                    vecCut.push_back(strCut);
        }
        return vecCut;
    }
};

TEST_F(ColumnFitTest, EveryCellOfTheFixturesFitsItsColumn) {
    for (const char* pszName : {"hello.exe", "exports.dll", "norelocs.exe", "ordinal.exe",
                                "resources.exe", "startup.exe"}) {
        SCOPED_TRACE(pszName);
        EXPECT_EQ(CutCellsOfFile(FixturePath(pszName)), std::vector<std::string>{});
    }
}

TEST_F(ColumnFitTest, EveryCellOfWineDllsFitsItsColumn) {
    int nChecked = 0;
    // One DLL of those the walk-through found cut cells in: group cursors, long
    // notes; measuring every cell under Wine takes its time.
    for (const char* pszName : {"riched20.dll"}) {
        const std::string strPath =
            std::string("Z:\\usr\\lib\\i386-linux-gnu\\wine\\i386-windows\\") + pszName;
        if (::GetFileAttributesW(WideFromUtf8(strPath).c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        SCOPED_TRACE(pszName);
        EXPECT_EQ(CutCellsOfFile(strPath), std::vector<std::string>{});
        ++nChecked;
    }
    if (nChecked == 0)
        GTEST_SKIP() << "no Wine DLLs on drive Z:";
}

// After the list was scrolled to its right end, the next view opens at its
// first column, with the headings over their columns.
TEST_F(ColumnFitTest, NextViewStartsAtItsFirstColumn) {
    ASSERT_TRUE(LoadFixture("hello.exe"));
    ClickItem(FindItem(NodeKind::SectionHeader, 0));
    HWND hList = ListWnd();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(hList, SB_HORZ, &info));
    ASSERT_GT(info.nMax - static_cast<int>(info.nPage), 0);
    ListView_Scroll(hList, info.nMax, 0);
    PumpMessages();
    ASSERT_GT(::GetScrollPos(hList, SB_HORZ), 0);
    ClickItem(FindItem(NodeKind::DosHeader, 0));
    EXPECT_EQ(::GetScrollPos(hList, SB_HORZ), 0);
    RECT rcHeading{};
    ASSERT_TRUE(Header_GetItemRect(ListView_GetHeader(hList), 0, &rcHeading));
    RECT rcCell{};
    ASSERT_TRUE(ListView_GetSubItemRect(hList, 0, 1, LVIR_BOUNDS, &rcCell));
    EXPECT_EQ(rcCell.left, rcHeading.left + ListView_GetColumnWidth(hList, 0));
}
} // namespace
