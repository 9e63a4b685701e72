// The configuration file under a careless or hostile neighbour, with the
// real editor in a real terminal: the name swapped while the editor waits,
// a symbolic link at start-up, a file-size limit, a sparse file, and the
// backup's owner when root edits another user's file.

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/area_table.h"
#include "driver/messages.h"
#include "e2e/tmux_session.h"
#include "support/temp_dir.h"

namespace {

// Each test gets a fresh folder with a 123.CNF in it. The members are destroyed in the reverse of
// their order here, so the terminal session goes before the folder it runs in.
class FileSafetyE2eTest : public ::testing::Test {
protected:
    FileSafetyE2eTest() { writeFile(path("123.CNF"), original); }

    // The wrappers go round the command as shell text. TERM is set through env because after a
    // wrapper's exec a bare assignment would be taken for the program's name.
    void startEditor(const std::string& wrapperBefore = "", const std::string& wrapperAfter = "") {
        session = std::make_unique<TmuxSession>(
            folder.path(), wrapperBefore + "env TERM=xterm-256color " + std::string(PALETTEMASTER_BINARY) +
                               wrapperAfter);
    }

    bool editorShown() { return session->waitForText("Selected Area"); }

    // Esc with nothing changed: the run ends at once, without saving.
    void quitWithoutSaving() {
        session->sendKeys({"Escape"});
        EXPECT_EQ(session->waitForExit(), 0);
    }

    std::string path(const std::string& name) const { return folder.path() + "/" + name; }

    TempDir folder;
    // The same seed gives the same bytes, so a test can ask for them again to compare; other
    // contents use seeds 42 and 43.
    const Bytes original = withDefaultColors(arbitraryBytes(600, 41));
    std::unique_ptr<TmuxSession> session;
};

// The last character is dropped unchecked, whatever it is; an empty text stays empty.
std::string withoutLineEnd(std::string_view text) { return std::string(text.substr(0, text.size() - 1)); }

}  // namespace

