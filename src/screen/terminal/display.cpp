#include "screen/terminal/display.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "screen/terminal/cp437.h"

namespace {

constexpr std::string_view SizeNotice = "Please enlarge the terminal to 80 x 25";

}  // namespace

std::vector<std::string> sizeNoticeLines(int terminalRows, int terminalColumns, std::string_view question) {
    std::vector<std::string> notice{std::string(SizeNotice),
                                    "It is " + std::to_string(terminalColumns) + " x " +
                                        std::to_string(terminalRows) + " now.",
                                    ""};
    // While the quit question is asked it stands in place of the hint, so
    // the answer is given to what can be seen.
    if (question.empty())
        notice.emplace_back("Press Esc to leave.");
    else
        notice.emplace_back(question);
    return notice;
}

void Display::start() {
    const bool directColor = tigetflag(const_cast<char*>("RGB")) > 0 && COLORS >= 0x1000000;
    depth_ = directColor && COLOR_PAIRS >= 128          ? ColorDepth::direct
             : COLORS >= 256 && COLOR_PAIRS >= 128 ? ColorDepth::twoHundredFiftySix
             : COLORS >= 16 && COLOR_PAIRS >= 128 ? ColorDepth::sixteen
                                                  : ColorDepth::eight;
    definePairs();
    forceRepaint_ = true;
}

void Display::definePairs() {
    const int foregrounds = depth_ == ColorDepth::eight ? 8 : 16;
    // Pair 0 is light grey on black, set explicitly so that the terminal's
    // own default colours are never used.
    const TerminalColor usual = terminalColor(depth_, 7, 0);
    assume_default_colors(usual.foreground, usual.background);
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < foregrounds; ++foreground) {
            Cell cell{' ', static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background)};
            const short pair = pairFor(cell);
            if (pair == 0) continue;
            const TerminalColor color = terminalColor(depth_, foreground, background);
            init_extended_pair(pair, color.foreground, color.background);
        }
}

short Display::pairFor(const Cell& cell) const {
    const int foregrounds = depth_ == ColorDepth::eight ? 8 : 16;
    const int foreground = depth_ == ColorDepth::eight ? cell.foreground & 7 : cell.foreground;
    const int combination = cell.background * foregrounds + foreground;
    constexpr int Usual = 7;  // light grey on black, held by pair 0
    if (combination == Usual) return 0;
    return static_cast<short>(combination < Usual ? combination + 1 : combination);
}

bool Display::fits() const { return LINES >= ScreenRows && COLS >= ScreenColumns; }

void Display::present(const ScreenImage& screen) {
    wanted_ = screen;
    if (!fits()) {
        presentSizeNotice();
        return;
    }
    presentCells();
}

void Display::presentCells() {
    const ScreenImage& screen = wanted_;
    if (forceRepaint_) clearok(curscr, TRUE);
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = screen.at(row, column);
            Cell& shown = shown_.at(row, column);
            if (!forceRepaint_ && cell == shown) continue;
            shown = cell;
            const wchar_t glyph[2] = {static_cast<wchar_t>(Cp437Glyphs[cell.glyph]), L'\0'};
            const bool bold = terminalColor(depth_, cell.foreground, cell.background).bold;
            cchar_t character;
            setcchar(&character, glyph, bold ? A_BOLD : A_NORMAL, pairFor(cell), nullptr);
            mvadd_wch(row - 1, column - 1, &character);
        }
    forceRepaint_ = false;
    curs_set(screen.cursorVisible ? 1 : 0);
    move(screen.cursorRow - 1, screen.cursorColumn - 1);
    refresh();
}

void Display::setNoticeQuestion(std::string_view question) { noticeQuestion_ = question; }

void Display::presentSizeNotice() {
    bkgdset(' ' | COLOR_PAIR(0));
    erase();
    attrset(A_NORMAL);
    int row = 0;
    for (const std::string& line : sizeNoticeLines(LINES, COLS, noticeQuestion_))
        mvaddnstr(row++, 0, line.data(), std::min<int>(COLS, static_cast<int>(line.size())));
    curs_set(0);
    refresh();
    forceRepaint_ = true;  // the whole screen comes back when it fits again
}

void Display::repaint() {
    forceRepaint_ = true;
    present(wanted_);
}
