#pragma once
// The colours of the 22 areas, one attribute each in the order of the area
// table, and the operations that change them. The edits change only the
// colour they step, so each arrow is undone by its opposite.

#include <array>
#include <cstdint>

#include "config/area_table.h"
#include "config/attribute.h"

using AreaColors = std::array<Attribute, AreaCount>;

// The colours of 22 attribute bytes, as a table of them writes them.
constexpr AreaColors colorsFromBytes(const std::uint8_t (&bytes)[AreaCount]) {
    AreaColors colors{};
    for (int area = 0; area < AreaCount; ++area) colors[area] = Attribute::fromByte(bytes[area]);
    return colors;
}

void foregroundUp(AreaColors& colors, int area);
void foregroundDown(AreaColors& colors, int area);
void backgroundUp(AreaColors& colors, int area);
void backgroundDown(AreaColors& colors, int area);
// 123's defaults, which do not blink.
void areaDefault(AreaColors& colors, int area);
void globalDefault(AreaColors& colors);
