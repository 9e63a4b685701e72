#include "screen/preview.h"

#include "screen/preview_elements.h"
#include "screen/screen_layout.h"

namespace {

void setAreaColors(TextScreen& screen, const AreaColors& colors, int area) {
    screen.setBackColor(colors[area].background);
    screen.setTextColor(colors[area].foreground, colors[area].blink);
}

}  // namespace

void drawArea(TextScreen& screen, const AreaColors& colors, int area) {
    setAreaColors(screen, colors, area);
    for (const PreviewElement& element : PreviewElements) {
        if (element.area != area) continue;
        if (element.row != 0) screen.setPosition(element.row, element.column);
        screen.writeText(element.text);
    }
}

void drawPreview(TextScreen& screen, const AreaColors& colors) {
    for (int area = 0; area < AreaCount; ++area) drawArea(screen, colors, area);
}

void drawAreaLabel(TextScreen& screen, const AreaColors& colors, int area) {
    screen.setPosition(AreaLabelRegion.row, AreaLabelRegion.column);
    setAreaColors(screen, colors, area);
    screen.writeText(AreaTable[area].label);
}
