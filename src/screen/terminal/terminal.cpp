#include "screen/terminal/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "screen/terminal/cp437.h"
#include "screen/terminal/key_reader.h"
#include "screen/terminal/signals.h"

namespace {

// After an Esc, how long to wait for the rest of a key's sequence. Well
// below the 50 ms in which a lone Esc must arrive.
constexpr int SequenceWaitMs = 20;

constexpr std::string_view SizeNotice = "Please enlarge the terminal to 80 x 25";

struct TerminfoKey {
    const char* capability;
    SpecialKey key;
    Modifier modifier;
};

// The key capabilities of terminfo; kf13 to kf24 are the shifted function
// keys and kf25 to kf36 the controlled ones on the usual terminals.
constexpr std::array<TerminfoKey, 46> TerminfoKeys{{
    {"kcuu1", SpecialKey::up, Modifier::none},     {"kcud1", SpecialKey::down, Modifier::none},
    {"kcub1", SpecialKey::left, Modifier::none},   {"kcuf1", SpecialKey::right, Modifier::none},
    {"khome", SpecialKey::home, Modifier::none},   {"kend", SpecialKey::end, Modifier::none},
    {"kpp", SpecialKey::pageUp, Modifier::none},   {"knp", SpecialKey::pageDown, Modifier::none},
    {"kich1", SpecialKey::insert, Modifier::none}, {"kdch1", SpecialKey::del, Modifier::none},
    {"kf1", SpecialKey::f1, Modifier::none},       {"kf2", SpecialKey::f2, Modifier::none},
    {"kf3", SpecialKey::f3, Modifier::none},       {"kf4", SpecialKey::f4, Modifier::none},
    {"kf5", SpecialKey::f5, Modifier::none},       {"kf6", SpecialKey::f6, Modifier::none},
    {"kf7", SpecialKey::f7, Modifier::none},       {"kf8", SpecialKey::f8, Modifier::none},
    {"kf9", SpecialKey::f9, Modifier::none},       {"kf10", SpecialKey::f10, Modifier::none},
    {"kf11", SpecialKey::f11, Modifier::none},     {"kf12", SpecialKey::f12, Modifier::none},
    {"kf13", SpecialKey::f1, Modifier::shift},     {"kf14", SpecialKey::f2, Modifier::shift},
    {"kf15", SpecialKey::f3, Modifier::shift},     {"kf16", SpecialKey::f4, Modifier::shift},
    {"kf17", SpecialKey::f5, Modifier::shift},     {"kf18", SpecialKey::f6, Modifier::shift},
    {"kf19", SpecialKey::f7, Modifier::shift},     {"kf20", SpecialKey::f8, Modifier::shift},
    {"kf21", SpecialKey::f9, Modifier::shift},     {"kf22", SpecialKey::f10, Modifier::shift},
    {"kf23", SpecialKey::f11, Modifier::shift},    {"kf24", SpecialKey::f12, Modifier::shift},
    {"kf25", SpecialKey::f1, Modifier::control},   {"kf26", SpecialKey::f2, Modifier::control},
    {"kf27", SpecialKey::f3, Modifier::control},   {"kf28", SpecialKey::f4, Modifier::control},
    {"kf29", SpecialKey::f5, Modifier::control},   {"kf30", SpecialKey::f6, Modifier::control},
    {"kf31", SpecialKey::f7, Modifier::control},   {"kf32", SpecialKey::f8, Modifier::control},
    {"kf33", SpecialKey::f9, Modifier::control},   {"kf34", SpecialKey::f10, Modifier::control},
    {"kf35", SpecialKey::f11, Modifier::control},  {"kf36", SpecialKey::f12, Modifier::control},
}};

// The terminal shows UTF-8; a process started without a locale still needs
// the wide-character output, so it falls back to the C locale in UTF-8.
void useUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool hasString(const char* capability) {
    const char* value = tigetstr(const_cast<char*>(capability));
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

TerminalProblem Terminal::check() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return TerminalProblem::notATerminal;
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') return TerminalProblem::unknownType;
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != OK) return TerminalProblem::unknownType;
    const bool addressable = hasString("cup");
    const int colors = tigetnum(const_cast<char*>("colors"));
    const int pairs = tigetnum(const_cast<char*>("pairs"));
    const bool colorSettable = hasString("setaf") || hasString("setf");
    del_curterm(cur_term);
    cur_term = nullptr;
    if (!addressable) return TerminalProblem::unknownType;
    if (colors < 8 || pairs < 64 || !colorSettable) return TerminalProblem::noColors;
    return TerminalProblem::none;
}

Terminal::~Terminal() { close(); }

