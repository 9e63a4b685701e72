// Taking over the terminal and giving it back, its modes, the crash
// restore, and the signals met while input is awaited.

#include "screen/terminal/terminal.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <string>
#include <utility>

#include "screen/terminal/terminal_read.h"
#include "screen/terminal/terminfo_string.h"
#include "system/process_signals.h"
#include "system/write_all.h"

namespace {

// The locale the environment names: its character set is the one the
// screen is drawn in.
void useEnvironmentLocale() { std::setlocale(LC_ALL, ""); }

// xterm's button reporting, with coordinates in the SGR form where the
// terminal knows it (terminals that do not send the older form instead).
constexpr std::string_view MouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view MouseOff = "\x1b[?1006l\x1b[?1000l";

// What a crash writes to give the terminal back: made while the terminal is
// set up, since a signal handler may only write and reset the modes.
struct CrashRestore {
    int fd = STDOUT_FILENO;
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
        writeAll(crashRestore.fd, std::string_view(crashRestore.bytes.data(), crashRestore.length));
    }
    if (crashRestore.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &crashRestore.modes);
}

}  // namespace

Terminal::Terminal(SizeNoticeText noticeText) : display_(std::move(noticeText)), input_(STDIN_FILENO) {}

Terminal::~Terminal() { close(); }

bool Terminal::open() {
    if (active_) return true;
    useEnvironmentLocale();
    // The handlers go in before any mode changes, so no signal finds the
    // terminal half taken over without a way back.
    installSignalHandlers();
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        restoreSignalHandlers();
        return false;
    }
    active_ = true;
    haveModes_ = tcgetattr(STDIN_FILENO, &shellModes_) == 0;
    output_.open(STDOUT_FILENO);
    readSize();
    display_.start(output_, rows_, columns_);
    input_.loadTerminfoKeys();
    mouseReporting_ = hasTerminfoString("kmous");
    crashRestore.fd = output_.fd();
    crashRestore.modes = shellModes_;
    crashRestore.haveModes = haveModes_;
    prepareCrashRestore();
    setCrashCleanup(restoreAfterCrash);
    takeOver();
    shownOnce_ = false;
    return true;
}

// Keys come byte by byte as typed, unechoed, Enter as a carriage return;
// the signal keys still give their signals (Ctrl-C, Ctrl-Z), without
// throwing away what was typed before them.
void Terminal::setProgramModes() {
    if (!haveModes_) return;
    termios modes = shellModes_;
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modes.c_lflag |= NOFLSH;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    // At once, not after the output drains: a terminal that takes no
    // output must not hold the modes back.
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

// The alternate screen where there is one, the whole screen to scroll in,
// insert mode off, auto margins as the description says, and the cursor
// keys in their usual mode.
void Terminal::takeOver() {
    setProgramModes();
    std::string bytes = capabilityBytes("smcup");
    if (const char* region = terminfoString("csr")) bytes += paddedBytes(tiparm(region, 0, rows_ - 1));
    bytes += capabilityBytes("rmir");
    if (tigetflag(const_cast<char*>("am")) > 0) bytes += capabilityBytes("smam");
    bytes += capabilityBytes("rmkx");
    send(bytes);
}

// The display has left the attributes normal and the cursor showing; the
// colours go back to the terminal's own and the alternate screen away, the
// cursor at the start of its line (where anything typed ahead before the
// editor started may have been echoed). Without an alternate screen the
// editor's last frame stays on view, and the cursor goes to the top left,
// where that frame leaves it, so what is printed next starts there.
void Terminal::giveBack() {
    std::string bytes = capabilityBytes("op");
    if (hasTerminfoString("smcup")) {
        bytes += capabilityBytes("rmcup");
        bytes += hasTerminfoString("cr") ? capabilityBytes("cr") : std::string("\r");
    } else if (hasTerminfoString("home")) {
        bytes += capabilityBytes("home");
    } else if (const char* address = terminfoString("cup")) {
        bytes += paddedBytes(tiparm(address, 0, 0));
    }
    send(bytes);
    if (haveModes_) tcsetattr(STDIN_FILENO, TCSANOW, &shellModes_);
}

void Terminal::readSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
        return;
    }
    const int describedRows = tigetnum(const_cast<char*>("lines"));
    const int describedColumns = tigetnum(const_cast<char*>("cols"));
    if (describedRows > 0) rows_ = describedRows;
    if (describedColumns > 0) columns_ = describedColumns;
}

void Terminal::prepareCrashRestore() {
    crashRestore.length = 0;
    if (mouseReporting_) crashRestore.append(MouseOff);
    crashRestore.append(capabilityBytes("sgr0"));
    crashRestore.append(capabilityBytes("cnorm"));
    crashRestore.append(capabilityBytes("rmcup"));
}

void Terminal::setMouseReporting(bool on) {
    if (!mouseReporting_) return;
    send(on ? MouseOn : MouseOff);
}

void Terminal::send(std::string_view bytes) { output_.write(bytes); }

void Terminal::endOutputWaits() { output_.stopWaiting(); }

void Terminal::close() {
    if (!active_) return;
    active_ = false;
    setCrashCleanup(nullptr);
    // A frame cut short stays unread by a terminal that takes no output:
    // it goes, so that what gives the terminal back is what it reads next.
    if (output_.cutShort() || endRequested()) {
        endOutputWaits();
        output_.discardUntaken();
    }
    if (shownOnce_) setMouseReporting(false);
    display_.release();
    giveBack();
    output_.close();
    del_curterm(cur_term);
    cur_term = nullptr;
    input_.discardPartial();
    restoreSignalHandlers();
}

void Terminal::present(const ScreenImage& screen) {
    if (!active_) return;
    display_.present(screen);
    if (!shownOnce_) setMouseReporting(true);
    shownOnce_ = true;
}

void Terminal::suspend() {
    if (shownOnce_) setMouseReporting(false);
    display_.release();
    giveBack();
    suspendProcess();
    // The size may have changed while the editor was stopped.
    readSize();
    display_.resize(rows_, columns_);
    takeOver();
    if (!shownOnce_) return;
    display_.repaint();
    setMouseReporting(true);
}

void Terminal::resize() {
    readSize();
    display_.resize(rows_, columns_);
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

// Signals recorded while a frame waited for the terminal are acted on
// before the wait for keys, which they no longer cut short.
bool Terminal::showsBrightAsBold() const { return active_ && terminalColorDepth() == ColorDepth::eight; }

InputEvent Terminal::nextEvent(int timeoutMs) {
    const WaitLimit limit(timeoutMs);
    for (;;) {
        InputEvent event;
        if (actOnSignals(event)) {
            endOutputWaits();
            return event;
        }
        switch (input_.next(event, limit.remainingMs())) {
        case InputRead::event:
            event.screenShown = display_.fits();
            return event;
        case InputRead::timedOut: return InputEvent::timeOut();
        case InputRead::interrupted: break;
        case InputRead::closed:
            // No terminal left to read from: the run ends as by a hang-up,
            // unless the hang-up signal is ignored; then it is not raised.
            endOutputWaits();
            return signalIgnored(SIGHUP) ? InputEvent::terminalGone() : InputEvent::endBy(SIGHUP);
        }
    }
}
