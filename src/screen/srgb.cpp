/*
 * Converts channels with the two-part sRGB curve, linear near black and a power above, clamping
 * input first.
 */
#include "screen/srgb.h"

#include <algorithm>
#include <cmath>

double linearFromSrgb(int channel) {
    const double encoded = std::clamp(channel, 0, 255) / 255.0;
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

int srgbFromLinear(double light) {
    const double clamped = std::clamp(light, 0.0, 1.0);
    const double encoded = clamped <= 0.0031308 ? clamped * 12.92 : 1.055 * std::pow(clamped, 1 / 2.4) - 0.055;
    // Rounds to nearest: light 0.5 encodes to about 0.7354, giving 188.
    return static_cast<int>(std::lround(encoded * 255));
}
