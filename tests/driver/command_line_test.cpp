#include "driver/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLine, EachFormGivesItsActionSchemeAndTarget) {
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        std::string scheme;
        std::optional<std::string> target;
    };
    const Case cases[] = {
        {{}, Action::edit, "", std::nullopt},
        {{"dir"}, Action::edit, "", "dir"},
        {{"--", "-odd name"}, Action::edit, "", "-odd name"},
        {{"-"}, Action::edit, "", "-"},
        {{"-h"}, Action::help, "", std::nullopt},
        {{"x", "--help", "y", "z"}, Action::help, "", std::nullopt},
        {{"-V"}, Action::version, "", std::nullopt},
        {{"--version"}, Action::version, "", std::nullopt},
        {{"--export"}, Action::exportScheme, "", std::nullopt},
        {{"--list", "a/123.cnf"}, Action::exportScheme, "", "a/123.cnf"},
        {{"--import", "s.txt", "dir"}, Action::importScheme, "s.txt", "dir"},
        {{"dir", "--import=s.txt"}, Action::importScheme, "s.txt", "dir"},
        {{"a", "b"}, Action::usageError, "", std::nullopt},
        {{"--", "a", "b"}, Action::usageError, "", std::nullopt},
        {{"--bogus"}, Action::usageError, "", std::nullopt},
        {{"-x"}, Action::usageError, "", std::nullopt},
        {{"--", "--help"}, Action::edit, "", "--help"},
        {{"--import"}, Action::usageError, "", std::nullopt},
        {{"--import="}, Action::usageError, "", std::nullopt},
        {{"--export", "--import", "s"}, Action::usageError, "", std::nullopt},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        std::string shown;
        for (const std::string_view argument : c.arguments) shown += std::string(argument) + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        if (line.action == Action::usageError) continue;
        EXPECT_EQ(line.schemeFile, c.scheme) << shown;
        EXPECT_EQ(line.target, c.target) << shown;
    }
}
