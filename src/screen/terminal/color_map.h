#pragma once
// How the 16 VGA text colours become terminal colours at each depth.
// 256 colours: the nearest entries of the fixed 6x6x6 cube and grey ramp
// (16 to 255), never the 16 themable system entries. 16 colours: the ANSI
// entries, whose order differs from VGA's (VGA 1 is blue, ANSI 1 is red).
// 8 colours: the ANSI entry of the dark half, bold for the bright half.
// Direct colour (terminfo "RGB"): the VGA colours exactly, as 0xRRGGBB.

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

constexpr int nearestXtermColor(Rgb wanted) {
    int best = 16;
    long bestDistance = -1;
    for (int index = 16; index < 256; ++index) {
        const Rgb candidate = xtermColor(index);
        const long dr = candidate.red - wanted.red;
        const long dg = candidate.green - wanted.green;
        const long db = candidate.blue - wanted.blue;
        const long distance = dr * dr + dg * dg + db * db;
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

struct TerminalColor {
    int foreground;
    int background;
    bool bold;
    friend bool operator==(const TerminalColor&, const TerminalColor&) = default;
};

enum class ColorDepth { eight, sixteen, twoHundredFiftySix, direct };

constexpr TerminalColor terminalColor(ColorDepth depth, int foreground, int background) {
    switch (depth) {
    case ColorDepth::direct:
        return {directColor(VgaPalette[foreground]), directColor(VgaPalette[background]), false};
    case ColorDepth::twoHundredFiftySix:
        return {Vga256Colors[foreground], Vga256Colors[background], false};
    case ColorDepth::sixteen:
        return {VgaToAnsiIndex[foreground], VgaToAnsiIndex[background], false};
    case ColorDepth::eight:
        break;
    }
    return {VgaToAnsiIndex[foreground & 7], VgaToAnsiIndex[background & 7], foreground >= 8};
}
