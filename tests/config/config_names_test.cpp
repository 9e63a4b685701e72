#include "config/config_names.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

TEST(ConfigNames, FindsTheConfigurationInAnyLetterCaseAndPrefersLowerCase) {
    TempDir folder;
    EXPECT_FALSE(findConfigName(systemFileSystem()));
    writeFile("123.CNF", {1});
    EXPECT_EQ(findConfigName(systemFileSystem()), "123.CNF");
    writeFile("123.Cnf", {1});
    EXPECT_EQ(findConfigName(systemFileSystem()), "123.CNF");
    writeFile("123.cnf", {1});
    EXPECT_EQ(findConfigName(systemFileSystem()), "123.cnf");
    writeFile("x123.cnf", {1});
    EXPECT_EQ(caseVariants(systemFileSystem(), ConfigFileName).size(), 3u);
}

TEST(ConfigNames, TheBackupFollowsTheConfigurationsLetterCase) {
    EXPECT_EQ(backupNameFor("123.CNF"), "123_CNF.BK1");
    EXPECT_EQ(backupNameFor("123.cnf"), "123_cnf.bk1");
    EXPECT_EQ(backupNameFor("123.Cnf"), "123_Cnf.BK1");
}

TEST(ConfigNames, TheBackupOfAnyFileIsNamedFromItsLastDotAndItsLetterCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"colours", "colours.bk1"}, {"Colours", "Colours.BK1"}, {"my.old.cnf", "my.old_cnf.bk1"},
        {".cnf", "_cnf.bk1"},
    };
    for (const auto& [config, backup] : cases) EXPECT_EQ(backupNameFor(config), backup) << config;
}

TEST(ConfigNames, AnExistingBackupIsFoundInAnyLetterCaseAndMessagesNameTheFolderAsGiven) {
    TempDir folder;
    EXPECT_FALSE(findBackupName(systemFileSystem(), "Colours.cfg"));
    writeFile("colours_CFG.bk1", {1});
    EXPECT_EQ(findBackupName(systemFileSystem(), "Colours.cfg"), "colours_CFG.bk1");

    EXPECT_EQ(shownConfigName(ConfigTarget{}, std::nullopt), "123.CNF");
    EXPECT_EQ(shownConfigName(ConfigTarget{}, "123.cnf"), "123.cnf");
    EXPECT_EQ(shownConfigName(ConfigTarget{{}, "../dos/"}, "123.Cnf"), "../dos/123.Cnf");
    EXPECT_EQ(shownConfigName(ConfigTarget{"x.cnf", "a/"}, std::nullopt), "a/x.cnf");
}

TEST(ConfigNames, ABackupInAnotherLetterCaseCountsOnlyWhereNoOtherFileHereCouldOwnIt) {
    struct Case {
        std::vector<std::string> files;
        const char* config;
        std::vector<std::string> backups;
    };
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
        EXPECT_EQ(backupNamesOf(systemFileSystem(), c.config), c.backups) << c.config << " among " << c.files.size();
    }
}
