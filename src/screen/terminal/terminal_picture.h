#pragma once
// A picture of a screen for the terminal type in TERM, made without a
// terminal: the bytes that paint it line by line with the same colour
// strings and glyphs the editor's display uses, and no cursor addressing or
// clearing, so that a file or a pipe of it shows whole and in order through
// cat in any window at least as wide, a pager, or a paste into a message.

#include <string>

#include "screen/screen_image.h"
#include "screen/terminal/terminal_check.h"

struct TerminalPicture {
    TerminalProblem problem = TerminalProblem::none;  // unknownType or noColors: no bytes
    std::string bytes;
};

// The bytes paint every cell of `screen` in its colours as seen with the
// screen's kind of vision, row by row, each row ending with the attributes
// normal and a line end.
TerminalPicture terminalPicture(const ScreenImage& screen);
