#include "screen/preview.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "config/color_names.h"
#include "config/color_scheme.h"
#include "screen/preview_elements.h"
#include "support/screen_text.h"
#include "support/scripted_device.h"

namespace {

constexpr int FirstRow = 5, LastRow = 22, LastColumn = 45;

// Which area each cell of the preview rectangle belongs to, by painting
// every area in a colour pair of its own through the real text screen.
struct Painted {
    std::array<int, ScreenRows * ScreenColumns> owner{};
    std::array<int, ScreenRows * ScreenColumns> writes{};
};

AreaColors distinctColors() {
    AreaColors colors{};
    for (int area = 0; area < AreaCount; ++area) {
        colors[area] = Attribute{area % 16, area / 16 + 1, false};
    }
    return colors;
}

int areaOf(const Cell& cell) {
    if (cell.background == 0) return -1;
    return (cell.background - 1) * 16 + cell.foreground;
}

}  // namespace

// Each element is written on a screen cleared to a colour no area has, so
// the cells it writes are exactly those that change: a cell written by two
// elements, of one area or of two, counts twice. Each area's elements
// written so, one after another, must also give what drawArea paints.
TEST(Preview, EveryCellOfTheRectangleIsWrittenExactlyOnce) {
    const AreaColors colors = distinctColors();
    Painted painted;
    painted.owner.fill(-1);
    for (int area = 0; area < AreaCount; ++area) {
        ScriptedDevice device;
        TextScreen alone(device), together(device), drawn(device);
        drawArea(drawn, colors, area);
        int row = 1, column = 1;
        for (const PreviewElement& element : PreviewElements) {
            if (element.area != area) continue;
            alone.setBackColor(0);
            alone.setTextColor(7);
            alone.clearScreen();
            // A row of 0 goes on where the area's previous text ended.
            if (element.row != 0) row = element.row, column = element.column;
            for (TextScreen* screen : {&alone, &together}) {
                screen->setPosition(row, column);
                screen->setBackColor(colors[area].background);
                screen->setTextColor(colors[area].foreground);
                screen->writeText(element.text);
            }
            row = alone.image().cursorRow;
            column = alone.image().cursorColumn;
            for (int r = 1; r <= ScreenRows; ++r)
                for (int c = 1; c <= ScreenColumns; ++c) {
                    if (alone.image().at(r, c).background == 0) continue;
                    const std::size_t index = (r - 1) * ScreenColumns + c - 1;
                    ++painted.writes[index];
                    painted.owner[index] = area;
                }
        }
        EXPECT_EQ(together.image().cells, drawn.image().cells) << "area " << area;
    }
    std::map<int, int> cellsPerArea;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            const std::size_t index = (row - 1) * ScreenColumns + column - 1;
            const bool inside = row >= FirstRow && row <= LastRow && column <= LastColumn;
            EXPECT_EQ(painted.writes[index], inside ? 1 : 0) << row << "," << column;
            if (inside) ++cellsPerArea[painted.owner[index]];
        }
    const std::map<int, int> expected = {
        {0, 100}, {1, 13},  {2, 9},   {3, 6},   {4, 5},   {5, 5},   {6, 73},  {7, 32},
        {8, 105}, {10, 36}, {11, 58}, {12, 46}, {13, 10}, {14, 150}, {15, 21}, {16, 1},
        {17, 2},  {18, 79}, {19, 1},  {20, 29}, {21, 29},
    };
    EXPECT_EQ(cellsPerArea, expected);
}

TEST(Preview, RowsComposeFromTheAreasInOrder) {
    // Row 19 is the most mixed row of the picture.
    ScriptedDevice device;
    TextScreen screen(device);
    drawPreview(screen, distinctColors());
    const int expected[] = {0, 0, 0, 0, 12, 11, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 11, 11, 12,
                            14, 14, 18, 18, 18, 18, 18, 15, 15, 17, 15, 15, 15, 18, 18, 18, 18, 18,
                            18, 18, 18, 18, 18, 21, 21, 14};
    for (int column = 1; column <= LastColumn; ++column)
        EXPECT_EQ(areaOf(screen.image().at(19, column)), expected[column - 1]) << column;
    EXPECT_EQ(rowText(screen.image(), 15, 20, 45), "\xB3   \xC4\xC4R" "ecalculation\xC4\xC4\xC4   \xB3");
}

TEST(Preview, RowNumbersFollowEachOtherDownTheFrame) {
    ScriptedDevice device;
    TextScreen screen(device);
    drawArea(screen, distinctColors(), 0);
    for (int row = 7; row <= 22; ++row) {
        const std::string number = std::to_string(row - 5);
        for (std::size_t i = 0; i < number.size(); ++i)
            EXPECT_EQ(screen.image().at(row, 1 + static_cast<int>(i)).glyph, number[i]) << row;
    }
    screen.writeText("@");
    EXPECT_EQ(screen.image().at(23, 1).glyph, '@') << "the position ends at row 23, column 1";
}

TEST(Preview, TheLabelFillsTheSlotInTheAreasColoursAndAreaNineOnlyThat) {
    ScriptedDevice device;
    TextScreen screen(device);
    AreaColors colors = distinctColors();
    colors[9] = Attribute::fromByte(0xAF);  // White on Green, blinking
    const ScreenImage before = screen.image();
    drawAreaLabel(screen, colors, 9);
    drawArea(screen, colors, 9);
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            const bool slot = row == 7 && column >= 50 && column <= 78;
            if (!slot) {
                ASSERT_EQ(screen.image().at(row, column), before.at(row, column)) << row << "," << column;
                continue;
            }
            const Cell& cell = screen.image().at(row, column);
            EXPECT_EQ(cell.glyph, static_cast<std::uint8_t>(AreaTable[9].label[column - 50]));
            EXPECT_EQ(cell.foreground, 15);
            EXPECT_EQ(cell.background, 2);
            EXPECT_TRUE(cell.blink);
        }
}

// Every byte is painted and named as the PC shows it: text colour from bits
// 0 to 3, background from bits 4 to 6, blinking from bit 7.
TEST(Preview, EveryByteIsPaintedAndNamedAsThePcShowsIt) {
    const PreviewElement& element = PreviewElements[0];
    for (int byte = 0; byte < 256; ++byte) {
        ScriptedDevice device;
        TextScreen screen(device);
        AreaColors colors{};
        colors[element.area] = Attribute::fromByte(static_cast<std::uint8_t>(byte));
        drawArea(screen, colors, element.area);
        const Cell& cell = screen.image().at(element.row, element.column);
        EXPECT_EQ(cell.foreground, byte & 15) << byte;
        EXPECT_EQ(cell.background, (byte >> 4) & 7) << byte;
        EXPECT_EQ(cell.blink, byte >= 0x80) << byte;
        const std::string name = std::string(ColorNames[byte & 15]) + " on " +
                                 std::string(ColorNames[(byte >> 4) & 7]) + (byte >= 0x80 ? " blinking" : "");
        EXPECT_EQ(attributeText(Attribute::fromByte(static_cast<std::uint8_t>(byte))), name);
    }
    EXPECT_EQ(attributeText(Attribute::fromByte(0x9F)), "White on Blue blinking");
}
