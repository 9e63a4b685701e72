#pragma once
// The least a terminal writer can send to change one screen into another,
// for the benchmark and the writer's tests: only the cells that differ
// from what the terminal already shows count, where a cleared screen shows
// blanks in the colours it was cleared in (light grey on black); each costs
// the UTF-8 of its glyph, 2 bytes reach each run of them, and 10 set the
// colours wherever a run's differ from the run's before.

#include <string>

#include "screen/cp437.h"
#include "screen/screen_image.h"
#include "system/utf8.h"

inline long strictLowerBound(const ScreenImage& before, const ScreenImage& after) {
    long bytes = 0;
    bool haveColors = false;
    Cell lastColors{};
    for (int row = 1; row <= ScreenRows; ++row) {
        bool inRun = false;
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = after.at(row, column);
            const Cell& was = before.at(row, column);
            if (Cp437Glyphs[cell.glyph] == Cp437Glyphs[was.glyph] && cell.foreground == was.foreground &&
                cell.background == was.background) {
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

// What a terminal shows just after it was cleared.
inline ScreenImage clearedScreen() {
    ScreenImage cleared{};
    for (Cell& cell : cleared.cells) cell = Cell{' ', 7, 0};
    return cleared;
}