bool Terminal::open() {
    if (active_) return true;
    useUtf8Locale();
    // Our own handlers go in first, so curses leaves the signals to us.
    installSignalHandlers();
    curses_ = newterm(nullptr, stdout, stdin);
    if (curses_ == nullptr) return false;
    active_ = true;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    start_color();
    depth_ = COLORS >= 256 && COLOR_PAIRS >= 128 ? ColorDepth::twoHundredFiftySix
             : COLORS >= 16 && COLOR_PAIRS >= 128 ? ColorDepth::sixteen
                                                  : ColorDepth::eight;
    definePairs();
    loadTerminfoKeys();
    curs_set(0);
    forceRepaint_ = true;
    return true;
}

void Terminal::close() {
    if (!active_) return;
    active_ = false;
    curs_set(1);
    endwin();
    delscreen(static_cast<SCREEN*>(curses_));
    curses_ = nullptr;
}

void Terminal::definePairs() {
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
            init_pair(pair, color.foreground, color.background);
        }
}

short Terminal::pairFor(const Cell& cell) const {
    const int foregrounds = depth_ == ColorDepth::eight ? 8 : 16;
    const int foreground = depth_ == ColorDepth::eight ? cell.foreground & 7 : cell.foreground;
    const int combination = cell.background * foregrounds + foreground;
    constexpr int Usual = 7;  // light grey on black, held by pair 0
    if (combination == Usual) return 0;
    return static_cast<short>(combination < Usual ? combination + 1 : combination);
}

void Terminal::loadTerminfoKeys() {
    for (const TerminfoKey& key : TerminfoKeys) {
        const char* sequence = tigetstr(const_cast<char*>(key.capability));
        if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) continue;
        decoder_.addSequence(sequence, scanCode(key.key, key.modifier));
    }
}

bool Terminal::bigEnough() const { return LINES >= ScreenRows && COLS >= ScreenColumns; }

void Terminal::present(const ScreenImage& screen) {
    lastScreen_ = &screen;
    if (!bigEnough()) {
        presentSizeNotice();
        return;
    }
    presentCells(screen);
}

void Terminal::presentCells(const ScreenImage& screen) {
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

void Terminal::presentSizeNotice() {
    bkgdset(' ' | COLOR_PAIR(0));
    erase();
    attrset(A_NORMAL);
    mvaddnstr(0, 0, SizeNotice.data(), std::min<int>(COLS, static_cast<int>(SizeNotice.size())));
    curs_set(0);
    refresh();
    forceRepaint_ = true;  // the whole screen comes back when it fits again
}

void Terminal::repaintAll() {
    forceRepaint_ = true;
    if (lastScreen_ != nullptr) present(*lastScreen_);
}

void Terminal::handleSignal() {
    switch (takePendingSignal()) {
    case PendingSignal::interruptRequest:
        close();
        std::_Exit(130);
    case PendingSignal::terminateRequest:
        close();
        dieBySignal(SIGTERM);
    case PendingSignal::hangupRequest:
        close();
        dieBySignal(SIGHUP);
    case PendingSignal::suspendRequest:
        endwin();
        suspendProcess();
        repaintAll();
        break;
    case PendingSignal::resumeRequest:
        repaintAll();
        break;
    case PendingSignal::resizeRequest: {
        winsize size{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            resizeterm(size.ws_row, size.ws_col);
        repaintAll();
        break;
    }
    case PendingSignal::none:
        break;
    }
}

void Terminal::readMoreBytes(int timeoutMs) {
    for (;;) {
        switch (waitForInput(STDIN_FILENO, timeoutMs)) {
        case InputWait::ready: {
            std::array<char, 256> buffer{};
            const ssize_t got = readAvailable(STDIN_FILENO, buffer.data(), buffer.size());
            if (got <= 0) break;  // the terminal is gone
            pendingBytes_.append(buffer.data(), static_cast<std::size_t>(got));
            return;
        }
        case InputWait::timedOut:
            return;
        case InputWait::interrupted:
            handleSignal();
            continue;
        case InputWait::closed:
            break;
        }
        // No terminal left to read from or to give back: end as a hang-up.
        close();
        dieBySignal(SIGHUP);
    }
}

bool Terminal::takeDecodedKey(bool complete) {
    while (!pendingBytes_.empty()) {
        const DecodedKey key = decoder_.decode(pendingBytes_, complete);
        if (key.consumed == 0) return false;
        pendingBytes_.erase(0, key.consumed);
        for (int i = 0; i < key.count; ++i) pendingValues_.push_back(key.values[i]);
        if (key.count > 0) return true;
    }
    return false;
}

int Terminal::nextKey(const ScreenImage& screen) {
    if (pendingValues_.empty()) {
        present(screen);
        while (!takeDecodedKey(false)) {
            if (pendingBytes_.empty()) {
                readMoreBytes(-1);
                continue;
            }
            // The start of a sequence: give the rest a moment to arrive.
            const std::size_t before = pendingBytes_.size();
            readMoreBytes(SequenceWaitMs);
            if (pendingBytes_.size() == before && takeDecodedKey(true)) break;
        }
    }
    const int value = pendingValues_.front();
    pendingValues_.pop_front();
    return value;
}
