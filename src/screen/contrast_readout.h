#pragma once
// How readable the selected area is, on the row under the colour readout:
// the contrast of its text on its background ("Contrast 5.7:1"), with a
// warning below 3:1 ("low") and below 1.5:1 ("unreadable", in yellow), and
// "blinking" for an area that blinks. Where the whole would not fit, the
// word "Contrast" is left out.

#include <cstddef>
#include <string>
#include <string_view>

#include "config/area_colors.h"
#include "screen/color_readout.h"
#include "screen/text_screen.h"

// Under the colour readout, as wide and in its colours.
constexpr int ContrastRow = ReadoutRow + 1;
constexpr int ContrastColumn = ReadoutColumn;
constexpr int ContrastWidth = ReadoutWidth;
constexpr int ContrastTextColor = ReadoutTextColor;
constexpr int ContrastBackColor = ReadoutBackColor;
constexpr int UnreadableTextColor = 14;

constexpr double LowContrast = 3.0;
constexpr double UnreadableContrast = 1.5;

// The ratio to the nearest tenth, but never rounded up onto a warning's
// bound: "2.2:1" for 2.18, "2.9:1" for 2.95.
std::string contrastRatioText(double ratio);
// "low", "unreadable", or nothing for a readable ratio.
std::string_view contrastWarning(double ratio);
// The ratio's text with its warning after it, if it has one: "2.2:1 low".
std::string contrastFigures(double ratio);

struct ContrastReadout {
    std::string text;  // padded with blanks to the readout's width
    std::size_t unreadableAt = std::string::npos;  // where "unreadable" stands, if it does
};

ContrastReadout contrastReadout(int textColor, int backColor, bool blink);
// Writes the area's contrast readout.
void drawContrastReadout(TextScreen& screen, const AreaColors& colors, int area);
