#include "driver/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLine, EachFormGivesItsActionSchemeAndTarget) {
    using Settings = std::vector<std::string>;
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        std::optional<std::string> scheme;
        std::optional<std::string> target;
        Settings settings = {};
        bool dryRun = false;
        bool targetMayBeScheme = false;
    };
    const Case cases[] = {
        {{}, Action::edit, std::nullopt, std::nullopt},
        {{"dir"}, Action::edit, std::nullopt, "dir"},
        {{"--", "-odd name"}, Action::edit, std::nullopt, "-odd name"},
        {{"-"}, Action::edit, std::nullopt, "-"},
        {{"-h"}, Action::help, std::nullopt, std::nullopt},
        {{"x", "--help", "y", "z"}, Action::help, std::nullopt, std::nullopt},
        {{"-V"}, Action::version, std::nullopt, std::nullopt},
        {{"--version"}, Action::version, std::nullopt, std::nullopt},
        {{"--export"}, Action::exportScheme, std::nullopt, std::nullopt},
        {{"--export", "a/123.cnf"}, Action::exportScheme, std::nullopt, "a/123.cnf"},
        {{"--list"}, Action::listSchemes, std::nullopt, std::nullopt},
        {{"--list", "a/123.cnf"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--import", "s.txt", "dir"}, Action::importScheme, "s.txt", "dir"},
        {{"dir", "--import=s.txt"}, Action::importScheme, "s.txt", "dir"},
        {{"--import", "-"}, Action::importScheme, "-", std::nullopt},
        {{"--set", "a = 1 on 2", "--import", "amber", "--set=b = 3 on 4"}, Action::importScheme, "amber",
         std::nullopt, Settings{"a = 1 on 2", "b = 3 on 4"}},
        {{"--dry-run", "--set", "a = 1 on 2", "dir"}, Action::importScheme, std::nullopt, "dir",
         Settings{"a = 1 on 2"}, true},
        {{"--dry-run"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--dry-run", "--show"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--import", "a", "--import", "b"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--set"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--set="}, Action::usageError, std::nullopt, std::nullopt},
        {{"--set", "Cell Pointer = 0 on 7\nHelp Topics = 1 on 2"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--set=Cell Pointer = 0 on 7\n"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--set", "\n"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--show"}, Action::showScheme, std::nullopt, std::nullopt},
        {{"--show", "amber"}, Action::showScheme, std::nullopt, "amber", {}, false, true},
        {{"--show", "amber", "dir"}, Action::showScheme, "amber", "dir"},
        {{"--show", "a", "b", "c"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--show", "--import", "s"}, Action::usageError, std::nullopt, std::nullopt},
        {{"a", "b"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--", "a", "b"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--bogus"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--setting=x"}, Action::usageError, std::nullopt, std::nullopt},
        {{"-x"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--", "--help"}, Action::edit, std::nullopt, "--help"},
        {{"--import"}, Action::usageError, std::nullopt, std::nullopt},
        {{"--import="}, Action::usageError, std::nullopt, std::nullopt},
        {{"--export", "--import", "s"}, Action::usageError, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        std::string shown;
        for (const std::string_view argument : c.arguments) shown += std::string(argument) + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        if (line.action == Action::usageError) continue;
        EXPECT_EQ(line.scheme, c.scheme) << shown;
        EXPECT_EQ(line.target, c.target) << shown;
        EXPECT_EQ(line.settings, c.settings) << shown;
        EXPECT_EQ(line.dryRun, c.dryRun) << shown;
        EXPECT_EQ(line.targetMayBeScheme, c.targetMayBeScheme) << shown;
    }
}
