#include "driver/command_line.h"

#include <algorithm>

namespace {

bool isOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

// Sets the run's mode and remembers the option that first asked for it; a
// second, different mode is a usage error. --import and --set are one mode
// and may stand together.
bool setMode(CommandLine& line, Action mode, std::string_view option) {
    if (line.action != Action::edit && line.action != mode) return false;
    if (line.action == Action::edit) line.modeOption = option;
    line.action = mode;
    return true;
}

CommandLine actionOnly(Action action) {
    CommandLine line;
    line.action = action;
    return line;
}

CommandLine usageError(UsageProblem problem, std::string_view argument) {
    CommandLine line = actionOnly(Action::usageError);
    line.problem = problem;
    line.argument = argument;
    return line;
}

// `option` asks for a mode beside the one an earlier option set.
CommandLine twoModesError(const CommandLine& line, std::string_view option) {
    CommandLine error = usageError(UsageProblem::twoModes, option);
    error.modeOption = line.modeOption;
    return error;
}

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
// Gives how many were placed: fewer than all means one too many.
std::size_t placeOperands(CommandLine& line, const std::vector<std::string_view>& operands) {
    if (line.action == Action::listSchemes) return 0;
    if (line.action == Action::showScheme && operands.size() >= 2) {
        line.scheme = std::string(operands[0]);
        line.target = std::string(operands[1]);
        return 2;
    }
    if (!operands.empty()) line.target = std::string(operands.front());
    line.targetMayBeScheme = line.action == Action::showScheme && line.target.has_value();
    return std::min<std::size_t>(operands.size(), 1);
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
            return actionOnly(Action::help);
        } else if (argument == "-V" || argument == "--version") {
            return actionOnly(Action::version);
        } else if (argument == "--force") {
            line.force = true;
        } else if (argument == "--export") {
            if (!setMode(line, Action::exportScheme, argument)) return twoModesError(line, argument);
        } else if (argument == "--list") {
            if (!setMode(line, Action::listSchemes, argument)) return twoModesError(line, argument);
        } else if (argument == "--show") {
            if (!setMode(line, Action::showScheme, argument)) return twoModesError(line, argument);
        } else if (argument == "--dry-run") {
            line.dryRun = true;
        } else if (isOptionWithValue(argument, "--import")) {
            const std::optional<std::string_view> scheme = optionValue(arguments, index, "--import");
            if (!scheme) return usageError(UsageProblem::missingValue, "--import");
            if (line.scheme) return usageError(UsageProblem::repeatedOption, "--import");
            if (!setMode(line, Action::importScheme, "--import")) return twoModesError(line, "--import");
            line.scheme = std::string(*scheme);
        } else if (isOptionWithValue(argument, "--vision")) {
            const std::optional<std::string_view> kind = optionValue(arguments, index, "--vision");
            if (!kind) return usageError(UsageProblem::missingValue, "--vision");
            if (line.vision) return usageError(UsageProblem::repeatedOption, "--vision");
            line.vision = visionNamed(*kind);
            if (!line.vision) return usageError(UsageProblem::unknownVision, *kind);
        } else if (isOptionWithValue(argument, "--set")) {
            const std::optional<std::string_view> setting = optionValue(arguments, index, "--set");
            if (!setting) return usageError(UsageProblem::missingValue, "--set");
            // Each --set is one scheme line; lines joined into one value
            // would each be applied, past the checks a line is given.
            if (setting->find('\n') != std::string_view::npos) return usageError(UsageProblem::multiLineValue, "--set");
            if (!setMode(line, Action::importScheme, "--set")) return twoModesError(line, "--set");
            line.settings.emplace_back(*setting);
        } else {
            return usageError(UsageProblem::unknownOption, argument);
        }
    }
    if (line.dryRun && line.action != Action::importScheme) return usageError(UsageProblem::dryRunAlone, "--dry-run");
    if (line.vision && line.action != Action::showScheme) return usageError(UsageProblem::visionAlone, "--vision");
    const std::size_t placed = placeOperands(line, operands);
    if (placed < operands.size()) return usageError(UsageProblem::extraOperand, operands[placed]);
    return line;
}