TEST_F(FileSafetyE2eTest, NothingIsWrittenThroughANameSwappedWhileTheEditorWaits) {
    struct Case {
        const char* name;
        void (*swap)(const std::string& folder);
    };
    const Case cases[] = {
        {"another file renamed into place",
         [](const std::string& folder) {
             writeFile(folder + "/new", arbitraryBytes(600, 42));
             ASSERT_EQ(::rename((folder + "/new").c_str(), (folder + "/123.CNF").c_str()), 0);
         }},
        {"a link to a root-only file elsewhere",
         [](const std::string& folder) {
             writeFile(folder + "/private/secret", arbitraryBytes(600, 42), 0600);
             ASSERT_EQ(::unlink((folder + "/123.CNF").c_str()), 0);
             ASSERT_EQ(::symlink("private/secret", (folder + "/123.CNF").c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        ::unlink(path("123.CNF").c_str());
        ::unlink(path("kept").c_str());
        ::unlink(path("private/secret").c_str());
        ::mkdir(path("private").c_str(), 0700);
        // The old name is unlinked first: after a swap it can be a link, and writing the original
        // through it would land in the target.
        writeFile(path("123.CNF"), original);
        // A second hard link keeps the edited file reachable once its name is taken away, so its
        // contents can still be checked at the end.
        ASSERT_EQ(::link(path("123.CNF").c_str(), path("kept").c_str()), 0);
        startEditor();
        ASSERT_TRUE(editorShown()) << c.name;
        c.swap(folder.path());
        // Up makes a change, so that F4 has something to save.
        session->sendKeys({"Up", "F4"});
        EXPECT_EQ(session->waitForExit(), 1) << c.name;
        EXPECT_TRUE(session->capture().contains(withoutLineEnd(ReplacedError))) << c.name;
        EXPECT_EQ(session->display("#{alternate_on}"), "0") << c.name;
        // Reading follows a link, so one check serves both cases: the renamed file and the link's
        // target each hold the 600 bytes of seed 42.
        EXPECT_EQ(readFile(path("123.CNF")), arbitraryBytes(600, 42))
            << c.name << ": written through the swap";
        EXPECT_EQ(readFile(path("kept")), original) << c.name;
    }
}

TEST_F(FileSafetyE2eTest, ALinkAtStartUpLeadsToTheFileEditedAndBackedUp) {
    ::mkdir(path("real").c_str(), 0755);
    ASSERT_EQ(::rename(path("123.CNF").c_str(), path("real/123.CNF").c_str()), 0);
    ASSERT_EQ(::symlink("real/123.CNF", path("123.CNF").c_str()), 0);
    startEditor();
    ASSERT_TRUE(editorShown());
    session->sendKeys({"Right", "F4"});
    EXPECT_EQ(session->waitForExit(), 0);
    Bytes expected = original;
    expected[AreaTable[0].attributeOffset] = 0x40;  // text 0 on background 3 raised to 4
    EXPECT_EQ(readFile(path("real/123.CNF")), expected);
    struct stat status {};
    ASSERT_EQ(::lstat(path("123.CNF").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
    // The backup is expected beside the link, not in real/. Since lstat does not follow links, a
    // backup that was itself a link would fail here.
    ASSERT_EQ(::lstat(path("123_CNF.BK1").c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(readFile(path("123_CNF.BK1")), original);
}

TEST_F(FileSafetyE2eTest, AFileSizeLimitIsAWriteFailure) {
    struct Case {
        const char* name;
        bool backupThere;
        std::string message;
    };
    // Without a backup, making one at start-up is the write that fails, and the editor is not
    // waited for. With one already there, start-up gets past that point and the failure comes at
    // the save.
    for (const Case& c : {Case{"backup", false, "ERROR creating backup file 123_CNF.BK1: File too large\n"},
                          Case{"save", true, "ERROR writing file 123.CNF: File too large - its backup is 123_CNF.BK1\n"}}) {
        for (const std::string& name : directoryNames(folder.path())) ::unlink(path(name).c_str());
        writeFile(path("123.CNF"), original);
        if (c.backupThere) writeFile(path("123_CNF.BK1"), original);
        // With a limit of 0 no regular file can be written, while terminal output is unaffected.
        // Going over the limit raises SIGXFSZ, which by default ends the process before it can
        // report the error. The parentheses keep the limit in a subshell.
        startEditor("(ulimit -f 0; exec ", ")");
        if (c.backupThere) {
            ASSERT_TRUE(editorShown()) << c.name;
            session->sendKeys({"Up", "F4"});
        }
        EXPECT_EQ(session->waitForExit(), 1) << c.name << ": ended by SIGXFSZ?";
        EXPECT_TRUE(session->capture().contains(withoutLineEnd(c.message))) << c.name;
        EXPECT_EQ(session->display("#{alternate_on}"), "0") << c.name;
        EXPECT_EQ(readFile(path("123.CNF")), original) << c.name;
        // One name is 123.CNF alone, two are that and the backup put there beforehand; an empty or
        // half-written leftover would raise the count.
        EXPECT_EQ(directoryNames(folder.path()).size(), c.backupThere ? 2u : 1u)
            << c.name << ": a file left behind";
    }
}

TEST_F(FileSafetyE2eTest, TheBackupOfALargeSparseFileKeepsItsHoles) {
    // 64 x 2^30 is 68,719,476,736 bytes; the shift starts from off_t because it would overflow an
    // int.
    constexpr off_t Size = off_t{64} << 30;
    {
        const int fd = ::open(path("123.CNF").c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const Bytes middle = arbitraryBytes(4096, 43);
        ASSERT_EQ(::pwrite(fd, middle.data(), middle.size(), Size / 2), static_cast<ssize_t>(middle.size()));
        // Extending the file adds a second hole after the middle bytes. Where holes are not
        // reported, the search gives the end of the file, 64 GB, which is not below 32 GB, and the
        // test is skipped.
        const bool sparse = ::ftruncate(fd, Size) == 0 && ::lseek(fd, 0, SEEK_HOLE) < Size / 2;
        ::close(fd);
        if (!sparse) GTEST_SKIP() << "this file system cannot show the holes of a 64 GB file";
    }
    startEditor();
    ASSERT_TRUE(editorShown()) << "the copy of a mostly empty file takes long";
    // The backup is made at start-up, so leaving without saving is enough.
    ASSERT_NO_FATAL_FAILURE(quitWithoutSaving());
    struct stat copy {};
    ASSERT_EQ(::stat(path("123_CNF.BK1").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_size, Size);
    // st_blocks counts units of 512 bytes. The data is 600 bytes at the start and 4096 in the
    // middle, so 1 MB leaves ample room for rounding up to whole blocks.
    EXPECT_LT(copy.st_blocks * 512, 1 << 20) << "the holes were written out";
}

TEST_F(FileSafetyE2eTest, MadeByRootTheBackupBelongsToTheOwnerOfTheConfiguration) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can edit another user's file";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody here";
    ASSERT_EQ(::chown(path("123.CNF").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    startEditor();
    ASSERT_TRUE(editorShown());
    ASSERT_NO_FATAL_FAILURE(quitWithoutSaving());
    struct stat status {};
    ASSERT_EQ(::stat(path("123_CNF.BK1").c_str(), &status), 0);
    // What root creates normally belongs to root, so a backup whose owner was not changed would
    // show user id 0 here.
    EXPECT_EQ(status.st_uid, nobody->pw_uid);
    EXPECT_EQ(status.st_gid, nobody->pw_gid);
    EXPECT_EQ(readFile(path("123_CNF.BK1")), original);
}
