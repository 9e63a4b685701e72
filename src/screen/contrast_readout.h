#pragma once
// How readable the selected area is, on the row under the colour readout:
// the contrast of its text on its background ("Contrast 5.7:1"), with a
// warning below 3:1 ("low") and below 1.5:1 ("unreadable", in yellow), and
// "blinking" for an area that blinks. Where one of the three dichromacies
// sees the pair lower than normal vision does, and below 4.5:1 or a whole
// 1.0 below it, the lowest of them follows ("Contrast 5.7:1, protanopia 2.8:1 low"). Where the whole
// would not fit, it is said more briefly, step by step: without the word
// "Contrast", with the short name of the deficiency ("protan"), without
// the warning of the normal figure, which the figure tells, without
// "blinking", which the miniature shows, and last without the comma.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/area_colors.h"
#include "screen/color_readout.h"
#include "screen/color_vision.h"
#include "screen/text_screen.h"

// In the colour readout's colours.
constexpr int ContrastTextColor = ReadoutTextColor;
constexpr int ContrastBackColor = ReadoutBackColor;
constexpr int UnreadableTextColor = 14;

constexpr double LowContrast = 3.0;
constexpr double UnreadableContrast = 1.5;
// Below this, or this much below normal vision, the lowest contrast seen
// with a dichromacy is named.
constexpr double NamedSeenContrast = 4.5;
constexpr double NamedSeenContrastDrop = 1.0;

// The ratio to the nearest tenth, but never rounded up onto a bound (1.5,
// 3 or 4.5): "2.2:1" for 2.18, "2.9:1" for 2.95, "4.4:1" for 4.46.
std::string contrastRatioText(double ratio);
// "low", "unreadable", or nothing for a readable ratio.
std::string_view contrastWarning(double ratio);
// The ratio's text with its warning after it, if it has one: "2.2:1 low".
std::string contrastFigures(double ratio);

struct SeenContrast {
    Vision vision;
    double ratio;
};
// The lowest contrast of VGA text colour `text` on background `back` among
// the three dichromacies; the first of them where two are as low.
SeenContrast lowestSeenContrast(int text, int back);
// That lowest contrast where the readout names it: lower than the normal
// figure as both are shown, and below 4.5:1 or 1.0 or more below it.
std::optional<SeenContrast> namedSeenContrast(int text, int back);

struct ContrastReadout {
    std::string text;  // padded with blanks to the readout's width
    std::vector<std::size_t> unreadableAt;  // where each "unreadable" stands
};

ContrastReadout contrastReadout(int textColor, int backColor, bool blink);
// Writes the area's contrast readout.
void drawContrastReadout(TextScreen& screen, const AreaColors& colors, int area);
