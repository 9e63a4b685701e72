#pragma once
// Where each part of the editor's 80 x 25 screen stands, named once. Rows
// and columns count from 1; a region is `rows` rows of `width` cells from
// its top left cell, and a text drawn in it is cut or padded to its width.
// The miniature's pieces place themselves (screen/preview_elements.h).

#include "config/area_table.h"
#include "screen/screen_image.h"

struct ScreenRegion {
    int row;
    int column;
    int width;
    int rows = 1;
};

// The program's title, about the middle of the top row.
constexpr ScreenRegion TitleRegion{1, 21, 40};
// The status line, to the end of its row.
constexpr ScreenRegion StatusRegion{3, 25, ScreenColumns - 25 + 1};
// The Selected Area panel: its caption, then its box.
constexpr ScreenRegion SelectedAreaPanel{5, 49, 31, 4};
// The selected area's label, inside the panel's box.
constexpr ScreenRegion AreaLabelRegion{SelectedAreaPanel.row + 2, SelectedAreaPanel.column + 1, AreaLabelLength};
// The box that names the keys, under the panel.
constexpr ScreenRegion KeyLegendRegion{SelectedAreaPanel.row + SelectedAreaPanel.rows, SelectedAreaPanel.column, 31,
                                       13};
// The quit question, under the legend.
constexpr ScreenRegion QuitQuestionRegion{KeyLegendRegion.row + KeyLegendRegion.rows, KeyLegendRegion.column + 2, 25};
// The selected area's colours in words, and how readable they are, on the
// two bottom rows, as wide as the label.
constexpr ScreenRegion ColorReadoutRegion{ScreenRows - 1, AreaLabelRegion.column, AreaLabelLength};
constexpr ScreenRegion ContrastReadoutRegion{ScreenRows, AreaLabelRegion.column, AreaLabelLength};
// Above the readout: a note for an area that has no piece in the miniature.
constexpr ScreenRegion MiniatureNoteRegion{ScreenRows - 2, AreaLabelRegion.column, AreaLabelLength};
// The help, a box over the miniature from the row above it to the bottom.
constexpr ScreenRegion HelpRegion{4, 1, 45, ScreenRows - 3};

// The regions that texts are written into, each on its own.
constexpr ScreenRegion TextRegions[] = {TitleRegion,        StatusRegion,       AreaLabelRegion,
                                        QuitQuestionRegion, ColorReadoutRegion, ContrastReadoutRegion,
                                        MiniatureNoteRegion};
