#include "screen/terminal/terminal_picture.h"

#include "screen/terminal/display.h"
#include "screen/terminal/update_writer.h"

TerminalPicture terminalPicture(const ScreenImage& screen) {
    const TerminalProblem problem = setUpTerminalType();
    if (problem != TerminalProblem::none) return {problem, {}};
    UpdateWriter writer(readTerminalCodes(terminalColorDepth(), seenPalette(screen.vision)));
    tearDownTerminalType();
    // Whatever is printed after the picture starts on the line below it.
    ScreenImage shown = screen;
    shown.cursorVisible = true;
    shown.cursorRow = ScreenRows;
    shown.cursorColumn = 1;
    std::string bytes = writer.update(shown);
    bytes += writer.release();
    bytes += '\n';
    return {TerminalProblem::none, std::move(bytes)};
}
