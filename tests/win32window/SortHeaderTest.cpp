// A heading click sorts the rows in the core's order, and the clicked heading
// paints the triangle where the core's geometry puts it.

#include "MainDlgFixture.h"

#include "listctrl/ColumnScale.h"
#include "listctrl/HeaderColours.h"
#include "listctrl/HeaderLinePixels.h"
#include "listctrl/SortHeaderGeometry.h"
#include "win32/SortHeaderCtrl.h"

#include <map>
#include <utility>

namespace {
// Sends the dialog the notification a list view gives its parent for a click on a heading, with no
// mouse involved. iItem is -1 because the click belongs to no row. SendMessageW returns after the
// dialog has handled it, so notify can live on the stack.
void ClickHeading(HWND hDlg, HWND hList, int nColumn) {
    NMLISTVIEW notify{};
    notify.hdr.hwndFrom = hList;
    notify.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(hList));
    notify.hdr.code = LVN_COLUMNCLICK;
    notify.iItem = -1;
    notify.iSubItem = nColumn;
    ::SendMessageW(hDlg, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
    PumpMessages();
}

// The pixels of the heading as the screen shows them.
COLORREF HeaderPixel(HWND hHeader, HeaderPoint pt) {
    // The origin of this device context is the header's client corner, which Header_GetItemRect
    // uses too, so layout points need no conversion. A point outside the visible part reads as
    // CLR_INVALID and matches no real colour.
    HDC hDC = ::GetDC(hHeader);
    const COLORREF color = ::GetPixel(hDC, pt.m_nX, pt.m_nY);
    ::ReleaseDC(hHeader, hDC);
    return color;
}

// RGB puts red into the lowest byte: 255, 128, 0 becomes 0x000080FF, the form GetPixel returns.
COLORREF ToColorRef(const HeaderRgb& rgb) {
    return RGB(rgb.m_byRed, rgb.m_byGreen, rgb.m_byBlue);
}

COLORREF PenColor(HeaderPen ePen) {
    const HeaderColours colours = CSortHeaderCtrl::Colours();
    return ToColorRef(ePen == HeaderPen::Light ? colours.m_light : colours.m_dark);
}
} // namespace

class SortHeaderTest : public MainDlgFixture {
protected:
    void SetUp() override {
        MainDlgFixture::SetUp();
        ASSERT_TRUE(LoadFixture("exports.dll"));
        // The answer has to be stored before the right click, because the test dialog's
        // RunPopupMenu returns it at once. A failed assertion in SetUp keeps the test body from
        // running on an unfilled list.
        m_dlg.m_nMenuAnswer = ID_VIEW_EXPORT_ITEMS;
        RightClickItem(FindItem(NodeKind::ExportDirectory, 0));
        ASSERT_GT(ListView_GetItemCount(ListWnd()), 2);
    }

