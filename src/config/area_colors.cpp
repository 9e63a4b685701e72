#include "config/area_colors.h"

#include "config/builtin_schemes.h"

namespace {
constexpr std::int8_t HighestForeground = 15;
constexpr std::int8_t HighestBackground = 7;
}  // namespace

ColorPair splitAttribute(std::uint8_t attribute) {
    const int value = static_cast<std::int8_t>(attribute);
    // C++ division truncates toward zero, so the remainder takes the sign of
    // the value: 0x9F (-97) gives foreground -1 and background -6.
    const int foreground = value % 16;
    const int background = (value - foreground) / 16;
    return {static_cast<std::int8_t>(foreground), static_cast<std::int8_t>(background)};
}

std::uint8_t combineAttribute(std::int8_t foreground, std::int8_t background) {
    const int combined = background * 16 + foreground;
    return static_cast<std::uint8_t>(combined & 0xFF);
}

void foregroundUp(AreaColors& colors, int area) {
    if (colors.foreground[area] < HighestForeground) ++colors.foreground[area];
}

void foregroundDown(AreaColors& colors, int area) {
    if (colors.foreground[area] > 0) --colors.foreground[area];
}

void backgroundUp(AreaColors& colors, int area) {
    if (colors.background[area] < HighestBackground) ++colors.background[area];
}

void backgroundDown(AreaColors& colors, int area) {
    if (colors.background[area] > 0) --colors.background[area];
}

void areaDefault(AreaColors& colors, int area) {
    const ColorPair pair = splitAttribute(defaultAttribute(area));
    colors.foreground[area] = pair.foreground;
    colors.background[area] = pair.background;
}

void globalDefault(AreaColors& colors) {
    for (int area = 0; area < AreaCount; ++area) areaDefault(colors, area);
}
