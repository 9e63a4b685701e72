#pragma once
// Compares what a real terminal shows with the screen model, cell by cell:
// the glyph in its Unicode shape and the colours as the terminal presenter
// maps them at the terminal's colour depth, as seen with the model's kind
// of vision. A blank's foreground cannot be
// seen, so only its background counts. Blanks that a clear or an erase left
// after the last cell written in a row are not reported by tmux, with
// their colours: there the model must hold a blank (the writer's own tests
// check those colours).

#include <sstream>
#include <string>

#include "e2e/tmux_session.h"
#include "screen/cp437.h"
#include "screen/color_vision.h"
#include "screen/screen_image.h"
#include "screen/terminal/color_map.h"
#include "support/utf8.h"

inline std::string screenDifferences(const CapturedScreen& captured, const ScreenImage& model, ColorDepth depth,
                                     int limit = 8) {
    const Palette palette = seenPalette(model.vision);
    std::ostringstream out;
    int found = 0;
    for (int row = 1; row <= ScreenRows && found < limit; ++row)
        for (int column = 1; column <= ScreenColumns && found < limit; ++column) {
            if (row > static_cast<int>(captured.rows.size()) ||
                column > static_cast<int>(captured.rows[row - 1].size())) {
                out << "(" << row << "," << column << ") missing\n";
                ++found;
                continue;
            }
            const Cell& want = model.at(row, column);
            const CapturedCell& got = captured.at(row, column);
            const std::string glyph = utf8(Cp437Glyphs[want.glyph]);
            TerminalColor color = terminalColor(depth, want.foreground, want.background, palette);
            if (depth == ColorDepth::direct) {
                color.foreground |= DirectColorFlag;
                color.background |= DirectColorFlag;
            }
            const bool blank = glyph == " " || glyph == "\u00A0";
            if (got.erased && glyph == " ") continue;
            const bool same = got.glyph == glyph && got.background == color.background &&
                              (blank || (got.foreground == color.foreground && got.bold == color.bold));
            if (same) continue;
            out << "(" << row << "," << column << ") want '" << glyph << "' " << color.foreground << "/"
                << color.background << (color.bold ? " bold" : "") << ", got '" << got.glyph << "' "
                << got.foreground << "/" << got.background << (got.bold ? " bold" : "") << "\n";
            ++found;
        }
    return out.str();
}
