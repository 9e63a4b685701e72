#include "screen/terminal/terminal_picture.h"

#include <curses.h>
#include <term.h>

#include "screen/terminal/display.h"
#include "screen/terminal/update_writer.h"

TerminalPicture terminalPicture(const ScreenImage& screen) {
    const TerminalProblem problem = setUpTerminalType();
    if (problem != TerminalProblem::none) return {problem, {}};
    const ColorDepth depth = terminalColorDepth();
    // The codes read terminfo as they are used, so the entry stays set up
    // until the bytes are made.
    UpdateWriter writer(readTerminalCodes(depth));
    // Whatever is printed after the picture starts on the line below it.
    ScreenImage shown = screen;
    shown.cursorVisible = true;
    shown.cursorRow = ScreenRows;
    shown.cursorColumn = 1;
    std::string bytes = writer.update(shown);
    bytes += writer.release();
    bytes += '\n';
    tearDownTerminalType();
    return {TerminalProblem::none, std::move(bytes)};
}
