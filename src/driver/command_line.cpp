#include "driver/command_line.h"

#include <algorithm>

#include "driver/option_table.h"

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

// A partition's number, 1 to 4 for the primary ones and 5 on for the
// logical ones; 0 for anything that is no such number.
int partitionNumber(std::string_view text) {
    constexpr int MostPartitions = 999;
    if (text.empty() || text.size() > 3) return 0;
    int number = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return 0;
        number = number * 10 + (digit - '0');
    }
    return number <= MostPartitions ? number : 0;
}

// Takes the option of `row` at `index` (and its value, moving `index` on
// past it) into `line`; gives the whole result where the option settles it:
// help, the version, or a usage error.
std::optional<CommandLine> takeOption(CommandLine& line, const OptionRow& row,
                                      const std::vector<std::string_view>& arguments, std::size_t& index) {
    const std::string_view name = row.longName;
    std::string_view value;
    if (row.takes == OptionArgument::value) {
        const std::optional<std::string_view> given = optionValue(arguments, index, name);
        if (!given) return usageError(UsageProblem::missingValue, name);
        value = *given;
    }
    const auto mode = [&](Action action) -> std::optional<CommandLine> {
        if (!setMode(line, action, name)) return twoModesError(line, name);
        return std::nullopt;
    };
    switch (row.option) {
    case Option::help: return actionOnly(Action::help);
    case Option::version: return actionOnly(Action::version);
    case Option::list: return mode(Action::listSchemes);
    case Option::exportScheme: return mode(Action::exportScheme);
    case Option::show: return mode(Action::showScheme);
    case Option::importScheme:
        if (line.scheme) return usageError(UsageProblem::repeatedOption, name);
        if (std::optional<CommandLine> error = mode(Action::importScheme)) return error;
        line.scheme = std::string(value);
        return std::nullopt;
    case Option::set:
        // Each --set is one scheme line; lines joined into one value would
        // each be applied, past the checks a line is given.
        if (value.find('\n') != std::string_view::npos) return usageError(UsageProblem::multiLineValue, name);
        if (std::optional<CommandLine> error = mode(Action::importScheme)) return error;
        line.settings.emplace_back(value);
        return std::nullopt;
    case Option::vision:
        if (line.vision) return usageError(UsageProblem::repeatedOption, name);
        line.vision = visionNamed(value);
        if (!line.vision) return usageError(UsageProblem::unknownVision, value);
        return std::nullopt;
    case Option::image:
        if (line.image) return usageError(UsageProblem::repeatedOption, name);
        line.image = std::string(value);
        return std::nullopt;
    case Option::partition:
        line.partition = partitionNumber(value);
        if (line.partition == 0) return usageError(UsageProblem::badPartition, value);
        return std::nullopt;
    case Option::dryRun: line.dryRun = true; return std::nullopt;
    case Option::html: line.html = true; return std::nullopt;
    case Option::force: line.force = true; return std::nullopt;
    case Option::endOfOptions: return std::nullopt;
    }
    return std::nullopt;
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
        } else if (const OptionRow* row = optionNamed(argument)) {
            if (const std::optional<CommandLine> ended = takeOption(line, *row, arguments, index)) return *ended;
            if (row->option == Option::endOfOptions) optionsEnded = true;
        } else {
            return usageError(UsageProblem::unknownOption, argument);
        }
    }
    if (line.dryRun && line.action != Action::importScheme) return usageError(UsageProblem::dryRunAlone, "--dry-run");
    if (line.partition != 0 && !line.image) return usageError(UsageProblem::partitionAlone, "--partition");
    if (line.vision && line.action != Action::showScheme) return usageError(UsageProblem::visionAlone, "--vision");
    if (line.html && line.action != Action::showScheme) return usageError(UsageProblem::htmlAlone, "--html");
    const std::size_t placed = placeOperands(line, operands);
    if (placed < operands.size()) return usageError(UsageProblem::extraOperand, operands[placed]);
    return line;
}
