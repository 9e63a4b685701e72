#pragma once
// The VGA colours as people with a colour vision deficiency see them. The
// three dichromacies follow the physiologically based model of Machado,
// Oliveira and Fernandes (2009) at full severity: a 3 x 3 matrix applied to
// the colour as linear light, the result clamped to what a screen can show.
// Achromatopsia sees the relative luminance alone, as a grey.

#include <array>
#include <optional>
#include <string_view>

#include "screen/vga_palette.h"

enum class Vision { normal, protanopia, deuteranopia, tritanopia, achromatopsia };

struct VisionKind {
    Vision vision;
    std::string_view name;       // as the command line takes it: "deuteranopia"
    std::string_view shortName;  // where room is short: "deutan"
};

// In the order they are stepped through, normal vision first.
constexpr std::array<VisionKind, 5> VisionKinds{{
    {Vision::normal, "normal", "normal"},
    {Vision::protanopia, "protanopia", "protan"},
    {Vision::deuteranopia, "deuteranopia", "deutan"},
    {Vision::tritanopia, "tritanopia", "tritan"},
    {Vision::achromatopsia, "achromatopsia", "achromat"},
}};

// The three that lack one kind of cone, whose contrast the readout weighs.
constexpr std::array<Vision, 3> Dichromacies{Vision::protanopia, Vision::deuteranopia, Vision::tritanopia};

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The model's matrices at severity 1.0, rows giving red, green and blue of
// the linear colour seen.
constexpr Matrix3 ProtanopiaMatrix{{
    {0.152286, 1.052583, -0.204868},
    {0.114503, 0.786281, 0.099216},
    {-0.003882, -0.048116, 1.051998},
}};
constexpr Matrix3 DeuteranopiaMatrix{{
    {0.367322, 0.860646, -0.227968},
    {0.280085, 0.672501, 0.047413},
    {-0.011820, 0.042940, 0.968881},
}};
constexpr Matrix3 TritanopiaMatrix{{
    {1.255528, -0.076749, -0.178779},
    {-0.078411, 0.930809, 0.147602},
    {0.004733, 0.691367, 0.303900},
}};

// The kind of that name ("tritanopia"), if there is one.
std::optional<Vision> visionNamed(std::string_view name);
const VisionKind& visionKind(Vision vision);
// The kind after `vision` in the order of VisionKinds, normal after the last.
Vision nextVision(Vision vision);

using LinearRgb = std::array<double, 3>;

// Linear light `light` as seen with `vision`, unclamped.
LinearRgb seenLight(Vision vision, const LinearRgb& light);
// `color` as seen with `vision`, to the nearest 8-bit channel.
Rgb seenColor(Vision vision, Rgb color);
// The 16 VGA colours as seen with `vision`.
std::array<Rgb, 16> seenPalette(Vision vision);
