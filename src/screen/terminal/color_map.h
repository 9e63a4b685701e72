#pragma once
// How the 16 VGA text colours become terminal colours at each depth.
// 256 colours: the nearest entries of the fixed 6x6x6 cube and grey ramp
// (16 to 255), never the 16 themable system entries. 16 colours: the ANSI
// entries, whose order differs from VGA's (VGA 1 is blue, ANSI 1 is red).
// 8 colours: the ANSI entry of the dark half, bold for the bright half.
// Direct colour (terminfo "RGB"): the VGA colours exactly, as 0xRRGGBB.
// The colours may also be those of another palette, such as the VGA colours
// as seen with a colour vision deficiency: direct colour shows them exactly,
// 256 colours by the nearest fixed entries, and 16 and 8 colours by the
// entries of the VGA colours nearest to them.

#include <array>
#include <cstdint>

#include "screen/vga_palette.h"

constexpr Rgb xtermColor(int index) {
    if (index < 232) {
        constexpr std::array<int, 6> levels{0, 95, 135, 175, 215, 255};
        const int cube = index - 16;
        return {levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]};
    }
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
}

constexpr long colorDistance(Rgb a, Rgb b) {
    const long dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

constexpr int nearestXtermColor(Rgb wanted) {
    int best = 16;
    long bestDistance = -1;
    for (int index = 16; index < 256; ++index) {
        const long distance = colorDistance(xtermColor(index), wanted);
        if (bestDistance < 0 || distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

constexpr std::array<std::int16_t, 16> Vga256Colors = [] {
    std::array<std::int16_t, 16> colors{};
    for (int vga = 0; vga < 16; ++vga)
        colors[vga] = static_cast<std::int16_t>(nearestXtermColor(VgaPalette[vga]));
    return colors;
}();

// The ANSI colour index of each VGA colour: VGA's bit order is blue, green,
// red, ANSI's is red, green, blue.
constexpr std::array<std::int16_t, 16> VgaToAnsiIndex{0, 4, 2, 6, 1, 5, 3, 7,
                                                    8, 12, 10, 14, 9, 13, 11, 15};

// Direct-colour terminals read numbers below 8 as entries of their themable
// palette, so black is given as the darkest grey there is instead of 0.
constexpr int directColor(Rgb color) {
    const int value = (color.red << 16) | (color.green << 8) | color.blue;
    return value < 8 ? 0x010101 : value;
}

// The VGA colour of the first `count` (8 or 16) nearest to `wanted`.
constexpr int nearestVgaColor(Rgb wanted, int count) {
    int best = 0;
    for (int vga = 1; vga < count; ++vga)
        if (colorDistance(VgaPalette[vga], wanted) < colorDistance(VgaPalette[best], wanted)) best = vga;
    return best;
}

using Palette = std::array<Rgb, 16>;

struct TerminalColor {
    int foreground;
    int background;
    bool bold;
    friend bool operator==(const TerminalColor&, const TerminalColor&) = default;
};

enum class ColorDepth { eight, sixteen, twoHundredFiftySix, direct };

// VGA colour `foreground` on VGA colour `background`, painted in the colours
// `palette` gives them.
constexpr TerminalColor terminalColor(ColorDepth depth, int foreground, int background,
                                      const Palette& palette = VgaPalette) {
    const Rgb text = palette[foreground], back = palette[background];
    switch (depth) {
    case ColorDepth::direct:
        return {directColor(text), directColor(back), false};
    case ColorDepth::twoHundredFiftySix:
        return {nearestXtermColor(text), nearestXtermColor(back), false};
    case ColorDepth::sixteen:
        return {VgaToAnsiIndex[nearestVgaColor(text, 16)], VgaToAnsiIndex[nearestVgaColor(back, 16)], false};
    case ColorDepth::eight:
        break;
    }
    // The bright half is the dark half in bold; backgrounds have the dark half only.
    const int shownText = nearestVgaColor(text, 16);
    return {VgaToAnsiIndex[shownText & 7], VgaToAnsiIndex[nearestVgaColor(back, 8)], shownText >= 8};
}
