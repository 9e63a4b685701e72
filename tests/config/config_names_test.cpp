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
