#pragma once
// The working colours of the 22 areas and the operations that change them.
// An attribute byte is read as the PC's text hardware reads it: the text
// colour in bits 0 to 3 (0 to 15), the background in bits 4 to 6 (0 to 7)
// and blinking in bit 7. Every byte has one meaning, and the edits change
// only the colour they step, so each arrow is undone by its opposite.

#include <array>
#include <cstdint>

#include "config/area_table.h"

struct ColorPair {
    std::int8_t foreground;
    std::int8_t background;
    bool blink = false;
    friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

struct AreaColors {
    std::array<std::int8_t, AreaCount> foreground{};
    std::array<std::int8_t, AreaCount> background{};
    std::array<bool, AreaCount> blink{};
};

ColorPair splitAttribute(std::uint8_t attribute);
std::uint8_t combineAttribute(std::int8_t foreground, std::int8_t background, bool blink);

// One area's colours as a pair, its attribute byte, and setting it from one.
ColorPair areaPair(const AreaColors& colors, int area);
std::uint8_t areaAttribute(const AreaColors& colors, int area);
void setAreaAttribute(AreaColors& colors, int area, std::uint8_t attribute);

void foregroundUp(AreaColors& colors, int area);
void foregroundDown(AreaColors& colors, int area);
void backgroundUp(AreaColors& colors, int area);
void backgroundDown(AreaColors& colors, int area);
// 123's defaults, which do not blink.
void areaDefault(AreaColors& colors, int area);
void globalDefault(AreaColors& colors);
