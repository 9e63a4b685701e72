#include "screen/terminal/terminal_picture.h"

#include "screen/terminal/color_state.h"
#include "screen/terminal/display.h"

namespace {

// Each row in its colours, then the colours back to normal and the line's
// end, so that the row stands whole wherever the line starts and whatever
// the window's width, and what comes after it is in the normal colours.
std::string pictureLines(const TerminalCodes& codes, const ScreenImage& screen) {
    ColorState colors(codes);
    std::string bytes;
    for (int row = 1; row <= ScreenRows; ++row) {
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = screen.at(row, column);
            const GlyphForm& form = codes.glyphs[cell.glyph];
            colors.set(bytes, colors.colorsOf(cell));
            colors.setAlternate(bytes, form.alternate);
            bytes += form.bytes;
        }
        colors.release(bytes);
        bytes += '\n';
    }
    return bytes;
}

}  // namespace

TerminalPicture terminalPicture(const ScreenImage& screen) {
    const TerminalProblem problem = setUpTerminalType();
    if (problem != TerminalProblem::none) return {problem, {}};
    const TerminalCodes codes = readTerminalCodes(terminalColorDepth(), seenPalette(screen.vision));
    tearDownTerminalType();
    return {TerminalProblem::none, pictureLines(codes, screen)};
}
