#include "screen/terminal/color_map.h"

#include <gtest/gtest.h>

#include "screen/color_vision.h"

TEST(ColorMap, TwoHundredFiftySixColoursUseTheNearestFixedEntries) {
    // Black, blue, green, cyan, red, magenta, brown, light grey, then the
    // bright half; brown is the cube's (175, 95, 0), not a yellow.
    const std::array<int, 16> expected{16, 19, 34, 37, 124, 127, 130, 248,
                                       240, 63, 83, 87, 203, 207, 227, 231};
    for (int vga = 0; vga < 16; ++vga) {
        EXPECT_EQ(Vga256Colors[vga], expected[vga]) << vga;
        EXPECT_GE(Vga256Colors[vga], 16) << "the themable system colours are never used";
    }
    EXPECT_EQ(terminalColor(ColorDepth::twoHundredFiftySix, 6, 1), (TerminalColor{130, 19, false}));
}

// Each depth's mapping on colours that tell its rules apart: the ANSI order
// at 16 colours, bold for the bright half at 8, the exact VGA colours in
// direct colour with black kept off the palette entries below 8.
TEST(ColorMap, EachDepthMapsTheVgaColours) {
    struct Case {
        ColorDepth depth;
        int foreground, background;
        TerminalColor expected;
    };
    const Case cases[] = {
        {ColorDepth::sixteen, 1, 4, {4, 1, false}},
        {ColorDepth::sixteen, 6, 3, {3, 6, false}},
        {ColorDepth::sixteen, 9, 0, {12, 0, false}},
        {ColorDepth::sixteen, 14, 7, {11, 7, false}},
        {ColorDepth::eight, 7, 0, {7, 0, false}},
        {ColorDepth::eight, 15, 0, {7, 0, true}},
        {ColorDepth::eight, 14, 1, {3, 4, true}},
        {ColorDepth::eight, 8, 3, {0, 6, true}},
        {ColorDepth::direct, 6, 1, {0xAA5500, 0x0000AA, false}},
        {ColorDepth::direct, 15, 0, {0xFFFFFF, 0x010101, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminalColor(c.depth, c.foreground, c.background), c.expected)
            << static_cast<int>(c.depth) << ": " << c.foreground << " on " << c.background;
}

// The colours as seen with a deficiency, at each depth: direct colour
// exactly, 256 colours by the nearest fixed entry, 16 and 8 colours by the
// ANSI entry of the nearest VGA colour. Deuteranopia sees VGA brown as
// (131, 116, 0); tritanopia light red as (255, 38, 87) and green as
// (0, 165, 144); protanopia cyan as (158, 161, 170), near light grey.
TEST(ColorMap, APaletteAsSeenMapsToTheNearestColoursTheTerminalHas) {
    struct Case {
        Vision vision;
        ColorDepth depth;
        int foreground, background;
        TerminalColor expected;
    };
    const Case cases[] = {
        {Vision::deuteranopia, ColorDepth::direct, 6, 0, {0x837400, 0x010101, false}},
        {Vision::deuteranopia, ColorDepth::twoHundredFiftySix, 6, 0, {100, 16, false}},
        {Vision::deuteranopia, ColorDepth::sixteen, 6, 0, {3, 0, false}},
        {Vision::tritanopia, ColorDepth::sixteen, 12, 2, {9, 6, false}},
        {Vision::tritanopia, ColorDepth::eight, 12, 2, {1, 6, true}},
        {Vision::protanopia, ColorDepth::eight, 0, 3, {0, 7, false}},
        {Vision::protanopia, ColorDepth::sixteen, 0, 3, {0, 7, false}},
        {Vision::achromatopsia, ColorDepth::direct, 4, 7, {0x535353, 0xAAAAAA, false}},
        {Vision::normal, ColorDepth::sixteen, 14, 7, {11, 7, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminalColor(c.depth, c.foreground, c.background, seenPalette(c.vision)), c.expected)
            << visionKind(c.vision).name << " " << static_cast<int>(c.depth) << ": " << c.foreground << " on "
            << c.background;
}
