/*
 * Checks that a header palette is kept while both of its pens stand out from the face by
 * lightness, and that the classic palette replaces it otherwise.
 */
#include "listctrl/HeaderColours.h"

#include <gtest/gtest.h>

TEST(HeaderColoursTest, APaletteWhosePensShowIsKept) {
    const HeaderColours classic = kClassicHeaderColours;
    EXPECT_EQ(ChooseHeaderColours(classic), classic);
    const HeaderColours dark{{0x35, 0x35, 0x35}, {0x70, 0x70, 0x70}, {0x08, 0x08, 0x08}};
    EXPECT_EQ(ChooseHeaderColours(dark), dark);
}

TEST(HeaderColoursTest, APenThatVanishesOnTheFaceBringsTheClassicPalette) {
    // White on a near-white face, as the default theme draws buttons.
    const HeaderColours light{{0xEF, 0xEF, 0xEF}, {0xFF, 0xFF, 0xFF}, {0x9F, 0x9F, 0x9F}};
    EXPECT_EQ(ChooseHeaderColours(light), kClassicHeaderColours);
    // The light pen stands out here, but the shadow pen, 0x78 on 0x80, does not: one lost pen is
    // enough to drop the whole palette.
    const HeaderColours flatShadow{{0x80, 0x80, 0x80}, {0xFF, 0xFF, 0xFF}, {0x78, 0x78, 0x78}};
    EXPECT_EQ(ChooseHeaderColours(flatShadow), kClassicHeaderColours);
}

TEST(HeaderColoursTest, ContrastIsLightnessEitherWay) {
    EXPECT_TRUE(PenShowsOn({0xFF, 0xFF, 0xFF}, {0xD4, 0xD0, 0xC8}));
    EXPECT_TRUE(PenShowsOn({0x00, 0x00, 0x00}, {0x40, 0x40, 0x40}));
    EXPECT_FALSE(PenShowsOn({0x00, 0x00, 0x00}, {0x20, 0x20, 0x20}));
    // Pure green is far lighter than pure blue.
    EXPECT_TRUE(PenShowsOn({0x00, 0xFF, 0x00}, {0x00, 0x00, 0xFF}));
}
