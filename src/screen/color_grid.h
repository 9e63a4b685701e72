#pragma once
// The colour grid over the miniature, for picking a pair by sight: the
// eight backgrounds across and the sixteen text colours down, white at the
// top, so that the arrows move in it as they change the colours (Up a text
// colour up, Right a background up). Each cell is a sample of its pair
// between two marks drawn in the grid's own colours, which never hide the
// pair's: a triangle before the pair under the cursor, a dot before the
// pair the grid found, and after the sample how readable it is, "-" below
// 3:1 and "!" (in yellow) below 1.5:1. Under the grid stand the cursor's
// pair in words and its contrast, as the readouts give them.

#include <optional>

#include "config/attribute.h"
#include "screen/screen_layout.h"
#include "screen/text_screen.h"

// The box and the two rows under it.
// The box covers the right of the miniature, whose left part stays in view.
constexpr ScreenRegion ColorGridRegion{5, 12, 34, 20};
constexpr int ColorGridCellWidth = 4;
constexpr int ColorGridTextColor = 7;
constexpr int ColorGridBackColor = 0;

struct ColorGrid {
    Attribute found;   // the pair the grid was opened on
    Attribute cursor;  // the pair under the cursor
};

// The screen cell of the sample of text colour `text` on background `back`.
struct GridCell {
    int row;
    int column;  // the cell's first column, its mark
};
GridCell colorGridCell(int text, int back);

// The pair whose cell holds screen cell (row, column), if the grid has one
// there; its blink bit is off.
std::optional<Attribute> colorGridPairAt(int row, int column);

void drawColorGrid(TextScreen& screen, const ColorGrid& grid);
