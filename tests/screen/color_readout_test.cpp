/*
 * Checks the colour pair's wording as a string and then as drawn into its slot on a screen filled
 * beforehand with other colours, where a stray write would show.
 */
#include "screen/color_readout.h"

#include <gtest/gtest.h>

#include "screen/readout_slot.h"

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
        // The readout is padded with spaces to the slot's width, so they are cut before the words
        // are compared.
        EXPECT_EQ(readout.substr(0, readout.find_last_not_of(' ') + 1), c.words) << c.text << "," << c.back;
        EXPECT_EQ(readout.size(), static_cast<std::size_t>(ColorReadoutRegion.width));
    }
}

TEST(ColorReadout, FillsItsSlotInLightGreyOnBlackAndNothingElse) {
    ClearedInRedOnGreen cleared;
    AreaColors colors{};
    // The index must match the area passed to drawColorReadout; the other areas stay zeroed.
    colors[5] = Attribute{14, 1, false};
    drawColorReadout(cleared.screen, colors, 5);
    expectOnlySlotWritten(cleared.screen.image(), ColorReadoutRegion.row, ColorReadoutRegion.column, ColorReadoutRegion.width, "Yellow on Blue",
                          [](std::size_t) { return std::uint8_t{7}; });
}
