#include "screen/contrast_readout.h"

#include <gtest/gtest.h>

#include "screen/readout_slot.h"

namespace {

std::string trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

}  // namespace

// Figures worked out by hand from the palette's sRGB values.
TEST(ContrastReadout, SaysTheRatioAndWarnsBelowThreeAndBelowOneAndAHalf) {
    struct Case {
        int text, back;
        bool blink;
        const char* words;
    };
    const Case cases[] = {
        {0, 7, false, "Contrast 9.0:1"},                    // black on light grey
        {15, 0, false, "Contrast 21.0:1"},                  // white on black
        {7, 1, false, "Contrast 5.7:1"},                    // light grey on blue
        {14, 7, false, "Contrast 2.2:1 low"},               // yellow on light grey, 2.18
        {13, 4, false, "Contrast 2.9:1 low"},               // 2.95: not rounded up onto 3
        {4, 6, false, "Contrast 1.4:1 unreadable"},         // 1.48: not rounded up onto 1.5
        {9, 4, false, "Contrast 1.5:1 low"},                // 1.52
        {1, 1, false, "Contrast 1.0:1 unreadable"},         // blue on blue
        {15, 1, true, "Contrast 13.3:1 blinking"},
        {14, 7, true, "Contrast 2.2:1 low blinking"},
        {1, 1, true, "1.0:1 unreadable blinking"},          // too long with "Contrast"
    };
    for (const Case& c : cases) {
        const ContrastReadout readout = contrastReadout(c.text, c.back, c.blink);
        EXPECT_EQ(trimmed(readout.text), c.words) << c.text << " on " << c.back;
        EXPECT_EQ(readout.text.size(), static_cast<std::size_t>(ContrastWidth));
        const std::size_t unreadable = std::string(c.words).find("unreadable");
        EXPECT_EQ(readout.unreadableAt, unreadable) << c.words;
    }
}

TEST(ContrastReadout, FillsRow25FromColumn50InLightGreyWithUnreadableInYellow) {
    ClearedInRedOnGreen cleared;
    AreaColors colors{};
    colors[3] = Attribute::fromByte(0xE4);  // red on brown, blinking
    drawContrastReadout(cleared.screen, colors, 3);
    expectOnlySlotWritten(cleared.screen.image(), 25, 50, 29, "1.4:1 unreadable blinking", [](std::size_t offset) {
        const bool warning = offset >= 6 && offset < 16;
        return static_cast<std::uint8_t>(warning ? 14 : 7);
    });
}
