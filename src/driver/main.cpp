// palettemaster: edits the screen colours of the spreadsheet 123 kept in the
// 123.CNF of the current directory. Command-line arguments are ignored.

#include <unistd.h>

#include <string_view>

#include "config/file_system.h"
#include "driver/editor.h"
#include "driver/messages.h"
#include "driver/process_signals.h"
#include "screen/terminal/terminal.h"

namespace {

void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(fd, text.data(), text.size());
        if (put <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

std::string_view problemText(TerminalProblem problem) {
    switch (problem) {
    case TerminalProblem::notATerminal: return NotATerminalError;
    case TerminalProblem::unknownType: return UnknownTerminalError;
    case TerminalProblem::noColors: return NoColorsError;
    case TerminalProblem::none: break;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--version" || std::string_view(argv[1]) == "-V")) {
        writeAll(STDOUT_FILENO, "palettemaster " PALETTEMASTER_VERSION "\n");
        return 0;
    }
    // Nothing is touched, no file and no terminal mode, unless the terminal
    // can show the editor.
    const TerminalProblem problem = Terminal::check();
    if (problem != TerminalProblem::none) {
        writeAll(STDERR_FILENO, problemText(problem));
        return 1;
    }
    Terminal terminal;
    TextScreen screen(terminal);
    Editor editor(screen, systemFileSystem(),
                  [](std::string_view text) { writeAll(STDOUT_FILENO, text); });
    const int status = editor.run();
    // A run ended from outside ends the process by that signal, the
    // terminal already given back, so the parent sees the real cause.
    if (const int signal = editor.endSignal()) dieBySignal(signal);
    return status;
}
