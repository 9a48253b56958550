/*
 * Paints one heading of a sortable list from a DRAWITEMSTRUCT and the core's sort state. DrawItem
 * fills the face, fetches the text and format from the header control, lets LayoutHeaderItem place
 * the parts, and then draws the label and the triangle. The small converters carry rectangles and
 * colours between the Win32 types and the core's. Nothing is kept between calls.
 */
#include "win32/SortHeaderCtrl.h"

#include "listctrl/HeaderColours.h"
#include "listctrl/HeaderLinePixels.h"
#include "listctrl/SortHeaderGeometry.h"

#include <commctrl.h>

#include <array>

namespace {
constexpr int kHeadingTextMax = 255;
// DT_NOPREFIX makes an ampersand in a heading show as itself instead of underlining the next
// letter.
constexpr UINT kHeadingTextFlags =
    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS;

HeaderRect ToHeaderRect(const RECT& rc) {
    return {rc.left, rc.top, rc.right, rc.bottom};
}

// Left alignment is the zero value of the format, so it has no bit to test and is what remains.
UINT AlignFlags(int nFormat) {
    if ((nFormat & HDF_CENTER) != 0)
        return DT_CENTER;
    if ((nFormat & HDF_RIGHT) != 0)
        return DT_RIGHT;
    return DT_LEFT;
}

HeaderRgb ToRgb(COLORREF color) {
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

COLORREF ToColorRef(const HeaderRgb& rgb) {
    return RGB(rgb.m_byRed, rgb.m_byGreen, rgb.m_byBlue);
}

// The core's pixels of each line, so both windows draw the same triangle
// whatever line rule the system's pens follow.
void DrawTriangle(HDC hDC, const HeaderItemLayout& layout, const HeaderColours& colours) {
    const COLORREF crLight = ToColorRef(colours.m_light);
    const COLORREF crDark = ToColorRef(colours.m_dark);
    for (const HeaderLine& line : layout.m_vecTriangle) {
        const COLORREF crPen = line.m_ePen == HeaderPen::Light ? crLight : crDark;
        for (const HeaderPoint& pt : LinePixels(line))
            ::SetPixelV(hDC, pt.m_nX, pt.m_nY, crPen);
    }
}
} // namespace

// Reads the system colours at each call, so a changed colour scheme shows at the next paint.
HeaderColours CSortHeaderCtrl::Colours() {
    return ChooseHeaderColours({ToRgb(::GetSysColor(COLOR_BTNFACE)),
                                ToRgb(::GetSysColor(COLOR_BTNHIGHLIGHT)),
                                ToRgb(::GetSysColor(COLOR_BTNSHADOW))});
}

void CSortHeaderCtrl::DrawItem(const DRAWITEMSTRUCT& item, const CSortHeaderState& state) {
    const HeaderColours colours = Colours();
    HDC hDC = item.hDC;
    const int nItem = static_cast<int>(item.itemID);
    // Saved before the clip region, text colour and background mode change, so that RestoreDC
    // hands the caller's device context back as it was.
    const int nSaved = ::SaveDC(hDC);
    HRGN hClip = ::CreateRectRgnIndirect(&item.rcItem);
    ::SelectClipRgn(hDC, hClip);
    HBRUSH hFace = ::CreateSolidBrush(ToColorRef(colours.m_face));
    ::FillRect(hDC, &item.rcItem, hFace);

    // Zero-filled, so a heading whose text cannot be fetched draws as empty. The limit includes
    // the terminator, which leaves room for 254 characters.
    std::array<wchar_t, kHeadingTextMax> szText{};
    HDITEMW hdItem{};
    hdItem.mask = HDI_TEXT | HDI_FORMAT;
    hdItem.pszText = szText.data();
    hdItem.cchTextMax = kHeadingTextMax;
    Header_GetItem(item.hwndItem, nItem, &hdItem);

    const bool bSortColumn = nItem == state.SortColumn();
    const HeaderItemLayout layout =
        LayoutHeaderItem(ToHeaderRect(item.rcItem), item.itemState == ODS_SELECTED, bSortColumn,
                         state.IsSortAscending());
    if (layout.m_bDrawText) {
        RECT rcLabel{layout.m_rcLabel.m_nLeft, layout.m_rcLabel.m_nTop, layout.m_rcLabel.m_nRight,
                     layout.m_rcLabel.m_nBottom};
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawTextW(hDC, szText.data(), -1, &rcLabel, kHeadingTextFlags | AlignFlags(hdItem.fmt));
    }
    // Drawn after the text, so the triangle stays on top where the two meet.
    if (bSortColumn)
        DrawTriangle(hDC, layout, colours);

    ::RestoreDC(hDC, nSaved);
    ::DeleteObject(hFace);
    ::DeleteObject(hClip);
}
