#pragma once
// Dialog templates give places in dialog units: a quarter of the font's average
// character width across, an eighth of its height down. These convert them to
// pixels for the font the dialog uses, rounding as the templates' own system
// does (to nearest, halves away from zero).

class QFont;
class QRect;

struct DialogBaseUnits {
    int m_nWidth = 0;  // average character width in pixels
    int m_nHeight = 0; // character height in pixels
};

struct DialogRect {
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

int DialogUnitsToPixelsX(int nUnits, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int nUnits, const DialogBaseUnits& base);
QRect DialogRectToPixels(const DialogRect& rc, const DialogBaseUnits& base);

// The average width of the 52 Latin letters, rounded, and the line height.
DialogBaseUnits MeasureDialogBaseUnits(const QFont& font);
