// Taking over the terminal and giving it back, and telling beforehand
// whether the editor can run on it at all.

#include "screen/terminal/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "driver/process_signals.h"

namespace {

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
    display_.start();
    loadTerminfoKeys();
    curs_set(0);
    shownOnce_ = false;
    return true;
}

void Terminal::close() {
    if (!active_) return;
    active_ = false;
    display_.release();
    curs_set(1);
    endwin();
    delscreen(static_cast<SCREEN*>(curses_));
    curses_ = nullptr;
}
