// palettemaster: edits the screen colours of the spreadsheet 123 kept in its
// configuration file, or exports and imports them as a colour scheme.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/folder_store.h"
#include "config/builtin_schemes.h"
#include "driver/command_line.h"
#include "driver/config_location.h"
#include "driver/image_target.h"
#include "driver/editor.h"
#include "driver/help_text.h"
#include "driver/messages.h"
#include "driver/scheme_catalog.h"
#include "driver/scheme_commands.h"
#include "driver/scheme_source.h"
#include "driver/user_schemes.h"
#include "screen/html_picture.h"
#include "screen/terminal/terminal.h"
#include "screen/terminal/terminal_check.h"
#include "screen/terminal/terminal_picture.h"
#include "system/file_system.h"
#include "system/process_signals.h"
#include "system/write_all.h"

namespace {

constexpr int UsageStatus = 2;

// The error number of the first write to standard output that failed, or 0.
int outputFailure = 0;

void printOut(std::string_view text) {
    if (outputFailure == 0 && !writeAll(STDOUT_FILENO, text)) outputFailure = errno != 0 ? errno : EIO;
}
void printError(std::string_view text) { writeAll(STDERR_FILENO, text); }

// What was written to standard output must have arrived: a full disk is an
// error with its message; a reader that went away (a closed pipe, as after
// `| head -1`) ends the run quietly, as it does other tools.
int finished(int status) {
    if (outputFailure == 0) return status;
    if (outputFailure != EPIPE) printError(outputWriteError(outputFailure));
    return 1;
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

int runEditor(ConfigStore& store, const ConfigTarget& target) {
    // Nothing is touched, no file and no terminal mode, unless the terminal
    // can show the editor.
    const TerminalProblem problem = checkTerminal();
    if (problem != TerminalProblem::none) {
        printError(problemText(problem));
        return 1;
    }
    Terminal terminal(sizeNoticeLines);
    TextScreen screen(terminal);
    Editor editor(screen, store, printOut, printError, target);
    editor.setSchemes(allSchemes(readUserSchemes(systemFileSystem(), userSchemesFolder())));
    const int status = editor.run();
    // A run ended from outside ends the process by that signal, the
    // terminal already given back, so the parent sees the real cause.
    if (const int signal = editor.endSignal()) dieBySignal(signal);
    return status;
}

// The editor's first screen painted in the scheme and as seen with
// `vision`, on standard output, which need not be a terminal: as the
// terminal type in TERM shows it, or as an HTML page.
int showScheme(ConfigStore& store, const ConfigTarget& target, const std::optional<SchemeSource>& scheme,
               Vision vision, bool html) {
    const std::optional<SchemeScreen> screen = schemeScreen(store, target, scheme, printError, vision);
    if (!screen) return 1;
    if (html) {
        printOut(htmlPicture(screen->image, screen->title, seenPalette(screen->image.vision)));
        return 0;
    }
    const TerminalPicture picture = terminalPicture(screen->image);
    if (picture.problem != TerminalProblem::none) {
        printError(problemText(picture.problem));
        return 1;
    }
    printOut(picture.bytes);
    return 0;
}

// The mode the command line asks for, on the configuration `target` in `store`.
int runMode(const CommandLine& line, const std::optional<SchemeSource>& scheme, ConfigStore& store,
            const ConfigTarget& target) {
    switch (line.action) {
    case Action::exportScheme: return finished(exportColors(store, target, printOut, printError));
    case Action::importScheme:
        if (line.dryRun) return finished(dryRunColors(store, target, *scheme, printOut, printError));
        return finished(importColors(store, target, *scheme, printOut, printError));
    case Action::showScheme:
        return finished(showScheme(store, target, scheme, line.vision.value_or(Vision::normal), line.html));
    default: return finished(runEditor(store, target));
    }
}

// A --show operand beside --image is a scheme when it names a built-in one
// or a scheme file here.
bool namesSchemeBesideImage(const std::string& name) {
    if (findBuiltinScheme(name) != nullptr) return true;
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && namesScheme(systemFileSystem(), name);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);  // a file-size limit is then a write error like a full disk
    CommandLine line = parseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (line.action) {
    case Action::help: printOut(helpText()); return finished(0);
    case Action::version: printOut(VersionLine); return finished(0);
    case Action::usageError: printError(usageErrorText(line.problem, line.argument, line.modeOption)); return UsageStatus;
    case Action::listSchemes: return finished(listSchemes(readUserSchemes(systemFileSystem(), userSchemesFolder()), printOut));
    case Action::edit:
    case Action::exportScheme:
    case Action::importScheme:
    case Action::showScheme: break;
    }

    // --show with one operand: a scheme, or the configuration to show.
    // With --image a name the host has nothing under is a path in the image.
    if (line.targetMayBeScheme &&
        (line.image ? namesSchemeBesideImage(*line.target) : namesScheme(systemFileSystem(), *line.target))) {
        line.scheme = std::move(line.target);
        line.target.reset();
    }
    // In a disk image the operand's name is checked once the image is read.
    if (line.target && !line.image && !line.force && !namesConfiguration(systemFileSystem(), *line.target)) {
        const bool onlyRead = line.action == Action::exportScheme || line.action == Action::showScheme;
        printError(notConfigNameError(*line.target, onlyRead));
        return UsageStatus;
    }
    // The scheme is read and checked in full before any configuration is
    // looked at.
    std::optional<SchemeSource> scheme;
    if ((line.action == Action::importScheme || line.scheme) &&
        !(scheme = readSchemeSource(systemFileSystem(), line.scheme, line.settings, printError)))
        return 1;

    if (line.image) {
        ImageTarget image =
            findImageTarget(systemFileSystem(), *line.image, line.target, line.partition, line.force);
        if (!image.ready) {
            printError(image.exitText);
            return image.usage ? UsageStatus : 1;
        }
        return runMode(line, scheme, *image.store, image.target);
    }
    if (line.target && namesMissingFolder(systemFileSystem(), *line.target, line.force)) {
        printError(noFolderError(*line.target));
        return 1;
    }
    const ConfigLocation location = locateConfig(systemFileSystem(), line.target);
    if (!location.ambiguousNames.empty()) {
        printError(ambiguousConfigError(location.ambiguousNames));
        return UsageStatus;
    }
    if (!location.target) {
        printError(startOpenError(location.failedName, location.failureReason));
        return 1;
    }
    FolderStore store(systemFileSystem(), location.target->shownFolder);
    return runMode(line, scheme, store, *location.target);
}
