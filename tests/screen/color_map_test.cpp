/*
 * Pins down the foreground, background and bold flag that terminalColor gives for VGA pairs at
 * four colour depths. The expected values are literals, so a change in the mapping fails here.
 */
#include "screen/terminal/color_map.h"

#include <gtest/gtest.h>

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

TEST(ColorMap, SixteenColoursFollowTheAnsiOrder) {
    // VGA keeps blue in bit 0 and red in bit 2, ANSI the reverse, so 1 and 4 change places.
    EXPECT_EQ(terminalColor(ColorDepth::sixteen, 1, 4), (TerminalColor{4, 1, false}));
    EXPECT_EQ(terminalColor(ColorDepth::sixteen, 6, 3), (TerminalColor{3, 6, false}));
    EXPECT_EQ(terminalColor(ColorDepth::sixteen, 9, 0), (TerminalColor{12, 0, false}));
    // 14 is binary 1110: the intensity bit stays, bits 0 and 2 swap, giving 1011, or 11.
    EXPECT_EQ(terminalColor(ColorDepth::sixteen, 14, 7), (TerminalColor{11, 7, false}));
}

TEST(ColorMap, EightColoursShowTheBrightHalfAsBold) {
    EXPECT_EQ(terminalColor(ColorDepth::eight, 7, 0), (TerminalColor{7, 0, false}));
    EXPECT_EQ(terminalColor(ColorDepth::eight, 15, 0), (TerminalColor{7, 0, true}));
    EXPECT_EQ(terminalColor(ColorDepth::eight, 14, 1), (TerminalColor{3, 4, true}));
    // The number keeps only the low three bits, so 8 becomes 0 and bold alone tells it from black.
    EXPECT_EQ(terminalColor(ColorDepth::eight, 8, 3), (TerminalColor{0, 6, true}));
}

TEST(ColorMap, DirectColourGivesTheVgaColoursExactlyAndNeverAPaletteEntry) {
    EXPECT_EQ(terminalColor(ColorDepth::direct, 6, 1), (TerminalColor{0xAA5500, 0x0000AA, false}));
    // Black is 0x010101, not 0, which could be taken for a palette entry's number.
    EXPECT_EQ(terminalColor(ColorDepth::direct, 15, 0), (TerminalColor{0xFFFFFF, 0x010101, false}));
}
