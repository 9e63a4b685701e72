#pragma once
// The working colours of the 22 areas and the operations that change them.
// Colour numbers are signed 8-bit values: an attribute byte with its top bit
// set splits into negative numbers, and every bound test compares signed.

#include <array>
#include <cstdint>

#include "config/area_table.h"

struct ColorPair {
    std::int8_t foreground;
    std::int8_t background;
    friend bool operator==(const ColorPair&, const ColorPair&) = default;
};

struct AreaColors {
    std::array<std::int8_t, AreaCount> foreground{};
    std::array<std::int8_t, AreaCount> background{};
};

ColorPair splitAttribute(std::uint8_t attribute);
std::uint8_t combineAttribute(std::int8_t foreground, std::int8_t background);

void foregroundUp(AreaColors& colors, int area);
void foregroundDown(AreaColors& colors, int area);
void backgroundUp(AreaColors& colors, int area);
void backgroundDown(AreaColors& colors, int area);
void areaDefault(AreaColors& colors, int area);
void globalDefault(AreaColors& colors);
