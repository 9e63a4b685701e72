#pragma once
// The text of parts of the screen model, one byte per cell as the model
// holds it.

#include <string>

#include "config/area_table.h"
#include "screen/frame_layout.h"
#include "screen/preview.h"
#include "screen/screen_image.h"
#include "screen/screen_layout.h"

// Columns `from` to `to` of a row.
inline std::string rowText(const ScreenImage& image, int row, int from, int to) {
    std::string text;
    for (int column = from; column <= to; ++column) text += static_cast<char>(image.at(row, column).glyph);
    return text;
}

// The label slot of the Selected Area panel.
inline std::string labelShown(const ScreenImage& image) {
    return rowText(image, AreaLabelRegion.row, AreaLabelRegion.column, AreaLabelRegion.column + AreaLabelRegion.width - 1);
}

// The status line, without the blanks after it.
inline std::string statusShown(const ScreenImage& image) {
    std::string text = rowText(image, StatusRegion.row, StatusRegion.column, ScreenColumns);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}
