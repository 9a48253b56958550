#include "listctrl/FindDlgPlacement.h"

#include <algorithm>

bool PlaceRect::Intersects(const PlaceRect& other) const {
    return m_nLeft < other.Right() && other.m_nLeft < Right() && m_nTop < other.Bottom() &&
           other.m_nTop < Bottom();
}

bool PlaceRect::Contains(const PlaceRect& other) const {
    return other.m_nLeft >= m_nLeft && other.m_nTop >= m_nTop && other.Right() <= Right() &&
           other.Bottom() <= Bottom();
}

namespace {
// Kept on the screen as far as it goes: a dialog larger than the screen
// starts at its left or top edge.
int Clamp(int nValue, int nLow, int nHighEnd, int nSize) {
    return std::max(nLow, std::min(nValue, nHighEnd - nSize));
}
} // namespace

PlaceRect PlaceFindDialog(const PlaceRect& rcScreen, const PlaceRect& rcWindow,
                          const PlaceRect& rcList, int nWidth, int nHeight,
                          const std::optional<PlaceRect>& rcFoundRow) {
    const int nTopBeside = Clamp(rcWindow.m_nTop, rcScreen.m_nTop, rcScreen.Bottom(), nHeight);
    const int nLeftOff = Clamp(rcWindow.m_nLeft, rcScreen.m_nLeft, rcScreen.Right(), nWidth);
    const PlaceRect candidates[] = {
        {rcWindow.Right() + kFindDlgGap, nTopBeside, nWidth, nHeight},
        {rcWindow.m_nLeft - kFindDlgGap - nWidth, nTopBeside, nWidth, nHeight},
        {nLeftOff, rcWindow.Bottom() + kFindDlgGap, nWidth, nHeight},
        {nLeftOff, rcWindow.m_nTop - kFindDlgGap - nHeight, nWidth, nHeight},
    };
    for (const PlaceRect& rc : candidates) {
        if (rcScreen.Contains(rc) && !rc.Intersects(rcList))
            return rc;
    }
    // No room outside: at the list's right end, over its first rows, or over
    // its last ones when the first would hide the row found.
    const int nLeft = Clamp(rcList.Right() - nWidth, rcScreen.m_nLeft, rcScreen.Right(), nWidth);
    const PlaceRect rcTop{nLeft, Clamp(rcList.m_nTop, rcScreen.m_nTop, rcScreen.Bottom(), nHeight),
                          nWidth, nHeight};
    if (!rcFoundRow || !rcTop.Intersects(*rcFoundRow))
        return rcTop;
    return {nLeft, Clamp(rcList.Bottom() - nHeight, rcScreen.m_nTop, rcScreen.Bottom(), nHeight),
            nWidth, nHeight};
}
