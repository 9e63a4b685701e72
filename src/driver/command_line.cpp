#include "driver/command_line.h"

namespace {

bool isOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

// Sets the run's mode; a second, different mode is a usage error. --import
// and --set are one mode and may stand together.
bool setMode(CommandLine& line, Action mode) {
    if (line.action != Action::edit && line.action != mode) return false;
    line.action = mode;
    return true;
}

CommandLine usageError() { return CommandLine{Action::usageError, {}, {}, false, {}, false}; }

// The value of an option given as "--name VALUE" or "--name=VALUE"; nothing
// when it is missing or empty.
std::optional<std::string_view> optionValue(const std::vector<std::string_view>& arguments, std::size_t& index,
                                            std::string_view name) {
    const std::string_view argument = arguments[index];
    std::string_view value;
    if (argument == name) {
        if (++index == arguments.size()) return std::nullopt;
        value = arguments[index];
    } else {
        value = argument.substr(name.size() + 1);
    }
    if (value.empty()) return std::nullopt;
    return value;
}

bool isOptionWithValue(std::string_view argument, std::string_view name) {
    return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                                argument[name.size()] == '=');
}

// The operands: the FOLDER or FILE; for --show a SCHEME may come first.
bool placeOperands(CommandLine& line, const std::vector<std::string_view>& operands) {
    if (line.action == Action::listSchemes) return operands.empty();
    if (line.action == Action::showScheme && operands.size() == 2) {
        line.scheme = std::string(operands[0]);
        line.target = std::string(operands[1]);
        return true;
    }
    if (operands.size() > 1) return false;
    if (!operands.empty()) line.target = std::string(operands.front());
    line.targetMayBeScheme = line.action == Action::showScheme && line.target.has_value();
    return true;
}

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
            return CommandLine{Action::help, {}, {}, false, {}, false};
        } else if (argument == "-V" || argument == "--version") {
            return CommandLine{Action::version, {}, {}, false, {}, false};
        } else if (argument == "--export") {
            if (!setMode(line, Action::exportScheme)) return usageError();
        } else if (argument == "--list") {
            if (!setMode(line, Action::listSchemes)) return usageError();
        } else if (argument == "--show") {
            if (!setMode(line, Action::showScheme)) return usageError();
        } else if (argument == "--dry-run") {
            line.dryRun = true;
        } else if (isOptionWithValue(argument, "--import")) {
            const std::optional<std::string_view> scheme = optionValue(arguments, index, "--import");
            if (!scheme || line.scheme || !setMode(line, Action::importScheme)) return usageError();
            line.scheme = std::string(*scheme);
        } else if (isOptionWithValue(argument, "--set")) {
            const std::optional<std::string_view> setting = optionValue(arguments, index, "--set");
            if (!setting || !setMode(line, Action::importScheme)) return usageError();
            line.settings.emplace_back(*setting);
        } else {
            return usageError();
        }
    }
    if (line.dryRun && line.action != Action::importScheme) return usageError();
    if (!placeOperands(line, operands)) return usageError();
    return line;
}
