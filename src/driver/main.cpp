// palettemaster: edits the screen colours of the spreadsheet 123 kept in its
// configuration file, or exports and imports them as a colour scheme.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/file_system.h"
#include "system/interrupted_call.h"
#include "driver/command_line.h"
#include "driver/config_location.h"
#include "driver/editor.h"
#include "driver/help_text.h"
#include "driver/messages.h"
#include "system/process_signals.h"
#include "system/read_all.h"
#include "system/write_all.h"
#include "driver/scheme_commands.h"
#include "screen/terminal/terminal.h"
#include "screen/terminal/terminal_check.h"

namespace {

constexpr int UsageStatus = 2;

void printOut(std::string_view text) { writeAll(STDOUT_FILENO, text); }
void printError(std::string_view text) { writeAll(STDERR_FILENO, text); }

std::string_view problemText(TerminalProblem problem) {
    switch (problem) {
    case TerminalProblem::notATerminal: return NotATerminalError;
    case TerminalProblem::unknownType: return UnknownTerminalError;
    case TerminalProblem::noColors: return NoColorsError;
    case TerminalProblem::none: break;
    }
    return {};
}

// The whole scheme file, or nothing when it cannot be read or is too large.
// It is opened and read as any reader does, waiting for a FIFO's writer to
// come and for a pipe's writer to finish.
std::optional<std::string> readWholeFile(const std::string& name) {
    const int fd = retryOnInterrupt([&] { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text = readAll(fd, LargestScheme);
    ::close(fd);
    return text;
}

// Reads and checks the whole scheme before any configuration is looked at.
std::optional<SchemeAttributes> readScheme(const std::string& name) {
    const std::optional<std::string> text = readWholeFile(name);
    if (!text) {
        printError(schemeReadError(name));
        return std::nullopt;
    }
    const SchemeParse parse = parseScheme(*text);
    if (parse.problem != SchemeProblem::none) {
        printError(schemeLineError(name, parse.line, parse.problem));
        return std::nullopt;
    }
    return parse.attributes;
}

int runEditor(const ConfigTarget& target) {
    // Nothing is touched, no file and no terminal mode, unless the terminal
    // can show the editor.
    const TerminalProblem problem = checkTerminal();
    if (problem != TerminalProblem::none) {
        printError(problemText(problem));
        return 1;
    }
    Terminal terminal(sizeNoticeLines);
    TextScreen screen(terminal);
    Editor editor(screen, systemFileSystem(), printOut, printError, target);
    const int status = editor.run();
    // A run ended from outside ends the process by that signal, the
    // terminal already given back, so the parent sees the real cause.
    if (const int signal = editor.endSignal()) dieBySignal(signal);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit is then a write error like a full disk
    const CommandLine line = parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (line.action) {
    case Action::help: printOut(helpText()); return 0;
    case Action::version: printOut(VersionLine); return 0;
    case Action::usageError: printError(UsageLine); return UsageStatus;
    case Action::edit:
    case Action::exportScheme:
    case Action::importScheme: break;
    }

    std::optional<SchemeAttributes> scheme;
    if (line.action == Action::importScheme && !(scheme = readScheme(line.schemeFile))) return 1;

    const ConfigLocation location = enterConfigLocation(line.target);
    if (!location.ambiguousNames.empty()) {
        printError(ambiguousConfigError(location.ambiguousNames));
        return UsageStatus;
    }
    if (!location.target) {
        printError(startOpenError(location.failedName, location.failureReason));
        return 1;
    }
    switch (line.action) {
    case Action::exportScheme: return exportColors(systemFileSystem(), *location.target, printOut, printError);
    case Action::importScheme:
        return importColors(systemFileSystem(), *location.target, *scheme, printOut, printError);
    default: return runEditor(*location.target);
    }
}
