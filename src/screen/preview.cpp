/*
 * Paints the miniature by setting an area's colours on the text screen, then writing that area's
 * entries of the shared element table. Colours stay in force on the screen, so they must be set
 * before any text is written.
 */
#include "screen/preview.h"

#include "screen/preview_elements.h"
#include "screen/screen_layout.h"

namespace {

void setColors(TextScreen& screen, Attribute colors) {
    screen.setBackColor(colors.background);
    screen.setTextColor(colors.foreground, colors.blink);
}

void setAreaColors(TextScreen& screen, const AreaColors& colors, int area) { setColors(screen, colors[area]); }

// Writes the area's pieces in the colours in force.
void writePieces(TextScreen& screen, int area) {
    for (const PreviewElement& element : PreviewElements) {
        if (element.area != area) continue;
        // Row 0 keeps the position the previous text left: after "2   \n" at row 7, "3" lands at
        // row 8, column 1.
        if (element.row != 0) screen.setPosition(element.row, element.column);
        screen.writeText(element.text);
    }
}

}  // namespace

void drawArea(TextScreen& screen, const AreaColors& colors, int area) {
    setAreaColors(screen, colors, area);
    writePieces(screen, area);
}

// With 7 as the highest background, 14 on 1 becomes 1 on 6 (14 & 7). 9 on 1 would keep background
// 1, so it becomes 9 on 6 (7 - 1).
Attribute markedColors(Attribute colors) {
    const int textAsBackground = colors.foreground & Attribute::HighestBackground;
    if (textAsBackground != colors.background) return {colors.background, textAsBackground, false};
    return {colors.foreground, Attribute::HighestBackground - colors.background, false};
}

void drawMarkedArea(TextScreen& screen, const AreaColors& colors, int area) {
    setColors(screen, markedColors(colors[area]));
    writePieces(screen, area);
}

bool hasPiece(int area) {
    for (const PreviewElement& element : PreviewElements)
        if (element.area == area) return true;
    return false;
}

void drawPreview(TextScreen& screen, const AreaColors& colors) {
    for (int area = 0; area < AreaCount; ++area) drawArea(screen, colors, area);
}

void drawAreaLabel(TextScreen& screen, const AreaColors& colors, int area) {
    screen.setPosition(AreaLabelRegion.row, AreaLabelRegion.column);
    setAreaColors(screen, colors, area);
    screen.writeText(AreaTable[area].label);
}
