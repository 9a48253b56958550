#pragma once
// The colours the sort header draws with: the button face, and the light and
// the dark pen of the triangle. The triangle is drawn in the system's button
// highlight and shadow colours; on a theme whose highlight is nearly its face
// (white on a near-white face) the light lines vanish, so such a header takes
// the three colours of the classic button palette, where both pens show.

#include <cstdint>

struct HeaderRgb {
    std::uint8_t m_byRed = 0;
    std::uint8_t m_byGreen = 0;
    std::uint8_t m_byBlue = 0;
    bool operator==(const HeaderRgb&) const = default;
};

struct HeaderColours {
    HeaderRgb m_face;
    HeaderRgb m_light;
    HeaderRgb m_dark;
    bool operator==(const HeaderColours&) const = default;
};

// Face D4D0C8, highlight FFFFFF, shadow 808080.
inline constexpr HeaderColours kClassicHeaderColours{
    {0xD4, 0xD0, 0xC8}, {0xFF, 0xFF, 0xFF}, {0x80, 0x80, 0x80}};

// Whether a one-pixel line of the pen stands out from the face: their
// lightness (0 to 255) differs by at least kMinPenContrast.
inline constexpr int kMinPenContrast = 40;
bool PenShowsOn(const HeaderRgb& pen, const HeaderRgb& face);

// The palette's colours when both pens show on its face, else the classic ones.
HeaderColours ChooseHeaderColours(const HeaderColours& palette);
