#include "screen/contrast.h"

#include <algorithm>
#include <cmath>

#include "screen/vga_palette.h"

namespace {

// One sRGB channel, 0 to 255, as linear light from 0 to 1.
double linearChannel(int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double relativeLuminance(int color) {
    const Rgb& rgb = VgaPalette[static_cast<unsigned>(color) & 15];
    return 0.2126 * linearChannel(rgb.red) + 0.7152 * linearChannel(rgb.green) +
           0.0722 * linearChannel(rgb.blue);
}

double contrastRatio(int text, int background) {
    const double a = relativeLuminance(text);
    const double b = relativeLuminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
