#pragma once
// Where the list's find dialog goes, so that it hides none of the list's rows:
// beside the window (right, then left) or off its edge (below, then above)
// when the screen has room there; otherwise over the top of the list, or over
// its bottom when the top would hide the row just found. A plain function of
// rectangles in screen coordinates, so every case is testable.

#include <optional>

struct PlaceRect {
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;

    int Right() const { return m_nLeft + m_nWidth; } // one past the last pixel
    int Bottom() const { return m_nTop + m_nHeight; }
    bool Intersects(const PlaceRect& other) const;
    bool Contains(const PlaceRect& other) const;
};

// Between the window's edge and the dialog.
inline constexpr int kFindDlgGap = 8;

// The dialog's rectangle for its size: rcScreen is the screen's free area,
// rcWindow the window's frame, rcList the list's rows, rcFoundRow the row the
// last search found (none when the dialog opens).
PlaceRect PlaceFindDialog(const PlaceRect& rcScreen, const PlaceRect& rcWindow,
                          const PlaceRect& rcList, int nWidth, int nHeight,
                          const std::optional<PlaceRect>& rcFoundRow);
