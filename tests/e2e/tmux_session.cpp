/*
 * Drives a private tmux server through its command line and turns what it prints into cells that
 * tests can compare. The constructor starts the server on a socket in a new temporary folder, and
 * the other tmux calls go through tmux(), which names that socket. Keys, bytes and sizes go in as
 * tmux commands; the screen comes back through capture(), which hands the text to parseCapture(),
 * where applySgr() tracks the colours. The waiting methods poll capture() until a condition holds,
 * and waitForExit() relies on the marker that the constructor's shell line prints after the
 * command. columns_ must match the pane's width, since short rows are padded to it.
 */
#include "e2e/tmux_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/checked_signal.h"
#include "system/utf8.h"

namespace {

// The pane's shell, named so that neither $SHELL nor the user's login shell
// (nologin, for a build user) decides what runs the command.
constexpr const char* PaneShell = "/bin/sh";

// The programs under test draw in the character set of the locale that the
// environment names: UTF-8 for every test, whatever the machine's own
// settings, unless a test names another for its command.
[[maybe_unused]] const bool utf8Locale = [] {
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    // The value itself is of no use: initialising the constant runs the lambda, which sets the
    // environment that tmux and its pane later inherit.
    return true;
}();

// The attributes in force at one point of the captured text, copied into each cell read there.
// Colours follow CapturedCell, with -1 for the terminal's default.
struct SgrState {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
};

// Applies one SGR sequence's parameters from left to right, so later ones win: "0;1;31" clears
// everything, then sets bold and foreground 1. Codes without a branch change nothing.
void applySgr(SgrState& state, const std::string& parameters) {
    std::vector<int> values;
    std::stringstream stream(parameters);
    std::string item;
    while (std::getline(stream, item, ';')) values.push_back(item.empty() ? 0 : std::stoi(item));
    // A sequence without parameters, ESC [ m, is a reset, the same as 0.
    if (values.empty()) values.push_back(0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        if (v == 0) state = SgrState{};
        else if (v == 1) state.bold = true;
        else if (v == 22) state.bold = false;
        else if (v == 5) state.blink = true;
        else if (v == 25) state.blink = false;
        else if (v >= 30 && v <= 37) state.foreground = v - 30;
        else if (v >= 90 && v <= 97) state.foreground = v - 90 + 8;
        else if (v == 39) state.foreground = -1;
        else if (v >= 40 && v <= 47) state.background = v - 40;
        else if (v >= 100 && v <= 107) state.background = v - 100 + 8;
        else if (v == 49) state.background = -1;
        else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
            (v == 38 ? state.foreground : state.background) = values[i + 2];
            // Steps over the operands, which would otherwise be read as codes of their own: in
            // "38;5;208" the 5 would turn blink on.
            i += 2;
        } else if ((v == 38 || v == 48) && i + 4 < values.size() && values[i + 1] == 2) {
            (v == 38 ? state.foreground : state.background) =
                DirectColorFlag | (values[i + 2] << 16) | (values[i + 3] << 8) | values[i + 4];
            // Red, green and blue are used up as well. For 255, 128, 0 the stored colour is
            // 0x1FF8000: the flag bit above 0xFF8000.
            i += 4;
        }
    }
}

}  // namespace

// Reads until the command closes its output. Its exit status is dropped, so a command that fails
// simply gives whatever it printed, perhaps nothing.
std::string commandOutput(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("popen: " + command);
    std::string output;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    ::pclose(pipe);
    return output;
}

// A single quote can't stand inside single quotes, so each one closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

CapturedScreen parseCapture(const std::string& captured, int columns) {
    CapturedScreen screen;
    // Declared outside the line loop, as is the character set flag, so attributes set in one row
    // hold in the next until changed.
    SgrState state;
    bool alternate = false;
    std::stringstream lines(captured);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<CapturedCell> row;
        for (std::size_t i = 0; i < line.size();) {
            // tmux marks cells of the alternate character set by shifting out and in.
            if (line[i] == '\x0e' || line[i] == '\x0f') {
                alternate = line[i] == '\x0e';
                ++i;
                continue;
            }
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                const std::size_t end = line.find_first_of("ABCDEFGHJKSTfmhlsu", i + 2);
                // A sequence with no final byte in this line ends the row here; the cells already
                // read are kept.
                if (end == std::string::npos) break;
                if (line[end] == 'm') applySgr(state, line.substr(i + 2, end - i - 2));
                i = end + 1;
                continue;
            }
            // A stray byte that starts no UTF-8 sequence makes a cell of its own.
            const std::size_t length =
                std::max<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(line[i])), 1);
            row.push_back({line.substr(i, length), state.foreground, state.background, state.bold, state.blink,
                           false, alternate});
            i += length;
        }
        CapturedCell erased;
        erased.erased = true;
        // Only ever lengthens: a row longer than the given width keeps its extra cells.
        if (static_cast<int>(row.size()) < columns) row.resize(static_cast<std::size_t>(columns), erased);
        screen.rows.push_back(std::move(row));
    }
    return screen;
}

// Rows count from 1, and a row outside the capture gives an empty string instead of an error.
std::string CapturedScreen::text(int row) const {
    std::string text;
    if (row < 1 || row > static_cast<int>(rows.size())) return text;
    for (const CapturedCell& cell : rows[row - 1]) text += cell.glyph;
    return text;
}

