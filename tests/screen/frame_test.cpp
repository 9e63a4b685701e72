/*
 * Draws the frame and the status line through a TextScreen onto a ScriptedDevice and compares the
 * resulting image with tables written out here. Text and colours are checked separately, and a map
 * of the cells already accounted for lets the rest of the screen be checked as blank. The layout
 * constants are tested too: FrameTexts for its right edge, StatusRegion by drawing statuses of
 * several lengths over a finished frame. Rows and columns count from 1.
 */
#include "screen/frame.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/frame_layout.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

// Both `from` and `to` lie inside the region, so {17, 51, 51, 14, 0} covers a single cell.
struct Region {
    int row, from, to, foreground, background;
};

}  // namespace

TEST(DrawFrame, PaintsTheScreenMap) {
    ScriptedDevice device;
    TextScreen screen(device);
    // These differ from the colours expected below, so a frame that relied on the colours in force
    // would show up as 2 on 5.
    screen.setTextColor(2);
    screen.setBackColor(5);
    const std::string status = "Backup file 123_CNF.BK1 created";
    drawFrame(screen, status);
    const ScreenImage& image = screen.image();

    EXPECT_FALSE(image.cursorVisible);
    EXPECT_EQ(screen.getTextColor(), 10);
    EXPECT_EQ(screen.getBackColor(), 0);
    // The title names the version the build was given, whatever its length.
    const std::string title = " Text Mode Palettemaster for 123 v " PALETTEMASTER_VERSION " ";
    // The last column is inclusive: 35 characters, the version and a closing blank, so a
    // five-character version makes 41 and ends at 21 + 41 - 1 = 61.
    const int titleEnd = 21 + static_cast<int>(title.size()) - 1;
    struct Text {
        int row, from, to;
        std::string text;
    };
    const Text texts[] = {
        {1, 21, titleEnd, title},
        {3, 25, 55, status},
        {5, 58, 70, "Selected Area"},
        {7, 49, 79, "\xDB" + std::string(29, ' ') + "\xDB"},
        {10, 49, 79, "\xB3 PgUp/PgDn = Select Area     \xB3"},
        {11, 49, 79, "\xB3 \x11 \x10 = Change Background     \xB3"},
        {12, 49, 79, "\xB3 \x1E \x1F = Change Foreground     \xB3"},
        {13, 49, 79, "\xB3 AltD = 123 Area Default     \xB3"},
        {14, 49, 79, "\xB3 AltG = 123 Global Default   \xB3"},
        {15, 49, 79, "\xB3 F2 = Next Scheme            \xB3"},
        {16, 49, 79, "\xB3 Shift+F2 = Previous Scheme  \xB3"},
        {17, 49, 79, "\xB3 U = Undo   Ctrl+R = Redo    \xB3"},
        {18, 49, 79, "\xB3 F1 = Help: Keys and Mouse   \xB3"},
        {20, 49, 79, "\xB3 Esc = Quit   F4 = Save/Quit \xB3"},
        {21, 49, 49, "\xC0"},
        {21, 79, 79, "\xD9"},
    };
    for (const Text& text : texts) EXPECT_EQ(rowText(image, text.row, text.from, text.to), text.text) << text.row;

    // Colours of each painted region; every other cell is a space in 7 on 0.
    const Region regions[] = {
        {1, 21, titleEnd, 4, 7}, {3, 25, 55, 7, 0},   {5, 58, 70, 7, 0},   {6, 49, 79, 8, 0},
        {7, 49, 79, 8, 0},   {8, 49, 79, 8, 0},   {10, 51, 59, 14, 0}, {11, 51, 53, 14, 0},
        {12, 51, 53, 14, 0}, {13, 51, 54, 14, 0}, {14, 51, 54, 14, 0}, {15, 51, 52, 14, 0},
        {16, 51, 58, 14, 0}, {17, 51, 51, 14, 0}, {17, 62, 67, 14, 0}, {18, 51, 52, 14, 0},
        {20, 51, 60, 12, 0}, {20, 64, 77, 10, 0},
    };
    // Row 1, column 1 is index 0. The order of the three passes matters, as the second and third
    // skip what was marked before them.
    std::array<bool, ScreenRows * ScreenColumns> painted{};
    for (const Region& region : regions)
        for (int column = region.from; column <= region.to; ++column) {
            const Cell& cell = image.at(region.row, column);
            EXPECT_EQ(cell.foreground, region.foreground) << region.row << "," << column;
            EXPECT_EQ(cell.background, region.background) << region.row << "," << column;
            painted[(region.row - 1) * ScreenColumns + column - 1] = true;
        }
    // The rest of the legend's box, its borders, blanks and explanations, has text colour 3; its
    // background is not compared. In row 17 the U at 51 and Ctrl+R at 62 to 67 are already marked,
    // so only the cells around them are tested.
    for (int row = 9; row <= 21; ++row)
        for (int column = 49; column <= 79; ++column) {
            const std::size_t index = (row - 1) * ScreenColumns + column - 1;
            if (painted[index]) continue;
            EXPECT_EQ(image.at(row, column).foreground, 3) << row << "," << column;
            painted[index] = true;
        }
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            if (painted[(row - 1) * ScreenColumns + column - 1]) continue;
            ASSERT_EQ(image.at(row, column), (Cell{' ', 7, 0})) << row << "," << column;
        }
}

TEST(DrawFrame, NoTextReachesColumn80) {
    // One byte fills one cell, so a 31-byte text from column 49 ends at 49 + 31 - 1 = 79, just
    // within the limit.
    for (const FrameText& text : FrameTexts)
        EXPECT_LE(text.column + static_cast<int>(text.text.size()) - 1, 79) << text.row;
}

// The status line fills its region exactly: a short text padded with
// blanks, a long one cut at the row's end, never wrapped into the row below.
TEST(DrawStatusLine, FillsItsRowToTheEndAndNoFurther) {
    // The row is read as far as ScreenColumns below, so the region has to end at the last column.
    // It also needs at least 18 cells, the length of the short text, or the unsigned room - 18
    // would wrap round.
    const auto room = static_cast<std::size_t>(StatusRegion.width);
    const std::string exact(room, 'e');
    const std::string longer = std::string(room, 'l') + "beyond";
    const struct {
        const char* what;
        std::string status;
        std::string shown;
    } cases[] = {
        {"short", "Colours of 123.CNF", "Colours of 123.CNF" + std::string(room - 18, ' ')},
        {"empty", "", std::string(room, ' ')},
        {"as long as the room", exact, exact},
        {"longer than the room", longer, longer.substr(0, room)},
        {"twice the row", std::string(2 * ScreenColumns, 'x'), std::string(room, 'x')},
    };
    for (const auto& c : cases) {
        ScriptedDevice device;
        TextScreen screen(device);
        drawFrame(screen, "");
        // Held as a copy, so that drawing the status line cannot change what the image is compared
        // with.
        const ScreenImage before = screen.image();
        drawStatusLine(screen, c.status);
        const ScreenImage& image = screen.image();
        EXPECT_EQ(rowText(image, StatusRegion.row, StatusRegion.column, ScreenColumns), c.shown) << c.what;
        int othersChanged = 0;
        for (int row = 1; row <= ScreenRows; ++row)
            for (int column = 1; column <= ScreenColumns; ++column)
                if ((row != StatusRegion.row || column < StatusRegion.column) &&
                    image.at(row, column) != before.at(row, column))
                    ++othersChanged;
        EXPECT_EQ(othersChanged, 0) << c.what << ": cells outside the status line changed";
    }
}
