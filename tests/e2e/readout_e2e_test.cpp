// The colour readout in a real terminal: after each edit, row 24 from
// column 50 names the selected area's colours as they show, in light grey
// on black, row 25 gives their contrast (a warning that they are
// unreadable in yellow), and an area whose byte has its top bit set blinks, in the
// label slot as in the miniature, until 123's default is put back. The
// expected words are worked out by hand from the starting bytes.

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "driver/messages.h"
#include "e2e/tmux_session.h"
#include "screen/terminal/color_map.h"
#include "support/temp_dir.h"

namespace {

// Columns 50 to 78 of a row; empty until the row is drawn.
std::string slotShown(const CapturedScreen& screen, int row) {
    const std::string text = screen.text(row);
    return text.size() < 78 ? std::string() : text.substr(49, 29);
}

std::string padded(std::string words) {
    words.resize(29, ' ');
    return words;
}

}  // namespace

TEST(ReadoutE2eTest, NamesTheSelectedAreasColoursAndTheirContrastAfterEachEdit) {
    TempDir folder;
    Bytes bytes = withDefaultColors(arbitraryBytes(600, 4));
    bytes[AreaTable[7].attributeOffset] = 0x9F;  // White on Blue, blinking
    writeFile(folder.path() + "/123.CNF", bytes);
    TmuxSession session(folder.path(), "TERM=xterm-256color " + std::string(PALETTEMASTER_BINARY));

    std::vector<std::string> areaSixUpTo15(15, "Up"), down7(7, "Down");
    areaSixUpTo15.insert(areaSixUpTo15.begin(), "PPage");
    struct Step {
        std::vector<std::string> keys;
        const char* words;
        const char* contrast;
        bool blinks;  // the selected area's label
    };
    const Step steps[] = {
        {{}, "Black on Cyan", "Contrast 7.3:1", false},  // area 0 at its default
        {{"NPage", "NPage", "NPage", "NPage", "NPage", "NPage", "NPage"}, "White on Blue",
         "13.3:1, protan 9.6:1 blinking", true},  // area 7, 0x9F
        {{"Up"}, "White on Blue", "13.3:1, protan 9.6:1 blinking", true},  // 15 is the top
        {{"Right"}, "White on Green", "3.1:1, protan 2.9:1 low", true},  // no room for "blinking"
        {{"Left"}, "White on Blue", "13.3:1, protan 9.6:1 blinking", true},  // and back
        {{"Down"}, "Yellow on Blue", "12.5:1, protan 8.4:1 blinking", true},
        {{"M-d"}, "Blue on Light Grey", "5.7:1, protanopia 4.2:1", false},  // area 7's default
        {areaSixUpTo15, "White on Light Grey", "Contrast 2.3:1 low", false},  // area 6
        {{"Down"}, "Yellow on Light Grey", "2.2:1 low, protan 2.0:1 low", false},
        {down7, "Light Grey on Light Grey", "Contrast 1.0:1 unreadable", false},
    };
    for (const Step& step : steps) {
        session.sendKeys(step.keys);
        const std::string expected = padded(step.words), expectedContrast = padded(step.contrast);
        const bool areaSevenBlinks = &step < &steps[6];  // until its default is put back
        std::string shown, shownContrast;
        // Area 7's piece blinks again once the mark of a selection has gone.
        session.waitFor([&](const CapturedScreen& screen) {
            shown = slotShown(screen, 24);
            shownContrast = slotShown(screen, 25);
            return shown == expected && shownContrast == expectedContrast && screen.at(9, 24).blink == areaSevenBlinks;
        }, std::chrono::seconds(5));
        ASSERT_EQ(shown, expected);
        ASSERT_EQ(shownContrast, expectedContrast);
        const CapturedScreen screen = session.capture();
        for (int column = 50; column <= 78; ++column)
            EXPECT_EQ(screen.at(7, column).blink, step.blinks) << step.words << " label at column " << column;
        EXPECT_EQ(screen.at(9, 24).blink, areaSevenBlinks) << step.words << ": area 7 in the miniature";
        EXPECT_FALSE(screen.at(6, 24).blink) << "area 6 in the miniature";
        const std::size_t unreadable = expectedContrast.find("unreadable");
        for (const int row : {24, 25})
            for (int column = 50; column <= 78; ++column) {
                const CapturedCell& cell = screen.at(row, column);
                if (cell.erased) continue;  // a blank whose colours tmux does not report
                EXPECT_EQ(cell.background, Vga256Colors[0]) << step.words << " at " << row << "," << column;
                const auto offset = static_cast<std::size_t>(column - 50);
                const bool warning = row == 25 && unreadable != std::string::npos && offset >= unreadable &&
                                     offset < unreadable + 10;
                if (cell.glyph != " ") {
                    EXPECT_EQ(cell.foreground, Vga256Colors[warning ? 14 : 7])
                        << step.words << " at " << row << "," << column;
                }
            }
    }
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitForText(std::string(QuitPrompt)));
    session.sendKeys({"y"});
    EXPECT_EQ(session.waitForExit(), 0);
}
