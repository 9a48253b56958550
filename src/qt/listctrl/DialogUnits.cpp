/*
 * Converts places from dialog units to pixels. A base measured once from the font is passed into
 * the conversions, which multiply by it and divide by 4 across or 8 down through one rounding
 * helper. Nothing is kept between calls.
 */
#include "qt/listctrl/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>

#include <cstdint>

namespace {
constexpr int kUnitsPerCharWidth = 4;
constexpr int kUnitsPerCharHeight = 8;

// The product is taken in 64 bits, as two large ints could overflow 32. Division truncates toward
// zero, so half the denominator is first added away from zero: 5 units at width 6 give 30, then 32
// / 4 = 8, and -5 units give -8. The denominator must be positive.
int MulDivRounded(int nValue, int nNumerator, int nDenominator) {
    const std::int64_t llProduct = static_cast<std::int64_t>(nValue) * nNumerator;
    const std::int64_t llHalf = nDenominator / 2;
    return static_cast<int>(llProduct >= 0 ? (llProduct + llHalf) / nDenominator
                                           : (llProduct - llHalf) / nDenominator);
}
} // namespace

int DialogUnitsToPixelsX(int nUnits, const DialogBaseUnits& base) {
    return MulDivRounded(nUnits, base.m_nWidth, kUnitsPerCharWidth);
}

int DialogUnitsToPixelsY(int nUnits, const DialogBaseUnits& base) {
    return MulDivRounded(nUnits, base.m_nHeight, kUnitsPerCharHeight);
}

// Edges are converted, not sizes, so controls that touch in units touch in pixels.
QRect DialogRectToPixels(const DialogRect& rc, const DialogBaseUnits& base) {
    // At width 6 a control from unit 1 to 2 gets edges 2 and 3, so it is 1 pixel wide and its
    // neighbour starts at 3. Converting its size alone would give 2 and make them overlap.
    const int nLeft = DialogUnitsToPixelsX(rc.m_nLeft, base);
    const int nTop = DialogUnitsToPixelsY(rc.m_nTop, base);
    const int nRight = DialogUnitsToPixelsX(rc.m_nLeft + rc.m_nWidth, base);
    const int nBottom = DialogUnitsToPixelsY(rc.m_nTop + rc.m_nHeight, base);
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}

DialogBaseUnits MeasureDialogBaseUnits(const QFont& font) {
    static const QString s_strLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QFontMetrics metrics(font);
    // Twice the average over 26, then halved with rounding: the average over 52.
    const int nTwiceAverage = metrics.horizontalAdvance(s_strLetters) / 26;
    // A twice-average of 13 stands for 6.5 and gives 7.
    return DialogBaseUnits{(nTwiceAverage + 1) / 2, metrics.height()};
}
