#include "config/backup.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

namespace {

bool onlyTheseFiles(std::vector<std::string> expected) {
    std::vector<std::string> names = directoryNames();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    return names == expected;
}

}  // namespace

TEST(EnsureBackup, CopiesTheWholeFileWithItsPermissionsInTheConfigurationsLetterCase) {
    struct Case {
        const char* config;
        const char* backup;
    };
    for (const Case c : {Case{"123.CNF", "123_CNF.BK1"}, Case{"123.cnf", "123_cnf.bk1"}}) {
        TempDir folder;
        const Bytes bytes = arbitraryBytes(5000, 11);
        writeFile(c.config, bytes, 0640);
        EXPECT_EQ(ensureBackup(systemFileSystem(), c.config), BackupOutcome::created) << c.config;
        EXPECT_EQ(readFile(c.backup), bytes);
        struct stat status {};
        ::stat(c.backup, &status);
        EXPECT_EQ(status.st_mode & 0777, 0640u);
        EXPECT_TRUE(onlyTheseFiles({c.config, c.backup})) << "a temporary file was left behind";
    }
}

TEST(EnsureBackup, LeavesAReadableBackupInAnyLetterCaseAsItIs) {
    for (const char* existing : {"123_cnf.bk1", "123_CNF.BK1", "123_Cnf.Bk1"}) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(429));
        writeFile(existing, {});
        EXPECT_EQ(ensureBackup(systemFileSystem(), "123.CNF"), BackupOutcome::existed) << existing;
        EXPECT_TRUE(readFile(existing).empty());
        EXPECT_TRUE(onlyTheseFiles({"123.CNF", existing}));
    }
}

TEST(EnsureBackup, NeverReplacesOrWritesThroughSomethingHoldingTheName) {
    struct Case {
        const char* name;
        void (*make)();
    };
    const Case cases[] = {
        {"dangling link", [] { ASSERT_EQ(::symlink("elsewhere", "123_CNF.BK1"), 0); }},
        {"directory", [] { ASSERT_EQ(::mkdir("123_cnf.bk1", 0755), 0); }},
        {"fifo", [] { ASSERT_EQ(::mkfifo("123_CNF.BK1", 0644), 0); }},
    };
    for (const Case& c : cases) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(429));
        c.make();
        EXPECT_EQ(ensureBackup(systemFileSystem(), "123.CNF"), BackupOutcome::failed) << c.name;
        EXPECT_FALSE(fileExists("elsewhere")) << c.name;
        EXPECT_EQ(directoryNames().size(), 2u) << c.name;
    }
}

TEST(EnsureBackup, AnUnreadableBackupIsKeptAndTheRunCannotGoOn) {
    TempDir folder;
    writeFile("123.CNF", arbitraryBytes(429), 0666);
    writeFile("123_CNF.BK1", {1, 2, 3}, 0000);
    int status = 0;
    const bool ran = runUnprivileged(folder.path(), [] {
        std::_Exit(ensureBackup(systemFileSystem(), "123.CNF") == BackupOutcome::failed ? 0 : 1);
    }, status);
    if (!ran) GTEST_SKIP() << "cannot drop privileges to user nobody here";
    EXPECT_EQ(status, 0);
    ::chmod("123_CNF.BK1", 0644);
    EXPECT_EQ(readFile("123_CNF.BK1"), (Bytes{1, 2, 3}));
    EXPECT_EQ(directoryNames().size(), 2u);
}

TEST(EnsureBackup, AnyFailedStepGivesFailedAndLeavesNoPartialCopy) {
    for (const Fault fault : {Fault::readError, Fault::shortWrite, Fault::writeError, Fault::fsyncError,
                              Fault::closeError, Fault::fchmodError, Fault::linkAndRenameUnsupported}) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(3000));
        FaultyFileSystem files(fault);
        EXPECT_EQ(ensureBackup(files, "123.CNF"), BackupOutcome::failed) << static_cast<int>(fault);
        EXPECT_TRUE(onlyTheseFiles({"123.CNF"})) << static_cast<int>(fault);
    }
}

TEST(EnsureBackup, WithoutHardLinksTheCopyIsRenamedIntoPlace) {
    TempDir folder;
    writeFile("123.CNF", arbitraryBytes(700));
    FaultyFileSystem files(Fault::linkUnsupported);
    EXPECT_EQ(ensureBackup(files, "123.CNF"), BackupOutcome::created);
    EXPECT_EQ(readFile("123_CNF.BK1"), arbitraryBytes(700));
    EXPECT_TRUE(onlyTheseFiles({"123.CNF", "123_CNF.BK1"}));
}

TEST(EnsureBackup, AFullDiskGivesFailedAndNoPartialCopy) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    TempDir folder;
    ::mkdir("small", 0755);
    if (::mount("tmpfs", "small", "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        ~Unmount() { ::umount2("small", MNT_DETACH); }
    } unmount;
    ASSERT_EQ(::chdir("small"), 0);
    writeFile("123.CNF", arbitraryBytes(40 * 1024));
    const BackupOutcome outcome = ensureBackup(systemFileSystem(), "123.CNF");
    const std::vector<std::string> names = directoryNames();
    ASSERT_EQ(::chdir(".."), 0);
    EXPECT_EQ(outcome, BackupOutcome::failed);
    EXPECT_EQ(names, std::vector<std::string>{"123.CNF"});
}
