/*
 * Draws a box with a sample cell for each pair of text and background colour, then two rows about
 * the cursor's pair. Drawing places cells with colorGridCell, and colorGridPairAt works the same
 * sums backwards to turn a screen position into a pair, so the two must change together. The
 * helpers leave their last colours and position in force, so each part either sets what it needs
 * or relies on the part drawn just before it.
 */
#include "screen/color_grid.h"

#include <string>

#include "screen/color_readout.h"
#include "screen/contrast.h"
#include "screen/contrast_readout.h"

namespace {

constexpr int FirstCellRow = ColorGridRegion.row + 1;
constexpr int FirstCellColumn = ColorGridRegion.column + 1;
constexpr int BottomBorderRow = FirstCellRow + Attribute::HighestForeground + 1;
// 34 - 2 = 32 columns hold eight cells of ColorGridCellWidth 4, so a change to either width alone
// leaves a gap or overruns the right border.
constexpr int InnerWidth = ColorGridRegion.width - 2;
constexpr int UnreadableMarkColor = 14;

constexpr char CursorMark = '\x10';  // ►
constexpr char FoundMark = '\x07';   // •
constexpr char LowMark = '-';
constexpr char UnreadableMark = '!';
constexpr std::string_view Sample = "Aa";

void writeBorder(TextScreen& screen, int row, char left, char right, std::string_view title = {}) {
    std::string line(1, left);
    line += std::string(InnerWidth, '\xC4');
    line += right;
    if (!title.empty()) line.replace(2, title.size(), title);
    screen.setPosition(row, ColorGridRegion.column);
    screen.writeText(line);
}

void writeCell(TextScreen& screen, const ColorGrid& grid, int text, int back) {
    const GridCell cell = colorGridCell(text, back);
    const Attribute pair{text, back, false};
    // The stored pairs are compared without blink, as the cell's own pair has none. Where both
    // match, the cursor's mark hides the dot.
    const bool atCursor = pair == grid.cursor.steady(), found = pair == grid.found.steady();
    screen.setPosition(cell.row, cell.column);
    screen.setBackColor(ColorGridBackColor);
    screen.setTextColor(ColorGridTextColor);
    screen.writeText(std::string(1, atCursor ? CursorMark : found ? FoundMark : ' '));
    screen.setBackColor(back);
    screen.setTextColor(text);
    screen.writeText(Sample);
    const double ratio = contrastRatio(text, back);
    screen.setBackColor(ColorGridBackColor);
    screen.setTextColor(ratio < UnreadableContrast ? UnreadableMarkColor : ColorGridTextColor);
    screen.writeText(std::string(1, ratio < UnreadableContrast ? UnreadableMark : ratio < LowContrast ? LowMark : ' '));
}

// The cursor's pair under the grid, in the readouts' words and colours.
void writeCursorPair(TextScreen& screen, const ColorGrid& grid) {
    screen.setBackColor(ColorGridBackColor);
    screen.setTextColor(ColorGridTextColor);
    screen.setPosition(BottomBorderRow + 1, ColorGridRegion.column);
    std::string words = " " + colorReadout(grid.cursor.foreground, grid.cursor.background);
    words.resize(ColorGridRegion.width, ' ');
    screen.writeText(words);
    const ContrastReadout readout = contrastReadout(grid.cursor.foreground, grid.cursor.background, false);
    std::string contrast = " " + readout.text;
    contrast.resize(ColorGridRegion.width, ' ');
    screen.setPosition(BottomBorderRow + 2, ColorGridRegion.column);
    std::size_t written = 0;
    for (const std::size_t at : readout.unreadableAt) {
        // The blank put before the text shifts each offset by one: in "Contrast 1.0:1 unreadable"
        // the word stands at 15, so its yellow starts at 16.
        const std::size_t start = at + 1, length = std::string_view("unreadable").size();
        screen.setTextColor(ColorGridTextColor);
        screen.writeText(std::string_view(contrast).substr(written, start - written));
        screen.setTextColor(UnreadableMarkColor);
        screen.writeText(std::string_view(contrast).substr(start, length));
        written = start + length;
    }
    screen.setTextColor(ColorGridTextColor);
    screen.writeText(std::string_view(contrast).substr(written));
}

}  // namespace

GridCell colorGridCell(int text, int back) {
    return {FirstCellRow + Attribute::HighestForeground - text, FirstCellColumn + back * ColorGridCellWidth};
}

std::optional<Attribute> colorGridPairAt(int row, int column) {
    const int line = row - FirstCellRow, offset = column - FirstCellColumn;
    // A negative offset must be turned away before the division, which rounds toward zero: for the
    // left border -1 / 4 would give 0, a valid background.
    if (line < 0 || line > Attribute::HighestForeground || offset < 0) return std::nullopt;
    const int back = offset / ColorGridCellWidth;
    if (back > Attribute::HighestBackground) return std::nullopt;
    return Attribute{Attribute::HighestForeground - line, back, false};
}

void drawColorGrid(TextScreen& screen, const ColorGrid& grid) {
    screen.setBackColor(ColorGridBackColor);
    screen.setTextColor(ColorGridTextColor);
    writeBorder(screen, ColorGridRegion.row, '\xDA', '\xBF', " Text \x1E\x1F  Background \x11\x10 ");
    for (int text = Attribute::HighestForeground; text >= 0; --text) {
        screen.setBackColor(ColorGridBackColor);
        screen.setTextColor(ColorGridTextColor);
        screen.setPosition(colorGridCell(text, 0).row, ColorGridRegion.column);
        screen.writeText("\xB3");
        for (int back = 0; back <= Attribute::HighestBackground; ++back) writeCell(screen, grid, text, back);
        // The last cell may have left yellow in force. No position is set, because that cell ends
        // right before the border's column; this holds only while backgrounds are drawn from left
        // to right.
        screen.setBackColor(ColorGridBackColor);
        screen.setTextColor(ColorGridTextColor);
        screen.writeText("\xB3");
    }
    writeBorder(screen, BottomBorderRow, '\xC0', '\xD9', " Enter takes it, Esc back ");
    writeCursorPair(screen, grid);
}
