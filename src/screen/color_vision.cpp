/*
 * Simulates colour vision by turning 8-bit colours into linear light, transforming that light and
 * converting it back. The lookups walk the VisionKinds table, whose order also decides the
 * stepping in nextVision.
 */
#include "screen/color_vision.h"

#include "screen/srgb.h"

namespace {

// The weights of linear red, green and blue in relative luminance.
constexpr std::array<double, 3> LuminanceWeights{0.2126, 0.7152, 0.0722};

const Matrix3* matrixOf(Vision vision) {
    switch (vision) {
    case Vision::protanopia: return &ProtanopiaMatrix;
    case Vision::deuteranopia: return &DeuteranopiaMatrix;
    case Vision::tritanopia: return &TritanopiaMatrix;
    case Vision::normal:
    case Vision::achromatopsia: break;
    }
    return nullptr;
}

}  // namespace

std::optional<Vision> visionNamed(std::string_view name) {
    for (const VisionKind& kind : VisionKinds)
        if (kind.name == name) return kind.vision;
    return std::nullopt;
}

const VisionKind& visionKind(Vision vision) {
    for (const VisionKind& kind : VisionKinds)
        if (kind.vision == vision) return kind;
    return VisionKinds.front();
}

Vision nextVision(Vision vision) {
    // The loop stops before the last entry, so the last kind falls through to the first one below
    // instead of reading past the table.
    for (std::size_t index = 0; index + 1 < VisionKinds.size(); ++index)
        if (VisionKinds[index].vision == vision) return VisionKinds[index + 1].vision;
    return VisionKinds.front().vision;
}

LinearRgb seenLight(Vision vision, const LinearRgb& light) {
    // This case must come before the matrix lookup, which gives null for achromatopsia too and
    // would return the light unchanged.
    if (vision == Vision::achromatopsia) {
        double luminance = 0;
        for (int channel = 0; channel < 3; ++channel) luminance += LuminanceWeights[channel] * light[channel];
        return {luminance, luminance, luminance};
    }
    const Matrix3* matrix = matrixOf(vision);
    if (matrix == nullptr) return light;
    LinearRgb seen{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) seen[row] += (*matrix)[row][column] * light[column];
    return seen;
}

Rgb seenColor(Vision vision, Rgb color) {
    // Normal vision skips the trip through linear light, so its colours stay exactly as given.
    if (vision == Vision::normal) return color;
    const LinearRgb seen =
        seenLight(vision, {linearFromSrgb(color.red), linearFromSrgb(color.green), linearFromSrgb(color.blue)});
    return {srgbFromLinear(seen[0]), srgbFromLinear(seen[1]), srgbFromLinear(seen[2])};
}

std::array<Rgb, 16> seenPalette(Vision vision) {
    std::array<Rgb, 16> palette{};
    for (std::size_t color = 0; color < palette.size(); ++color) palette[color] = seenColor(vision, VgaPalette[color]);
    return palette;
}
