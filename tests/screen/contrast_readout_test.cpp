#include "screen/contrast_readout.h"

#include <gtest/gtest.h>

#include "screen/contrast.h"
#include "screen/readout_slot.h"

namespace {

std::string trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

}  // namespace

// Figures worked out by hand from the palette's sRGB values, and under the
// dichromacies from the colours the published matrices give.
TEST(ContrastReadout, SaysTheRatioAndWarnsBelowThreeAndBelowOneAndAHalf) {
    struct Case {
        int text, back;
        bool blink;
        const char* words;
    };
    const Case cases[] = {
        {0, 7, false, "Contrast 9.0:1"},                    // black on light grey, alike to all
        {15, 0, false, "Contrast 21.0:1"},                  // white on black
        {10, 0, false, "Contrast 15.8:1"},                  // light green on black: less than 1.0 lower
        {7, 1, false, "5.7:1, protanopia 4.2:1"},           // light grey on blue: below 4.5 to a protanope
        {11, 0, false, "17.1:1, deuteranopia 15.9:1"},      // a whole 1.0 lower
        {12, 1, false, "4.2:1, protanopia 2.2:1 low"},
        {14, 7, false, "2.2:1 low, protan 2.0:1 low"},      // yellow on light grey, 2.18
        {13, 4, false, "2.9:1 low, tritan 2.5:1 low"},      // 2.95: not rounded up onto 3
        {4, 6, false, "1.4:1 tritan 1.3:1 unreadable"},     // 1.48: not rounded up onto 1.5
        {9, 4, false, "1.5:1 deutan 1.3:1 unreadable"},     // 1.52
        {1, 1, false, "Contrast 1.0:1 unreadable"},         // blue on blue: no lower to anyone
        {8, 0, false, "Contrast 2.8:1 low"},                // dark grey on black: as low to all
        {15, 1, true, "13.3:1, protan 9.6:1 blinking"},
        {14, 7, true, "2.2:1 low, protan 2.0:1 low"},       // "blinking" has no room
        {7, 0, true, "Contrast 9.0:1 blinking"},
        {1, 1, true, "1.0:1 unreadable blinking"},          // too long with "Contrast"
    };
    for (const Case& c : cases) {
        const ContrastReadout readout = contrastReadout(c.text, c.back, c.blink);
        EXPECT_EQ(trimmed(readout.text), c.words) << c.text << " on " << c.back;
        EXPECT_EQ(readout.text.size(), static_cast<std::size_t>(ContrastReadoutRegion.width));
        const std::size_t unreadable = std::string(c.words).find("unreadable");
        EXPECT_EQ(readout.unreadableAt,
                  unreadable == std::string::npos ? std::vector<std::size_t>{} : std::vector<std::size_t>{unreadable})
            << c.words;
    }
}

// Every pair the editor can show, steady and blinking: the readout fits its
// row in whole words, and names the lowest figure seen with a dichromacy
// wherever that is named, in full.
TEST(ContrastReadout, EveryPairFitsItsRowAndKeepsTheLowestSeenFigure) {
    for (int text = 0; text < 16; ++text)
        for (int back = 0; back < 8; ++back)
            for (const bool blink : {false, true}) {
                const std::string words = trimmed(contrastReadout(text, back, blink).text);
                const std::string normal = contrastRatioText(contrastRatio(text, back));
                EXPECT_TRUE(words.starts_with(normal) || words.starts_with("Contrast " + normal)) << words;
                const bool whole = words.ends_with(":1") || words.ends_with("low") || words.ends_with("unreadable") ||
                                   words.ends_with("blinking");
                EXPECT_TRUE(whole) << "cut: " << words;
                const std::optional<SeenContrast> seen = namedSeenContrast(text, back);
                if (!seen) {
                    EXPECT_EQ(words.find(", "), std::string::npos) << words;
                    continue;
                }
                EXPECT_LT(seen->ratio, contrastRatio(text, back));
                const VisionKind& kind = visionKind(seen->vision);
                const std::string figures = contrastFigures(seen->ratio);
                const bool named = words.ends_with(std::string(kind.name) + " " + figures) ||
                                   words.ends_with(std::string(kind.shortName) + " " + figures) ||
                                   words.ends_with(std::string(kind.shortName) + " " + figures + " blinking") ||
                                   words.ends_with(std::string(kind.name) + " " + figures + " blinking");
                EXPECT_TRUE(named) << text << " on " << back << ": " << words;
            }
}

// The lowest of the three, and when it is named: the figures are those of
// the colours the published matrices give (light grey on blue: the blue is
// seen as (0, 56, 174), (0, 38, 168) and (0, 69, 98)).
TEST(ContrastReadout, TheLowestOfTheThreeDichromaciesAndWhenItIsNamed) {
    const SeenContrast greyOnBlue = lowestSeenContrast(7, 1);
    EXPECT_EQ(greyOnBlue.vision, Vision::protanopia);
    EXPECT_NEAR(greyOnBlue.ratio, 4.15, 0.01);
    EXPECT_NEAR(contrastRatio(7, 1, Vision::deuteranopia), 4.91, 0.01);
    EXPECT_NEAR(contrastRatio(7, 1, Vision::tritanopia), 4.46, 0.01);
    EXPECT_EQ(contrastRatioText(4.46), "4.4:1") << "below 4.5, so never shown as 4.5";
    EXPECT_EQ(contrastRatioText(4.5), "4.5:1");
    EXPECT_TRUE(namedSeenContrast(7, 1).has_value());
    EXPECT_EQ(lowestSeenContrast(12, 6).vision, Vision::tritanopia);  // light red on brown
    EXPECT_FALSE(namedSeenContrast(15, 0).has_value());               // white on black: 21 to all
    EXPECT_FALSE(namedSeenContrast(3, 3).has_value());                // the same colour: 1 to all
}

TEST(ContrastReadout, FillsRow25FromColumn50InLightGreyWithUnreadableInYellow) {
    ClearedInRedOnGreen cleared;
    AreaColors colors{};
    colors[3] = Attribute::fromByte(0xE4);  // red on brown, blinking
    drawContrastReadout(cleared.screen, colors, 3);
    expectOnlySlotWritten(cleared.screen.image(), 25, 50, 29, "1.4:1 tritan 1.3:1 unreadable", [](std::size_t offset) {
        const bool warning = offset >= 19;
        return static_cast<std::uint8_t>(warning ? 14 : 7);
    });
    ClearedInRedOnGreen steady;
    colors[3] = Attribute::fromByte(0x11);  // blue on blue
    drawContrastReadout(steady.screen, colors, 3);
    expectOnlySlotWritten(steady.screen.image(), 25, 50, 29, "Contrast 1.0:1 unreadable", [](std::size_t offset) {
        const bool warning = offset >= 15 && offset < 25;
        return static_cast<std::uint8_t>(warning ? 14 : 7);
    });
}
