/*
 * Checks how a configuration file and its backups are found by name in a directory listing,
 * whatever their letter case. The backup's name is derived from the configuration's, and existing
 * files are then matched against it without regard to case, with limits where two configurations
 * could claim the same one. Several cases create names that differ only in case, so the folder
 * must be on a case-sensitive file system.
 */
#include "config/config_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

TEST(ConfigNames, FindsTheConfigurationInAnyLetterCaseAndPrefersLowerCase) {
    struct Case {
        std::vector<std::string> files;
        // With no all-lower-case spelling present, 123.CNF is taken before 123.Cnf.
        std::optional<std::string> found;
        std::size_t variants;  // spellings of 123.cnf among them
    };
    const Case cases[] = {
        {{}, std::nullopt, 0},
        {{"123.CNF"}, "123.CNF", 1},
        {{"123.CNF", "123.Cnf"}, "123.CNF", 2},
        {{"123.CNF", "123.Cnf", "123.cnf"}, "123.cnf", 3},
        {{"123.CNF", "123.Cnf", "123.cnf", "x123.cnf", "123.cnf.old"}, "123.cnf", 3},
    };
    for (const Case& c : cases) {
        TempDir folder;
        for (const std::string& name : c.files) writeFile(name, {1});
        EXPECT_EQ(findConfigName(directoryNames()), c.found) << c.files.size() << " files";
        EXPECT_EQ(caseVariants(directoryNames(), ConfigFileName).size(), c.variants) << c.files.size() << " files";
    }
}

TEST(ConfigNames, TheBackupIsNamedFromTheLastDotInTheConfigurationsLetterCase) {
    // Only the last dot turns into an underscore, and a name without a dot just gains the suffix.
    // One capital anywhere is enough for ".BK1", as "Colours" shows.
    const std::pair<const char*, const char*> cases[] = {
        {"123.CNF", "123_CNF.BK1"}, {"123.cnf", "123_cnf.bk1"},       {"123.Cnf", "123_Cnf.BK1"},
        {"colours", "colours.bk1"}, {"Colours", "Colours.BK1"},       {"my.old.cnf", "my.old_cnf.bk1"},
        {".cnf", "_cnf.bk1"},
    };
    for (const auto& [config, backup] : cases) EXPECT_EQ(backupNameFor(config), backup) << config;
}

TEST(ConfigNames, AnExistingBackupIsFoundInAnyLetterCaseAndMessagesNameTheFolderAsGiven) {
    TempDir folder;
    EXPECT_FALSE(findBackupName(directoryNames(), "Colours.cfg"));
    writeFile("colours_CFG.bk1", {1});
    EXPECT_EQ(findBackupName(directoryNames(), "Colours.cfg"), "colours_CFG.bk1");

    struct Shown {
        ConfigTarget target;
        std::optional<std::string> found;
        const char* shown;
    };
    // A name found in the folder is shown as it is spelled there. Without one, the target's own
    // name is used, and failing that 123.CNF; the folder text goes in front unchanged.
    const Shown cases[] = {
        {{}, std::nullopt, "123.CNF"},
        {{}, "123.cnf", "123.cnf"},
        {{{}, "../dos/"}, "123.Cnf", "../dos/123.Cnf"},
        {{"x.cnf", "a/"}, std::nullopt, "a/x.cnf"},
    };
    for (const Shown& c : cases) EXPECT_EQ(shownConfigName(c.target, c.found), c.shown) << c.shown;
}

TEST(ConfigNames, ABackupInAnotherLetterCaseCountsOnlyWhereNoOtherFileHereCouldOwnIt) {
    struct Case {
        std::vector<std::string> files;
        const char* config;
        std::vector<std::string> backups;
    };
    // A backup spelled exactly as derived belongs to its configuration even with rivals present.
    // In another case it counts only if no other file would derive the same name: 123.CNF and
    // 123.Cnf both match 123_cnf.bk1, so neither gets it.
    const Case cases[] = {
        {{"123.CNF", "123_cnf.bk1"}, "123.CNF", {"123_cnf.bk1"}},
        {{"123.CNF", "123_CNF.BK1", "123.cnf"}, "123.CNF", {"123_CNF.BK1"}},
        {{"123.CNF", "123_CNF.BK1", "123.cnf"}, "123.cnf", {}},
        {{"123.CNF", "123.Cnf", "123_cnf.bk1"}, "123.CNF", {}},
        {{"123.CNF", "123_CNF.BK1", "123_cnf.bk1", "123.cnf"}, "123.cnf", {"123_cnf.bk1"}},
        {{"Colours.cfg", "COLOURS_CFG.BK1", "colours_cfg"}, "Colours.cfg", {}},  // "colours_cfg" has it too
    };
    for (const Case& c : cases) {
        TempDir folder;
        for (const std::string& name : c.files) writeFile(name, {1});
        EXPECT_EQ(backupNamesOf(directoryNames(), c.config), c.backups) << c.config << " among " << c.files.size();
    }
}
