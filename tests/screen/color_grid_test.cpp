#include "screen/color_grid.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/readout_slot.h"

namespace {

std::string rowText(const ScreenImage& image, int row, int column, int width) {
    std::string text;
    for (int c = column; c < column + width; ++c) text += static_cast<char>(image.at(row, c).glyph);
    return text;
}

}  // namespace

// Backgrounds across from the left, text colours down from white, so that
// Up and Right move up and right; every screen cell of a sample gives its
// pair back, and cells beside the samples none.
TEST(ColorGrid, CellsStandWhereTheArrowsLeadAndGiveTheirPairBack) {
    EXPECT_EQ(colorGridCell(15, 0).row, ColorGridRegion.row + 1);
    EXPECT_EQ(colorGridCell(0, 0).row, ColorGridRegion.row + 16);
    EXPECT_EQ(colorGridCell(7, 0).column, ColorGridRegion.column + 1);
    EXPECT_EQ(colorGridCell(7, 7).column, ColorGridRegion.column + 1 + 7 * ColorGridCellWidth);
    EXPECT_EQ(colorGridCell(8, 3).row - colorGridCell(9, 3).row, 1) << "a text colour up is a row up";
    for (int text = 0; text < 16; ++text)
        for (int back = 0; back < 8; ++back) {
            const GridCell cell = colorGridCell(text, back);
            for (int offset = 0; offset < ColorGridCellWidth; ++offset)
                EXPECT_EQ(colorGridPairAt(cell.row, cell.column + offset), (Attribute{text, back, false}))
                    << text << " on " << back << " +" << offset;
        }
    const int top = ColorGridRegion.row, left = ColorGridRegion.column;
    const int right = left + ColorGridRegion.width - 1;
    for (const auto& [row, column] : {std::pair{top, left + 1}, {top + 1, left}, {top + 1, right},
                                      {top + 17, left + 1}, {top + 18, left + 1}, {1, 1}})
        EXPECT_EQ(colorGridPairAt(row, column), std::nullopt) << row << "," << column;
}

// The grid's samples in their pairs, the marks in the grid's colours
// beside them, the cursor's pair in words and contrast under the box, and
// nothing drawn outside the grid's region.
TEST(ColorGrid, DrawsEachSampleInItsPairWithItsMarksAndTheCursorsPairBelow) {
    ClearedInRedOnGreen cleared;
    const ColorGrid grid{Attribute{14, 1, true}, Attribute{7, 7, false}};  // found yellow on blue, blinking
    drawColorGrid(cleared.screen, grid);
    const ScreenImage& image = cleared.screen.image();

    struct Case {
        int text, back;
        char before, after;  // the marks
        int afterColor;
    };
    const Case cases[] = {
        {14, 1, '\x07', ' ', 7},  // the found pair, dotted; 12.5:1
        {7, 7, '\x10', '!', 14},  // the cursor, on a pair of one colour
        {14, 7, ' ', '-', 7},     // yellow on light grey, 2.2:1
        {15, 0, ' ', ' ', 7},
        {4, 6, ' ', '!', 14},     // red on brown, 1.48:1
    };
    for (const Case& c : cases) {
        const GridCell cell = colorGridCell(c.text, c.back);
        EXPECT_EQ(image.at(cell.row, cell.column), (Cell{static_cast<std::uint8_t>(c.before), 7, 0}))
            << c.text << " on " << c.back;
        for (const int offset : {1, 2}) {
            const Cell& sample = image.at(cell.row, cell.column + offset);
            EXPECT_EQ(sample.foreground, c.text);
            EXPECT_EQ(sample.background, c.back);
            EXPECT_FALSE(sample.blink) << "samples are steady";
        }
        EXPECT_EQ(rowText(image, cell.row, cell.column + 1, 2), "Aa");
        EXPECT_EQ(image.at(cell.row, cell.column + 3),
                  (Cell{static_cast<std::uint8_t>(c.after), static_cast<std::uint8_t>(c.afterColor), 0}))
            << c.text << " on " << c.back;
    }
    const int below = ColorGridRegion.row + 18, left = ColorGridRegion.column;
    EXPECT_EQ(rowText(image, below, left, 26), " Light Grey on Light Grey ");
    EXPECT_EQ(rowText(image, below + 1, left, 27), " Contrast 1.0:1 unreadable ");
    EXPECT_EQ(image.at(below + 1, left + 16).foreground, 14) << "unreadable in yellow";
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            const bool inside = row >= ColorGridRegion.row && row < ColorGridRegion.row + ColorGridRegion.rows &&
                                column >= left && column < left + ColorGridRegion.width;
            if (!inside) {
                EXPECT_EQ(image.at(row, column), (Cell{' ', 4, 2})) << row << "," << column;
            }
        }
}
