#include "config/area_colors.h"

#include "config/builtin_schemes.h"

namespace {
constexpr std::int8_t HighestForeground = 15;
constexpr std::int8_t HighestBackground = 7;
constexpr int ForegroundBits = 0x0F;
constexpr int BackgroundBits = 0x07;
constexpr int BlinkBit = 0x80;
}  // namespace

ColorPair splitAttribute(std::uint8_t attribute) {
    return {static_cast<std::int8_t>(attribute & ForegroundBits),
            static_cast<std::int8_t>((attribute >> 4) & BackgroundBits), (attribute & BlinkBit) != 0};
}

std::uint8_t combineAttribute(std::int8_t foreground, std::int8_t background, bool blink) {
    const int combined = (blink ? BlinkBit : 0) | ((background & BackgroundBits) << 4) | (foreground & ForegroundBits);
    return static_cast<std::uint8_t>(combined);
}

ColorPair areaPair(const AreaColors& colors, int area) {
    return {colors.foreground[area], colors.background[area], colors.blink[area]};
}

std::uint8_t areaAttribute(const AreaColors& colors, int area) {
    return combineAttribute(colors.foreground[area], colors.background[area], colors.blink[area]);
}

void setAreaAttribute(AreaColors& colors, int area, std::uint8_t attribute) {
    const ColorPair pair = splitAttribute(attribute);
    colors.foreground[area] = pair.foreground;
    colors.background[area] = pair.background;
    colors.blink[area] = pair.blink;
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
    // 123's defaults have no blinking.
    setAreaAttribute(colors, area, static_cast<std::uint8_t>(defaultAttribute(area) & ~BlinkBit));
}

void globalDefault(AreaColors& colors) {
    for (int area = 0; area < AreaCount; ++area) areaDefault(colors, area);
}
