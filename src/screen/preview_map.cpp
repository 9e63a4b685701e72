/*
 * Finds the area by replaying the element table's text positions until one lands on the wanted
 * cell, so its moves must match the text screen's.
 */
#include "screen/preview_map.h"

#include "screen/preview_elements.h"
#include "screen/screen_image.h"

std::optional<int> areaAt(int row, int column) {
    int atRow = 1;
    int atColumn = 1;
    for (const PreviewElement& element : PreviewElements) {
        if (element.row != 0) {
            atRow = element.row;
            atColumn = element.column;
        }
        for (const char byte : element.text) {
            // A newline covers no cell, so it moves the position without being compared.
            if (byte == '\n') {
                ++atRow;
                atColumn = 1;
                continue;
            }
            if (atRow == row && atColumn == column) return element.area;
            if (atColumn == ScreenColumns) {
                ++atRow;
                atColumn = 1;
            } else {
                ++atColumn;
            }
        }
    }
    return std::nullopt;
}
