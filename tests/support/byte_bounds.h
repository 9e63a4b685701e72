#pragma once
// The least a terminal writer can send to change one screen into another,
// for the benchmark and the writer's tests. Each cell sent costs the UTF-8
// of its glyph, 2 bytes reach each run of them, and 10 set the colours
// wherever a run's differ from the run's before. The bounds differ only in
// which cells they count as sent.

#include <string>

#include "screen/cp437.h"
#include "screen/screen_image.h"
#include "system/utf8.h"

// The bytes for the cells of `after` that `sent(cell, was)` picks, `was`
// being the cell `before` holds in the same place.
template <typename SentCell>
long boundBytes(const ScreenImage& before, const ScreenImage& after, SentCell sent) {
    long bytes = 0;
    bool haveColors = false;
    Cell lastColors{};
    for (int row = 1; row <= ScreenRows; ++row) {
        bool inRun = false;
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = after.at(row, column);
            if (!sent(cell, before.at(row, column))) {
                inRun = false;
                continue;
            }
            const bool colorsDiffer =
                !haveColors || cell.foreground != lastColors.foreground || cell.background != lastColors.background;
            if (!inRun) bytes += 2;
            if (colorsDiffer) bytes += 10;
            inRun = true;
            haveColors = true;
            lastColors = cell;
            std::string glyph;
            appendUtf8(glyph, Cp437Glyphs[cell.glyph]);
            bytes += static_cast<long>(glyph.size());
        }
    }
    return bytes;
}

// Every cell that differs from the one before in any way.
inline long lowerBound(const ScreenImage& before, const ScreenImage& after) {
    return boundBytes(before, after, [](const Cell& cell, const Cell& was) { return cell != was; });
}

// Every cell of the screen, as for a terminal whose contents are unknown.
inline long wholeScreenBound(const ScreenImage& screen) {
    return boundBytes(screen, screen, [](const Cell&, const Cell&) { return true; });
}

// Only the cells whose glyph or colours differ from what the terminal
// already shows, where a cleared screen shows blanks in the colours it was
// cleared in (light grey on black).
inline long strictLowerBound(const ScreenImage& before, const ScreenImage& after) {
    return boundBytes(before, after, [](const Cell& cell, const Cell& was) {
        return Cp437Glyphs[cell.glyph] != Cp437Glyphs[was.glyph] || cell.foreground != was.foreground ||
               cell.background != was.background;
    });
}

// What a terminal shows just after it was cleared.
inline ScreenImage clearedScreen() {
    ScreenImage cleared{};
    for (Cell& cell : cleared.cells) cell = Cell{' ', 7, 0};
    return cleared;
}
