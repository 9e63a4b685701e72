#pragma once
// What the screen probe paints, shared with the test that checks it.
// Rows 1 to 4: bytes 0 to 255, 64 a row, light grey on black (0x0A moves
// instead of painting, so its cell stays blank). Rows 6 to 13: background 0
// to 7; columns 1 to 16: foreground 0 to 15, an "X" each.

#include <string_view>

#include "screen/text_screen.h"

inline void paintProbePattern(TextScreen& screen) {
    screen.showCursor(false);
    screen.clearScreen();
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\n') continue;
        screen.setPosition(1 + byte / 64, 1 + byte % 64);
        const char text = static_cast<char>(byte);
        screen.writeText(std::string_view(&text, 1));
    }
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground) {
            screen.setPosition(6 + background, 1 + foreground);
            screen.setTextColor(foreground);
            screen.setBackColor(background);
            screen.writeText("X");
        }
}
