/*
 * Feeds argument lists to the parser and compares the fields of the result, with one table of
 * cases for each group of options. The lists leave out the program's name, so an empty one stands
 * for a bare start. The first table checks the action and its operands; the other two also check
 * which problem is reported and the text it names. For a usage error the remaining fields are not
 * compared, so the parser may leave them in any state.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLine, EachFormGivesItsActionSchemeAndTarget) {
    using Settings = std::vector<std::string>;
    // The last three fields have defaults, so a case spells them out only where they matter.
    struct Case {
        std::vector<std::string_view> arguments;
        // Help wins over everything else on its line, even over more operands than an edit takes.
        // After "--" nothing is an option, so "--help" there is a target.
        Action action;
        // A name, a file or "-", kept as typed. It stays empty when an import consists of --set
        // lines alone.
        std::optional<std::string> scheme;
        // The operand as typed. A lone "-" counts as an operand and not as an unknown option.
        std::optional<std::string> target;
        // The --set values in the order given, whatever stands between them. Only the first '=' of
        // the joined form separates: "--set=b = 3 on 4" gives "b = 3 on 4".
        Settings settings = {};
        // Accepted only with something to import, a scheme or at least one setting.
        bool dryRun = false;
        // Set when --show has a single operand, which may be a scheme or a place to read from; the
        // parser leaves that open. With two operands the first is the scheme and the second the
        // target.
        bool targetMayBeScheme = false;
    };
    // A setting is one line: a newline anywhere in it is an error, even at the end, since it could
    // bring in a second setting. Option names must match in full, so "--setting=x" is not taken
    // for --set. An empty value counts as a missing one.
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
        // The arguments joined with spaces, to tell in a failure message which case it was.
        std::string shown;
        for (const std::string_view argument : c.arguments) shown += std::string(argument) + " ";
        EXPECT_EQ(line.action, c.action) << shown;
        // The empty scheme and target in the table's error cases are only fillers and must not be
        // compared.
        if (line.action == Action::usageError) continue;
        EXPECT_EQ(line.scheme, c.scheme) << shown;
        EXPECT_EQ(line.target, c.target) << shown;
        EXPECT_EQ(line.settings, c.settings) << shown;
        EXPECT_EQ(line.dryRun, c.dryRun) << shown;
        EXPECT_EQ(line.targetMayBeScheme, c.targetMayBeScheme) << shown;
    }
}

// --vision KIND goes with --show only, names one kind, and is given once;
// a wrong one is a usage error naming what was wrong.
TEST(CommandLine, VisionGoesWithShowAndNamesAKind) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::optional<Vision> vision;  // for a line that is no usage error
        // Defaults to none, so the accepted lines in the table can stop after the vision.
        UsageProblem problem = UsageProblem::none;
        // What the message is to name: the value itself when the kind is unknown, otherwise the
        // option, without its '=' even if it was joined.
        std::string argument = {};
    };
    // --vision may stand before --show, so whether it is alone can be judged only once all
    // arguments are read. Kinds are matched in full and by case: "deutan" and "Protanopia" are
    // both unknown. Without the option the vision is empty, which is not the same as normal.
    const Case cases[] = {
        {{"--show", "amber", "--vision", "deuteranopia"}, Vision::deuteranopia},
        {{"--vision=tritanopia", "--show"}, Vision::tritanopia},
        {{"--show", "--vision", "achromatopsia", "dir"}, Vision::achromatopsia},
        {{"--show", "--vision", "normal"}, Vision::normal},
        {{"--show"}, std::nullopt},
        {{"--show", "--vision", "deutan"}, std::nullopt, UsageProblem::unknownVision, "deutan"},
        {{"--show", "--vision", "Protanopia"}, std::nullopt, UsageProblem::unknownVision, "Protanopia"},
        {{"--show", "--vision"}, std::nullopt, UsageProblem::missingValue, "--vision"},
        {{"--show", "--vision="}, std::nullopt, UsageProblem::missingValue, "--vision"},
        {{"--vision", "protanopia"}, std::nullopt, UsageProblem::visionAlone, "--vision"},
        {{"--export", "--vision", "protanopia"}, std::nullopt, UsageProblem::visionAlone, "--vision"},
        {{"--show", "--vision", "protanopia", "--vision=tritanopia"}, std::nullopt, UsageProblem::repeatedOption,
         "--vision"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        std::string shown;
        for (const std::string_view argument : c.arguments) shown += std::string(argument) + " ";
        EXPECT_EQ(line.problem, c.problem) << shown;
        if (c.problem != UsageProblem::none) {
            EXPECT_EQ(line.action, Action::usageError) << shown;
            EXPECT_EQ(line.argument, c.argument) << shown;
            // A refused line promises no vision, so the checks below are for accepted lines only.
            continue;
        }
        EXPECT_EQ(line.action, Action::showScheme) << shown;
        EXPECT_EQ(line.vision, c.vision) << shown;
    }
}

TEST(CommandLine, AnImageTakesItsOperandAsAPathInItAndAPartitionNeedsAnImage) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::optional<std::string> image;  // for a line that is no usage error
        // 0 means that no partition was named. As "--partition 0" is refused, the two cannot be
        // confused.
        int partition = 0;
        // A path inside the image, passed on with its backslashes unchanged.
        std::optional<std::string> target = std::nullopt;
        UsageProblem problem = UsageProblem::none;
        std::string argument = {};
    };
    // "-1" is taken as the value of --partition and then refused, not read as an option. The whole
    // text must be a number, so "2x" fails instead of giving 2, and 1000 is out of range. A bad
    // number is reported by its text, the other problems by the option's name.
    const Case cases[] = {
        {{"--image", "DOS.IMG"}, "DOS.IMG"},
        {{"\\123\\123.CNF", "--image=vm/c.img", "--partition", "5"}, "vm/c.img", 5, "\\123\\123.CNF"},
        {{"--partition=1", "--image", "c.img", "--export"}, "c.img", 1},
        {{"--image"}, std::nullopt, 0, std::nullopt, UsageProblem::missingValue, "--image"},
        {{"--image="}, std::nullopt, 0, std::nullopt, UsageProblem::missingValue, "--image"},
        {{"--image", "a", "--image", "b"}, std::nullopt, 0, std::nullopt, UsageProblem::repeatedOption, "--image"},
        {{"--image", "a", "--partition"}, std::nullopt, 0, std::nullopt, UsageProblem::missingValue, "--partition"},
        {{"--image", "a", "--partition", "0"}, std::nullopt, 0, std::nullopt, UsageProblem::badPartition, "0"},
        {{"--image", "a", "--partition", "-1"}, std::nullopt, 0, std::nullopt, UsageProblem::badPartition, "-1"},
        {{"--image", "a", "--partition", "2x"}, std::nullopt, 0, std::nullopt, UsageProblem::badPartition, "2x"},
        {{"--image", "a", "--partition", "1000"}, std::nullopt, 0, std::nullopt, UsageProblem::badPartition, "1000"},
        {{"--partition", "2"}, std::nullopt, 0, std::nullopt, UsageProblem::partitionAlone, "--partition"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        std::string shown;
        for (const std::string_view argument : c.arguments) shown += std::string(argument) + " ";
        // Compared for accepted lines too, where it must be none.
        EXPECT_EQ(line.problem, c.problem) << shown;
        if (c.problem != UsageProblem::none) {
            EXPECT_EQ(line.action, Action::usageError) << shown;
            EXPECT_EQ(line.argument, c.argument) << shown;
            continue;
        }
        EXPECT_EQ(line.image, c.image) << shown;
        EXPECT_EQ(line.partition, c.partition) << shown;
        EXPECT_EQ(line.target, c.target) << shown;
    }
}