    // Every pixel of the triangle's lines has its pen's colour.
    void ExpectTriangle(int nColumn, bool bAscending) {
        // RDW_UPDATENOW paints inside the call, so the pixels read below belong to the current
        // sort and not to a paint still pending.
        HWND hHeader = ListView_GetHeader(ListWnd());
        ::RedrawWindow(hHeader, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        RECT rc{};
        Header_GetItemRect(hHeader, nColumn, &rc);
        const HeaderItemLayout layout =
            LayoutHeaderItem({rc.left, rc.top, rc.right, rc.bottom}, false, true, bAscending);
        // With no lines the loop below would check nothing and pass.
        ASSERT_FALSE(layout.m_vecTriangle.empty());
        // Where two lines meet, the later one's colour shows.
        std::map<std::pair<int, int>, COLORREF> mapExpected;
        for (const HeaderLine& line : layout.m_vecTriangle)
            for (const HeaderPoint& pt : LinePixels(line))
                mapExpected[{pt.m_nX, pt.m_nY}] = PenColor(line.m_ePen);
        EXPECT_GT(mapExpected.size(), 4u);
        for (const auto& [pt, color] : mapExpected)
            EXPECT_EQ(HeaderPixel(hHeader, {pt.first, pt.second}), color)
                << "pixel " << pt.first << "," << pt.second;
    }
};

TEST_F(SortHeaderTest, HeadingClicksSortAsTheCoreAndToggleTheDirection) {
    CSortListCtrl& list = m_dlg.FieldList();
    // Column 4 holds the function names: text order, ascending then descending.
    ClickHeading(Dlg(), ListWnd(), 4);
    EXPECT_EQ(list.SortColumn(), 4);
    EXPECT_TRUE(list.IsSortAscending());
    EXPECT_EQ(ListRows(ListWnd()), RowsOf(list));
    // The top name is kept before the second click: after the reversal it has to stand in the last
    // row, and no longer in the first.
    const std::string strFirst = ListCellText(ListWnd(), 0, 4);
    ClickHeading(Dlg(), ListWnd(), 4);
    EXPECT_FALSE(list.IsSortAscending());
    EXPECT_EQ(ListRows(ListWnd()), RowsOf(list));
    EXPECT_EQ(ListCellText(ListWnd(), ListView_GetItemCount(ListWnd()) - 1, 4), strFirst);
    EXPECT_NE(ListCellText(ListWnd(), 0, 4), strFirst);
}

TEST_F(SortHeaderTest, PensThatWouldNotShowOnTheFaceGiveWayToTheClassicColours) {
    const HeaderColours colours = CSortHeaderCtrl::Colours();
    EXPECT_TRUE(PenShowsOn(colours.m_light, colours.m_face));
    EXPECT_TRUE(PenShowsOn(colours.m_dark, colours.m_face));
}

TEST_F(SortHeaderTest, ColumnsAreTheColumnSpecWidthsScaledToTheListsFont) {
    // The sample text is measured in the list's own font, since a fresh device context holds the
    // system font and would give another scale.
    HDC hDC = ::GetDC(ListWnd());
    HGDIOBJ hOld =
        ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageW(ListWnd(), WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32A(hDC, kColumnScaleSample.data(),
                            static_cast<int>(kColumnScaleSample.size()), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(ListWnd(), hDC);
    const CSortListCtrl& list = m_dlg.FieldList();
    // Equal counts come first, so that each index below exists on both sides.
    ASSERT_EQ(ListColumnCount(ListWnd()), list.ColumnCount());
    for (int nColumn = 0; nColumn < list.ColumnCount(); ++nColumn)
        EXPECT_EQ(ListView_GetColumnWidth(ListWnd(), nColumn),
                  ScaleColumnWidth(list.ColumnWidth(nColumn), size.cx))
            << nColumn;
}

TEST_F(SortHeaderTest, TheSortHeadingIsOwnerDrawnWithItsTriangle) {
    HWND hHeader = ListView_GetHeader(ListWnd());
    ClickHeading(Dlg(), ListWnd(), 2);
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(hHeader, 2, &item);
    // fmt also holds the alignment bits, so the flag is tested alone.
    EXPECT_NE(item.fmt & HDF_OWNERDRAW, 0);
    ExpectTriangle(2, true);
    ClickHeading(Dlg(), ListWnd(), 2);
    ExpectTriangle(2, false);

    // Another column sorted: column 2 stays owner-drawn, without a triangle.
    ClickHeading(Dlg(), ListWnd(), 0);
    ExpectTriangle(0, true);
    Header_GetItem(hHeader, 2, &item);
    EXPECT_NE(item.fmt & HDF_OWNERDRAW, 0);
    RECT rc{};
    Header_GetItemRect(hHeader, 2, &rc);
    // Column 2 last showed the descending triangle, so the same layout is computed again to find a
    // point on it. ExpectTriangle(0, true) has repainted the whole header, and the face colour
    // must now show there.
    const HeaderItemLayout old =
        LayoutHeaderItem({rc.left, rc.top, rc.right, rc.bottom}, false, true, false);
    const HeaderPoint ptTip = old.m_vecTriangle[0].m_ptFrom;
    EXPECT_EQ(HeaderPixel(hHeader, ptTip), ToColorRef(CSortHeaderCtrl::Colours().m_face));
}

// Texts sort in the user's locale, as the system compares UTF-16 texts, not
// byte by byte: Wine's own kernel32.dll has names whose case would misorder them.
class UserLocaleSortTest : public MainDlgFixture {};

TEST_F(UserLocaleSortTest, FunctionNamesSortAsTheUsersLocaleOrdersThem) {
    // The 32-bit one, which both builds show whole.
    const char* pszKernel32 = "/usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll";
    m_dlg.LoadPeFile(pszKernel32);
    PumpMessages();
    ASSERT_TRUE(m_dlg.FieldList().GetImage().IsLoaded());
    m_dlg.m_nMenuAnswer = ID_VIEW_EXPORT_ITEMS;
    RightClickItem(FindItem(NodeKind::ExportDirectory, 0));
    ClickHeading(Dlg(), ListWnd(), 4);
    std::map<std::string, int> mapPlace;
    for (int nRow = 0; nRow < ListView_GetItemCount(ListWnd()); ++nRow)
        mapPlace[ListCellText(ListWnd(), nRow, 4)] = nRow;
    // Each pair: the first sorts before the second, though its bytes are greater.
    const std::pair<const char*, const char*> pairs[] = {
        {"GetCommandLineA", "GetCPInfoExW"},
        {"lstrcmpW", "WriteFile"},
        {"lstrcmpiA", "Sleep"},
    };
    // In the first pair the texts part at the fifth character: 'o' is 0x6F and 'P' is 0x50, so
    // bytes would put GetCPInfoExW first, while the locale puts o before p.
    for (const auto& [pszFirst, pszSecond] : pairs) {
        // Checked first, as operator[] would add a missing name with row 0 and make the comparison
        // meaningless.
        ASSERT_EQ(mapPlace.count(pszFirst), 1u) << pszFirst;
        ASSERT_EQ(mapPlace.count(pszSecond), 1u) << pszSecond;
        EXPECT_LT(mapPlace[pszFirst], mapPlace[pszSecond]) << pszFirst << " before " << pszSecond;
    }
}
