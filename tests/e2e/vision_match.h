#pragma once
// Compares a screen shown as seen with a kind of colour vision with the
// same screen shown with normal vision, both read back from a real
// terminal: every cell must hold the same glyph, its VGA colours (told by
// the normal screen's colours) painted through the simulated palette at
// the terminal's colour depth. A blank's text colour does not show, so only
// its background counts; rows in `skippedRows` (a status line that says
// more) are left out.

#include <initializer_list>
#include <sstream>
#include <string>

#include "e2e/tmux_session.h"
#include "screen/color_vision.h"
#include "screen/terminal/color_map.h"

// The VGA colour of the first `count` that a captured colour paints at
// `depth`, or -1.
inline int vgaColorOf(int captured, ColorDepth depth, int count) {
    for (int vga = 0; vga < count; ++vga) {
        const TerminalColor color = terminalColor(depth, vga, vga % 8);
        const int value = depth == ColorDepth::direct ? DirectColorFlag | color.foreground : color.foreground;
        if (value == captured) return vga;
    }
    return -1;
}

inline std::string seenDifferences(const CapturedScreen& normal, const CapturedScreen& seen, ColorDepth depth,
                                   Vision vision, std::initializer_list<int> skippedRows = {}, int limit = 6) {
    const Palette palette = seenPalette(vision);
    std::ostringstream out;
    int found = 0;
    for (int row = 1; row <= 25 && found < limit; ++row) {
        bool skipped = false;
        for (const int skip : skippedRows) skipped = skipped || skip == row;
        if (skipped) continue;
        for (int column = 1; column <= 80 && found < limit; ++column) {
            const CapturedCell& before = normal.at(row, column);
            const CapturedCell& after = seen.at(row, column);
            if (before.erased || after.erased) {
                if (!(before.erased && after.erased)) {
                    out << "(" << row << "," << column << ") erased in one only\n";
                    ++found;
                }
                continue;
            }
            const bool blank = before.glyph == " ";
            const int text = blank ? 0 : vgaColorOf(before.foreground, depth, 16);
            const int back = vgaColorOf(before.background, depth, 8);
            if (text < 0 || back < 0) {
                out << "(" << row << "," << column << ") no VGA colour in the normal screen\n";
                ++found;
                continue;
            }
            TerminalColor expected = terminalColor(depth, text, back, palette);
            if (depth == ColorDepth::direct) {
                expected.foreground |= DirectColorFlag;
                expected.background |= DirectColorFlag;
            }
            const bool same = after.glyph == before.glyph && after.background == expected.background &&
                              (blank || after.foreground == expected.foreground);
            if (same) continue;
            out << "(" << row << "," << column << ") '" << after.glyph << "' " << std::hex << after.foreground << "/"
                << after.background << ", want '" << before.glyph << "' " << expected.foreground << "/"
                << expected.background << std::dec << "\n";
            ++found;
        }
    }
    return out.str();
}
