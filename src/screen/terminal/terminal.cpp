// Taking over the terminal and giving it back, telling beforehand whether
// the editor can run on it at all, and the signals met while input is
// awaited.

#include "screen/terminal/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "screen/terminal/terminfo_string.h"
#include "system/process_signals.h"
#include "system/write_all.h"

namespace {

// The terminal shows UTF-8; a process started without a locale still needs
// the wide-character output, so it falls back to the C locale in UTF-8.
void useUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// xterm's button reporting, with coordinates in the SGR form where the
// terminal knows it (terminals that do not send the older form instead).
constexpr std::string_view MouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view MouseOff = "\x1b[?1006l\x1b[?1000l";

void writeRaw(std::string_view bytes) { writeAll(STDOUT_FILENO, bytes); }

// A capability with its padding worked out, as the bytes to send.
std::string expanded(const char* capability) {
    static std::string collected;
    collected.clear();
    if (capability != nullptr)
        tputs(capability, 1, [](int c) {
            collected.push_back(static_cast<char>(c));
            return c;
        });
    return collected;
}

// What a crash writes to give the terminal back: made while the terminal is
// set up, since a signal handler may only write and reset the modes.
struct CrashRestore {
    std::array<char, 256> bytes{};
    std::size_t length = 0;
    termios modes{};
    bool haveModes = false;

    void append(std::string_view text) {
        for (const char c : text)
            if (length < bytes.size()) bytes[length++] = c;
    }
};

CrashRestore crashRestore;

void restoreAfterCrash() {
    if (crashRestore.length > 0) {
        // Nothing more can be done about a failed write here.
        writeAll(STDOUT_FILENO, std::string_view(crashRestore.bytes.data(), crashRestore.length));
    }
    if (crashRestore.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &crashRestore.modes);
}

}  // namespace

TerminalProblem Terminal::check() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return TerminalProblem::notATerminal;
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') return TerminalProblem::unknownType;
    int error = 0;
    if (setupterm(type, STDOUT_FILENO, &error) != OK) return TerminalProblem::unknownType;
    const bool addressable = hasTerminfoString("cup");
    const int colors = tigetnum(const_cast<char*>("colors"));
    const int pairs = tigetnum(const_cast<char*>("pairs"));
    const bool colorSettable = hasTerminfoString("setaf") || hasTerminfoString("setf");
    del_curterm(cur_term);
    cur_term = nullptr;
    if (!addressable) return TerminalProblem::unknownType;
    if (colors < 8 || pairs < 64 || !colorSettable) return TerminalProblem::noColors;
    return TerminalProblem::none;
}

Terminal::Terminal(SizeNoticeText noticeText) : display_(std::move(noticeText)), input_(STDIN_FILENO) {}

Terminal::~Terminal() { close(); }

bool Terminal::open() {
    if (active_) return true;
    useUtf8Locale();
    // Our own handlers go in first, so curses leaves the signals to us.
    installSignalHandlers();
    termios before{};
    const bool haveModes = tcgetattr(STDIN_FILENO, &before) == 0;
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
    input_.loadTerminfoKeys();
    curs_set(0);
    mouseReporting_ = hasTerminfoString("kmous");
    crashRestore.modes = before;
    crashRestore.haveModes = haveModes;
    prepareCrashRestore();
    setCrashCleanup(restoreAfterCrash);
    shownOnce_ = false;
    return true;
}

void Terminal::prepareCrashRestore() {
    crashRestore.length = 0;
    if (mouseReporting_) crashRestore.append(MouseOff);
    crashRestore.append(expanded(terminfoString("sgr0")));
    crashRestore.append(expanded(terminfoString("cnorm")));
    crashRestore.append(expanded(terminfoString("rmcup")));
}

void Terminal::setMouseReporting(bool on) {
    if (!mouseReporting_) return;
    fflush(stdout);
    writeRaw(on ? MouseOn : MouseOff);
}

void Terminal::close() {
    if (!active_) return;
    active_ = false;
    setCrashCleanup(nullptr);
    if (shownOnce_) setMouseReporting(false);
    display_.release();
    curs_set(1);
    endwin();
    // Without an alternate screen the editor's last frame stays on view,
    // and curses leaves the cursor on the bottom row: put it back at the
    // top left, where that frame left it, so what is printed next starts
    // there.
    if (!hasTerminfoString("smcup")) {
        const char* home = terminfoString("home");
        const char* address = terminfoString("cup");
        if (home != nullptr) writeRaw(expanded(home));
        else if (address != nullptr) writeRaw(expanded(tiparm(address, 0, 0)));
    }
    delscreen(static_cast<SCREEN*>(curses_));
    curses_ = nullptr;
    input_.discardPartial();
}

void Terminal::present(const ScreenImage& screen) {
    if (!active_) return;
    display_.present(screen);
    if (!shownOnce_) setMouseReporting(true);
    shownOnce_ = true;
}

void Terminal::suspend() {
    setMouseReporting(false);
    display_.release();
    endwin();
    suspendProcess();
    if (!shownOnce_) return;
    display_.repaint();
    setMouseReporting(true);
}

void Terminal::resize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    if (shownOnce_) display_.repaint();
}

bool Terminal::actOnSignals(InputEvent& end) {
    for (;;) {
        const PendingSignal pending = takePendingSignal();
        switch (pending) {
        case PendingSignal::none: return false;
        case PendingSignal::interruptRequest:
        case PendingSignal::terminateRequest:
        case PendingSignal::quitRequest:
        case PendingSignal::hangupRequest: end = InputEvent::endBy(signalNumber(pending)); return true;
        case PendingSignal::suspendRequest: suspend(); break;
        case PendingSignal::resumeRequest:
            if (shownOnce_) display_.repaint();
            break;
        case PendingSignal::resizeRequest: resize(); break;
        }
    }
}

InputEvent Terminal::nextEvent() {
    for (;;) {
        InputEvent event;
        switch (input_.next(event)) {
        case InputRead::event:
            event.screenShown = display_.fits();
            return event;
        case InputRead::interrupted:
            if (actOnSignals(event)) return event;
            break;
        case InputRead::closed:
            // No terminal left to read from: the run ends as by a hang-up.
            return InputEvent::endBy(SIGHUP);
        }
    }
}
