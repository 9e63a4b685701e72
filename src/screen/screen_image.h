#pragma once
// What the text screen holds: 80 x 25 cells, each a code page 437 byte with
// its text and background colour and whether it blinks, and where the cursor is and whether it
// shows. Rows and columns count from 1.

#include <array>
#include <cstdint>

#include "screen/color_vision.h"

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;

struct Cell {
    std::uint8_t glyph = ' ';
    std::uint8_t foreground = 7;  // 0 to 15
    std::uint8_t background = 0;  // 0 to 7
    bool blink = false;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct ScreenImage {
    std::array<Cell, ScreenRows * ScreenColumns> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = true;
    // The colours are shown as people with this kind of colour vision see
    // them.
    Vision vision = Vision::normal;

    Cell& at(int row, int column) { return cells[(row - 1) * ScreenColumns + (column - 1)]; }
    const Cell& at(int row, int column) const {
        return cells[(row - 1) * ScreenColumns + (column - 1)];
    }
};
