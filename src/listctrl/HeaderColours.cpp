/*
 * Judges pens by lightness alone, so two different hues of equal lightness do not count as
 * contrast.
 */
#include "listctrl/HeaderColours.h"

namespace {
// Perceived lightness, weighted as television luma is.
int Lightness(const HeaderRgb& rgb) {
    // The weights add up to 1000, which keeps the result within 0 to 255. The classic face gives
    // 208284 / 1000 = 208.
    return (299 * rgb.m_byRed + 587 * rgb.m_byGreen + 114 * rgb.m_byBlue) / 1000;
}
} // namespace

bool PenShowsOn(const HeaderRgb& pen, const HeaderRgb& face) {
    const int nDifference = Lightness(pen) - Lightness(face);
    return (nDifference < 0 ? -nDifference : nDifference) >= kMinPenContrast;
}

HeaderColours ChooseHeaderColours(const HeaderColours& palette) {
    if (PenShowsOn(palette.m_light, palette.m_face) && PenShowsOn(palette.m_dark, palette.m_face))
        return palette;
    return kClassicHeaderColours;
}
