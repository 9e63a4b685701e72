/*
 * Reduces each colour to its luminance and compares the two; the overloads for VGA colour numbers
 * look up the palette first.
 */
#include "screen/contrast.h"

#include <algorithm>

#include "screen/srgb.h"

double relativeLuminance(Rgb color) {
    return 0.2126 * linearFromSrgb(color.red) + 0.7152 * linearFromSrgb(color.green) +
           0.0722 * linearFromSrgb(color.blue);
}

// The mask keeps the index inside the 16 entries: 17 reads entry 1.
double relativeLuminance(int color) { return relativeLuminance(VgaPalette[static_cast<unsigned>(color) & 15]); }

double contrastRatio(Rgb text, Rgb background) {
    const double a = relativeLuminance(text);
    const double b = relativeLuminance(background);
    // Ordering by luminance makes the ratio the same when text and background are swapped.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double contrastRatio(int text, int background) {
    return contrastRatio(VgaPalette[static_cast<unsigned>(text) & 15], VgaPalette[static_cast<unsigned>(background) & 15]);
}

double contrastRatio(int text, int background, Vision vision) {
    return contrastRatio(seenColor(vision, VgaPalette[static_cast<unsigned>(text) & 15]),
                         seenColor(vision, VgaPalette[static_cast<unsigned>(background) & 15]));
}
