#include "driver/command_line.h"

namespace {

bool isOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

// Sets the run's mode once; a second mode is a usage error.
bool setMode(CommandLine& line, Action mode) {
    if (line.action != Action::edit) return false;
    line.action = mode;
    return true;
}

CommandLine usageError() { return CommandLine{Action::usageError, {}, {}}; }

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine line;
    std::vector<std::string_view> operands;
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (optionsEnded || !isOption(argument)) {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            return CommandLine{Action::help, {}, {}};
        } else if (argument == "-V" || argument == "--version") {
            return CommandLine{Action::version, {}, {}};
        } else if (argument == "--export" || argument == "--list") {
            if (!setMode(line, Action::exportScheme)) return usageError();
        } else if (argument == "--import" || argument.starts_with("--import=")) {
            if (!setMode(line, Action::importScheme)) return usageError();
            if (argument == "--import") {
                if (++index == arguments.size()) return usageError();
                line.schemeFile = arguments[index];
            } else {
                line.schemeFile = argument.substr(std::string_view("--import=").size());
            }
            if (line.schemeFile.empty()) return usageError();
        } else {
            return usageError();
        }
    }
    if (operands.size() > 1) return usageError();
    if (!operands.empty()) line.target = std::string(operands.front());
    return line;
}
