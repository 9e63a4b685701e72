#include "screen/color_readout.h"

#include <gtest/gtest.h>

#include "support/scripted_device.h"

TEST(ColorReadout, NamesTheColoursAsTheyShow) {
    struct Case {
        int text, back;
        const char* words;
    };
    const Case cases[] = {
        {7, 0, "Light Grey on Black"},
        {15, 7, "White on Light Grey"},
        {13, 6, "Light Magenta on Brown"},
        {8, 1, "Dark Grey on Blue"},
    };
    for (const Case& c : cases) {
        const std::string readout = colorReadout(c.text, c.back);
        EXPECT_EQ(readout.substr(0, readout.find_last_not_of(' ') + 1), c.words) << c.text << "," << c.back;
        EXPECT_EQ(readout.size(), static_cast<std::size_t>(ReadoutWidth));
    }
}

TEST(ColorReadout, FillsItsSlotInLightGreyOnBlackAndNothingElse) {
    ScriptedDevice device;
    TextScreen screen(device);
    screen.setTextColor(4);
    screen.setBackColor(2);
    screen.clearScreen();
    AreaColors colors{};
    colors.foreground[5] = 14;
    colors.background[5] = 1;
    drawColorReadout(screen, colors, 5);
    const std::string expected = "Yellow on Blue";
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = screen.image().at(row, column);
            const bool inside = row == ReadoutRow && column >= ReadoutColumn && column < ReadoutColumn + ReadoutWidth;
            if (!inside) {
                EXPECT_EQ(cell, (Cell{' ', 4, 2})) << row << "," << column;
                continue;
            }
            const std::size_t offset = static_cast<std::size_t>(column - ReadoutColumn);
            const char glyph = offset < expected.size() ? expected[offset] : ' ';
            EXPECT_EQ(cell, (Cell{static_cast<std::uint8_t>(glyph), 7, 0})) << column;
        }
}
