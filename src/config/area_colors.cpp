/*
 * Steps or resets the colours of one area in place; steps keep its blinking, resets clear it. The
 * area must be 0 to 21.
 */
#include "config/area_colors.h"

#include "config/builtin_schemes.h"

void foregroundUp(AreaColors& colors, int area) {
    if (colors[area].foreground < Attribute::HighestForeground) ++colors[area].foreground;
}

void foregroundDown(AreaColors& colors, int area) {
    if (colors[area].foreground > 0) --colors[area].foreground;
}

void backgroundUp(AreaColors& colors, int area) {
    // Attribute::byte() keeps three bits of the background, so a step from 7 to 8 would be written
    // as 0.
    if (colors[area].background < Attribute::HighestBackground) ++colors[area].background;
}

void backgroundDown(AreaColors& colors, int area) {
    if (colors[area].background > 0) --colors[area].background;
}

void areaDefault(AreaColors& colors, int area) { colors[area] = DefaultScheme.colors[area].steady(); }

void globalDefault(AreaColors& colors) {
    for (int area = 0; area < AreaCount; ++area) areaDefault(colors, area);
}