bool CapturedScreen::contains(const std::string& needle) const {
    for (int row = 1; row <= static_cast<int>(rows.size()); ++row)
        if (text(row).find(needle) != std::string::npos) return true;
    return false;
}

// The command's status is printed by the shell, which then becomes a long sleep so that the pane
// stays open to be captured. The trap runs a no-op instead of ignoring the signal, because an
// ignored signal would stay ignored in the command, whereas a trapped one returns to its default
// there.
TmuxSession::TmuxSession(const std::string& folder, const std::string& command, int columns, int rows)
    : columns_(columns) {
    char pattern[] = "/tmp/pm-tmux-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
    socket_ = std::string(pattern) + "/socket";
    // The shell outlives a Ctrl-C that reaches the whole process group.
    const std::string wrapped = "trap : INT; " + command + "; printf '<<rc=%d>>' $?; exec sleep 600";
    const std::string config = std::string(pattern) + "/tmux.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // tmux reads it.
    std::ofstream(config) << "set-option -g status off\n"
                             "set-option -g default-terminal tmux-256color\n"
                             "set-option -g default-shell " << PaneShell << "\n"
                             "set-option -g escape-time 0\n";
    // The shell and its arguments as words of their own: tmux runs them as
    // they are, with no shell of its choosing around them.
    tmux("-f " + shellQuote(config) + " new-session -d -x " + std::to_string(columns) + " -y " +
         std::to_string(rows) + " -c " + shellQuote(folder) + " " + PaneShell + " -c " + shellQuote(wrapped));
}

// The files go before the folder, since rmdir removes only an empty one.
TmuxSession::~TmuxSession() {
    tmux("kill-server");
    const std::string folder = socket_.substr(0, socket_.rfind('/'));
    ::unlink(socket_.c_str());
    ::unlink((folder + "/tmux.conf").c_str());
    ::rmdir(folder.c_str());
}

std::string TmuxSession::tmux(const std::string& arguments) const {
    return commandOutput("tmux -S " + shellQuote(socket_) + " " + arguments + " 2>/dev/null");
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
    std::string arguments = "send-keys -t 0";
    for (const std::string& key : keys) arguments += " " + shellQuote(key);
    tmux(arguments);
}

void TmuxSession::sendBytes(const std::string& bytes) {
    std::string arguments = "send-keys -t 0 -H";
    char hex[4];
    // Unsigned, so that bytes from 0x80 up print as two digits and fit the buffer; ESC becomes 1b.
    for (const unsigned char byte : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        arguments += std::string(" ") + hex;
    }
    tmux(arguments);
}

void TmuxSession::resize(int columns, int rows) {
    tmux("resize-window -t 0 -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    // Later captures pad their rows to the new width.
    columns_ = columns;
}

CapturedScreen TmuxSession::capture() const { return parseCapture(tmux("capture-pane -p -e -N -t 0"), columns_); }

std::string TmuxSession::display(const std::string& format) const {
    std::string value = tmux("display-message -p -t 0 " + shellQuote(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

std::string TmuxSession::signalCommand(int signal, const std::string& binary) const {
    const std::string told = display("#{pane_pid}");
    // At most nine digits, so the number fits a pid_t and stol can't overflow.
    const bool number = !told.empty() && told.size() < 10 && told.find_first_not_of("0123456789") == std::string::npos;
    const pid_t shell = number ? static_cast<pid_t>(std::stol(told)) : -1;
    // To kill(), 0 and -1 mean groups of processes, and 1 is init, so none of them may pass as the
    // shell.
    if (shell <= 1) return "the pane has no shell (tmux gave \"" + told + "\" for its pid): nothing was signalled";
    if (!runsBinary(shell, PaneShell))
        return "the pane's process, pid " + told + ", does not run " + PaneShell + ": nothing was signalled";
    const std::vector<pid_t> commands = childrenRunning(shell, binary);
    if (commands.size() != 1)
        return "the pane's shell, pid " + told + ", has " + (commands.empty() ? "no child" : "more than one child") +
               " running " + binary + " (the command has ended, never started or runs another program): " +
               "nothing was signalled";
    return signalChecked(commands.front(), signal, shell, binary);
}

bool TmuxSession::waitFor(const std::function<bool(const CapturedScreen&)>& ready,
                          std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the deadline, so the screen is looked at once even with a zero timeout.
        if (ready(capture())) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool TmuxSession::waitForText(const std::string& needle, std::chrono::milliseconds timeout) const {
    return waitFor([&](const CapturedScreen& screen) { return screen.contains(needle); }, timeout);
}

int TmuxSession::waitForExit(std::chrono::milliseconds timeout) const {
    int status = -1;
    waitFor(
        [&](const CapturedScreen& screen) {
            for (int row = 1; row <= static_cast<int>(screen.rows.size()); ++row) {
                const std::string line = screen.text(row);
                const std::size_t at = line.find("<<rc=");
                if (at == std::string::npos) continue;
                // Skips the five characters of the marker's start; atoi stops at the first
                // non-digit, so "<<rc=130>>" gives 130.
                status = std::atoi(line.c_str() + at + 5);
                return true;
            }
            return false;
        },
        timeout);
    // Still -1 if the time ran out before a marker appeared.
    return status;
}
