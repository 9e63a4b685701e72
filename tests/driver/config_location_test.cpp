/*
 * Checks how a user's argument is split into a folder prefix and a file name, or why it is
 * refused. Each case runs locateConfig on a fresh directory tree and compares the target, the
 * failed name with its errno value, and the list of ambiguous names. A second test repeats the
 * lookup as an unprivileged user on a folder without search permission.
 */
#include "driver/config_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

std::string currentDirectory() {
    char path[PATH_MAX];
    return ::getcwd(path, sizeof path) != nullptr ? path : "";
}

}  // namespace

// The configuration's folder is found as the user named it and kept as a
// path; the current directory stays where it was, whatever is found.
TEST(LocateConfig, GivesTheFolderAsAPathOrWhyNotAndNeverChangesDirectory) {
    struct Case {
        std::optional<std::string> argument;
        // Empty when the lookup failed or was ambiguous; an empty file name inside a target means
        // that only a folder is settled.
        std::optional<ConfigTarget> target;
        std::string failedName;
        // An errno value; it stays 0 for an ambiguous folder, where no system call failed.
        int reason;
        std::vector<std::string> ambiguous;
    };
    // The folder has to exist but the file need not: dos/colours.cnf is never created and still
    // gives a target, while missing/colours.cnf fails with ENOENT. An empty argument is an error,
    // unlike none at all, which means the current directory.
    const Case cases[] = {
        {std::nullopt, ConfigTarget{"", ""}, "", 0, {}},
        {"dos", ConfigTarget{"", "dos/"}, "", 0, {}},
        {"dos/", ConfigTarget{"", "dos/"}, "", 0, {}},
        {"dos/colours.cnf", ConfigTarget{"colours.cnf", "dos/"}, "", 0, {}},
        {"colours.cnf", ConfigTarget{"colours.cnf", ""}, "", 0, {}},
        {"/", ConfigTarget{"", "/"}, "", 0, {}},
        {"missing/colours.cnf", std::nullopt, "missing/colours.cnf", ENOENT, {}},
        {"plain.cnf/", std::nullopt, "plain.cnf/", ENOTDIR, {}},
        {"", std::nullopt, "", ENOENT, {}},
        {"both", std::nullopt, "", 0, {"both/123.CNF", "both/123.cnf"}},
    };
    for (const Case& c : cases) {
        TempDir folder;
        ASSERT_EQ(::mkdir("dos", 0755), 0);
        ASSERT_EQ(::mkdir("both", 0755), 0);
        writeFile("both/123.CNF", {1});
        // Differs from the file above only in case, so the test needs a file system that tells the
        // two apart.
        writeFile("both/123.cnf", {1});
        writeFile("plain.cnf", {1});
        const std::string before = currentDirectory();
        const ConfigLocation location = locateConfig(systemFileSystem(), c.argument);
        const std::string shown = c.argument.value_or("(none)");
        EXPECT_EQ(currentDirectory(), before) << shown;
        // Stops the test on a mismatch, since the target is dereferenced below.
        ASSERT_EQ(location.target.has_value(), c.target.has_value()) << shown;
        if (c.target) {
            EXPECT_EQ(location.target->fileName, c.target->fileName) << shown;
            EXPECT_EQ(location.target->shownFolder, c.target->shownFolder) << shown;
        }
        EXPECT_EQ(location.failedName, c.failedName) << shown;
        EXPECT_EQ(location.failureReason, c.reason) << shown;
        EXPECT_EQ(location.ambiguousNames, c.ambiguous) << shown;
    }
}

TEST(LocateConfig, AFolderThatCannotBeEnteredIsRefusedWithTheSystemsReason) {
    TempDir folder;
    ASSERT_EQ(::mkdir("closed", 0755), 0);
    writeFile("closed/123.CNF", arbitraryBytes(429));
    ASSERT_EQ(::chmod("closed", 0644), 0);  // readable, but its names cannot be reached
    int status = 0;
    // Root passes permission checks, so the lookup has to run as another user to meet EACCES.
    const bool ran = runUnprivileged(folder.path(), [] {
        const ConfigLocation inside = locateConfig(systemFileSystem(), std::string("closed"));
        const ConfigLocation file = locateConfig(systemFileSystem(), std::string("closed/123.CNF"));
        // The child reports through its exit status and leaves by _Exit, which runs no destructors
        // or exit handlers. Even for the bare folder the failed name is the file in it: the
        // listing works, and reaching the file does not.
        std::_Exit(!inside.target && inside.failureReason == EACCES && inside.failedName == "closed/123.CNF" &&
                           !file.target && file.failureReason == EACCES
                       ? 0
                       : 1);
    }, status);
    ::chmod("closed", 0755);
    // The skip returns from the test, so it comes only after the folder's permissions are
    // restored.
    if (!ran) GTEST_SKIP() << "cannot drop privileges to user nobody here";
    EXPECT_EQ(status, 0);
}
