// The colour readout in a real terminal: after each edit, row 24 from
// column 50 names the selected area's colours as they show, in light grey
// on black, and an area whose byte has its top bit set blinks, in the
// label slot as in the miniature, until 123's default is put back. The
// expected words are worked out by hand from the starting bytes.

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "driver/messages.h"
#include "e2e/tmux_session.h"
#include "screen/terminal/color_map.h"
#include "support/temp_dir.h"

namespace {

// Empty until the row is drawn.
std::string readoutShown(const CapturedScreen& screen) {
    const std::string row = screen.text(24);
    return row.size() < 78 ? std::string() : row.substr(49, 29);
}

std::string padded(std::string words) {
    words.resize(29, ' ');
    return words;
}

}  // namespace

TEST(ReadoutE2eTest, NamesTheSelectedAreasColoursAfterEachEdit) {
    TempDir folder;
    Bytes bytes = withDefaultColors(arbitraryBytes(600, 4));
    bytes[AreaTable[7].attributeOffset] = 0x9F;  // White on Blue, blinking
    writeFile(folder.path() + "/123.CNF", bytes);
    TmuxSession session(folder.path(), "TERM=xterm-256color " + std::string(PALETTEMASTER_BINARY));

    struct Step {
        std::vector<std::string> keys;
        const char* words;
        bool blinks;  // the selected area's label
    };
    const Step steps[] = {
        {{}, "Black on Cyan", false},                                                      // area 0 at its default
        {{"NPage", "NPage", "NPage", "NPage", "NPage", "NPage", "NPage"}, "White on Blue", true},  // area 7, 0x9F
        {{"Up"}, "White on Blue", true},                                                   // 15 is the top
        {{"Right"}, "White on Green", true},
        {{"Left"}, "White on Blue", true},                                                 // and back
        {{"Down"}, "Yellow on Blue", true},
        {{"M-d"}, "Blue on Light Grey", false},                                            // area 7's default
        {{"PPage", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up", "Up"},
         "White on Light Grey", false},                                                    // area 6, text up to 15
        {{"Down"}, "Yellow on Light Grey", false},
    };
    for (const Step& step : steps) {
        session.sendKeys(step.keys);
        const std::string expected = padded(step.words);
        std::string shown;
        session.waitFor([&](const CapturedScreen& screen) {
            shown = readoutShown(screen);
            return shown == expected;
        }, std::chrono::seconds(5));
        ASSERT_EQ(shown, expected);
        const CapturedScreen screen = session.capture();
        for (int column = 50; column <= 78; ++column)
            EXPECT_EQ(screen.at(7, column).blink, step.blinks) << step.words << " label at column " << column;
        const bool areaSevenBlinks = &step < &steps[6];  // until its default is put back
        EXPECT_EQ(screen.at(9, 24).blink, areaSevenBlinks) << step.words << ": area 7 in the miniature";
        EXPECT_FALSE(screen.at(6, 24).blink) << "area 6 in the miniature";
        for (int column = 50; column <= 78; ++column) {
            const CapturedCell& cell = screen.at(24, column);
            EXPECT_EQ(cell.background, Vga256Colors[0]) << step.words << " at column " << column;
            if (cell.glyph != " ") {
                EXPECT_EQ(cell.foreground, Vga256Colors[7]) << step.words << " at column " << column;
            }
        }
    }
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitForText(std::string(QuitPrompt)));
    session.sendKeys({"y"});
    EXPECT_EQ(session.waitForExit(), 0);
}
