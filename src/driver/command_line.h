#pragma once
// What the command line asks for: palettemaster [OPTION] [FOLDER | FILE].
// Options come before or after the operand, "--" ends them, and a help or
// version option takes effect where it stands, as in the usual Unix tools.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Action {
    edit,           // the editor on the configuration
    help,           // the usage text on standard output
    version,        // "palettemaster <version>"
    exportScheme,   // the colour scheme on standard output (also --list)
    importScheme,   // a scheme file applied to the configuration
    usageError,     // an unknown option or too many operands
};

struct CommandLine {
    Action action = Action::edit;
    std::string schemeFile;             // for importScheme
    std::optional<std::string> target;  // the FOLDER or FILE, if given
};

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

constexpr std::string_view UsageLine =
    "usage: palettemaster [-h | -V | --export | --list | --import SCHEME] [FOLDER | FILE]\n";
