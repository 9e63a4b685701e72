#pragma once
// A picture of a screen for the terminal type in TERM, made without a
// terminal: the bytes that paint it from the top left with the same
// control strings and glyphs the editor's display uses, for standard output
// that may be a file or a pipe.

#include <string>

#include "screen/screen_image.h"
#include "screen/terminal/terminal_check.h"

struct TerminalPicture {
    TerminalProblem problem = TerminalProblem::none;  // unknownType or noColors: no bytes
    std::string bytes;
};

// The bytes paint every cell of `screen` in its colours as seen with the
// screen's kind of vision, then leave the attributes normal and the cursor
// showing at the start of the line below the picture.
TerminalPicture terminalPicture(const ScreenImage& screen);
