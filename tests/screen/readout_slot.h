#pragma once
// For the readouts' drawing tests: a screen model cleared in red on green,
// colours no readout uses, and a check that a readout wrote its slot and
// left every other cell as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "screen/text_screen.h"
#include "support/scripted_device.h"

struct ClearedInRedOnGreen {
    ScriptedDevice device;
    TextScreen screen{device};
    ClearedInRedOnGreen() {
        screen.setTextColor(4);
        screen.setBackColor(2);
        screen.clearScreen();
    }
};

// Expects `text`, padded with blanks, in the `width` cells of `row` from
// `column`, each on black in the text colour `textColorAt` gives for its
// offset in the slot; every other cell blank in red on green.
inline void expectOnlySlotWritten(const ScreenImage& image, int row, int column, int width, const std::string& text,
                                  const std::function<std::uint8_t(std::size_t offset)>& textColorAt) {
    for (int r = 1; r <= ScreenRows; ++r)
        for (int c = 1; c <= ScreenColumns; ++c) {
            const Cell& cell = image.at(r, c);
            const bool inside = r == row && c >= column && c < column + width;
            if (!inside) {
                EXPECT_EQ(cell, (Cell{' ', 4, 2})) << r << "," << c;
                continue;
            }
            const std::size_t offset = static_cast<std::size_t>(c - column);
            const char glyph = offset < text.size() ? text[offset] : ' ';
            EXPECT_EQ(cell, (Cell{static_cast<std::uint8_t>(glyph), textColorAt(offset), 0})) << c;
        }
}
