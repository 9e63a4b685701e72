/*
 * Makes backups of a small configuration file in a fresh temporary folder and checks three things:
 * the outcome reported, the bytes under the backup's name, and the exact list of files left in the
 * folder. A ConfigFile must load its file before ensureBackup() is called, because the backup is
 * made from the file as loaded. Failures, missing system features and interference by other
 * programs are brought in through FileSystem subclasses placed beneath the FolderStore. The tests
 * that need root, a mount or outside tools skip themselves where these are not to be had.
 */
#include "config/backup.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "config/config_file.h"
#include "config/folder_store.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

namespace {

// Compares the whole folder listing, so a leftover temporary fails the check just as a missing
// file does. Both lists are sorted first because a directory is listed in no fixed order;
// `expected` is taken by value so that it can be sorted here.
bool onlyTheseFiles(std::vector<std::string> expected) {
    std::vector<std::string> names = directoryNames();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    return names == expected;
}

// Loads `configName` as the editor does and makes the backup from it; a
// fault, if any, starts after the load.
BackupResult backUpFully(const std::string& configName, FileSystem& files) {
    FolderStore store(files);
    ConfigFile config(store, configName);
    AreaColors colors{};
    // ADD_FAILURE and not ASSERT_EQ, since the ASSERT macros return without a value and cannot
    // stand in a function that returns one. The helper therefore goes on to ensureBackup() even
    // after a failed load, with the test already marked as failed.
    if (config.loadColors(colors).result != LoadResult::loaded) ADD_FAILURE() << "cannot load " << configName;
    return config.ensureBackup();
}

BackupOutcome backUp(const std::string& configName, FaultyFileSystem& files, Fault fault = Fault::none,
                     const CancelCheck& cancelled = [] { return false; }) {
    FolderStore store(files);
    ConfigFile config(store, configName);
    AreaColors colors{};
    if (config.loadColors(colors).result != LoadResult::loaded) ADD_FAILURE() << "cannot load " << configName;
    // Set only now, so that a fault such as readError strikes the copy and cannot make the load
    // fail instead.
    files.setFault(fault);
    return config.ensureBackup(cancelled).outcome;
}

// For tests that need no further hold on the file system: it lives only as long as this one call.
BackupOutcome backUp(const std::string& configName, Fault fault = Fault::none) {
    FaultyFileSystem files;
    return backUp(configName, files, fault);
}

}  // namespace

TEST(EnsureBackup, CopiesTheWholeFileWithItsPermissionsInTheConfigurationsLetterCase) {
    struct Case {
        const char* config;
        const char* backup;
    };
    // The dot of the configuration's name becomes an underscore and the new ending follows the
    // letter case of the old one: 123.cnf gives 123_cnf.bk1, not 123_cnf.BK1.
    for (const Case c : {Case{"123.CNF", "123_CNF.BK1"}, Case{"123.cnf", "123_cnf.bk1"}}) {
        TempDir folder;
        const Bytes bytes = arbitraryBytes(5000, 11);
        // 0640 is not what a newly created file usually gets, so finding it on the backup shows
        // that the mode was carried over.
        writeFile(c.config, bytes, 0640);
        EXPECT_EQ(backUp(c.config), BackupOutcome::created) << c.config;
        EXPECT_EQ(readFile(c.backup), bytes);
        struct stat status {};
        ::stat(c.backup, &status);
        // The mask drops the file type bits that st_mode also holds.
        EXPECT_EQ(status.st_mode & 0777, 0640u);
        EXPECT_TRUE(onlyTheseFiles({c.config, c.backup})) << "a temporary file was left behind";
    }
}

TEST(EnsureBackup, LeavesAReadableBackupInAnyLetterCaseAsItIs) {
    // The mixed-case 123_Cnf.Bk1 is not a name the program would form for 123.CNF, so finding it
    // takes a search of the folder that ignores letter case.
    for (const char* existing : {"123_cnf.bk1", "123_CNF.BK1", "123_Cnf.Bk1"}) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(429));
        writeFile(existing, arbitraryBytes(429, 2));
        EXPECT_EQ(backUp("123.CNF"), BackupOutcome::existed) << existing;
        EXPECT_EQ(readFile(existing), arbitraryBytes(429, 2));
        EXPECT_TRUE(onlyTheseFiles({"123.CNF", existing}));
    }
}

// Another program rewrites the configuration in place, as a plain copy
// over it does (cut to nothing, then written again), or just writes into
// it, while this copy reads.
class RewrittenDuringCopy : public FileSystem {
public:
    // `rewrites` is how many copyRange calls are disturbed before the file stands still; `cut`
    // chooses between emptying the file first and writing over it in place.
    RewrittenDuringCopy(Bytes rewrite, int rewrites, bool cut)
        : rewrite_(std::move(rewrite)), rewritesLeft_(rewrites), cut_(cut) {}
    ssize_t copyRange(int from, off_t fromOffset, int to, off_t toOffset, std::size_t count) override {
        // With no rewrites left the calls pass straight through, so a later attempt can copy a
        // file at rest.
        if (rewritesLeft_ == 0) return FileSystem::copyRange(from, fromOffset, to, toOffset, count);
        --rewritesLeft_;
        // `from` has to be open for writing for this cut and for the pwrite below; on a read-only
        // descriptor both fail and are reported.
        if (cut_ && ::ftruncate(from, 0) != 0) ADD_FAILURE() << "cannot cut the file";
        // The real copy runs between the cut and the rewrite. With `cut` it finds an empty file;
        // without it, it reads the old bytes, which are out of date as soon as the rewrite lands.
        const ssize_t copied = FileSystem::copyRange(from, fromOffset, to, toOffset, count);
        if (::pwrite(from, rewrite_.data(), rewrite_.size(), 0) != static_cast<ssize_t>(rewrite_.size()))
            ADD_FAILURE() << "cannot write the file again";
        return copied;
    }

private:
    Bytes rewrite_;
    int rewritesLeft_;
    bool cut_;
};

// A disturbed copy is tried again, up to CopyAttempts times. What is published must be the file at
// rest, and must still begin with the bytes that were loaded.
TEST(EnsureBackup, OnlyATrueCopyOfTheFileAsLoadedIsPublished) {
    struct Case {
        const char* what;
        Bytes rewrite;
        int rewrites;
        bool cut;
        BackupOutcome expected;
    };
    const Bytes original = arbitraryBytes(5000, 7);
    Bytes otherTail = original;
    // Flips one bit of byte 4999, which lies beyond the part the load compares: the changed file
    // still counts as the same configuration, and the backup takes the new tail.
    otherTail.back() ^= 1;
    Bytes otherHead = original;
    // Byte 100 lies within the loaded part, so after this change the file is no longer the one
    // that was loaded, and no backup may be published even when the file is at rest again.
    otherHead[100] ^= 1;
    const Case cases[] = {
        {"the same bytes once", original, 1, true, BackupOutcome::created},
        {"the same bytes at every copy", original, CopyAttempts, true, BackupOutcome::changedMeanwhile},
        {"another tail once", otherTail, 1, true, BackupOutcome::created},
        {"another tail written in once", otherTail, 1, false, BackupOutcome::created},
        {"another head once", otherHead, 1, true, BackupOutcome::changedMeanwhile},
    };
    for (const Case& c : cases) {
        TempDir folder;
        writeFile("123.CNF", original);
        // A configuration last written long ago, as they usually are.
        const timeval longAgo[2] = {{946684800, 0}, {946684800, 0}};
        // With an old modification time, a rewrite during the copy moves it by years, not by a
        // step too small for the file system's clock to show.
        ASSERT_EQ(::utimes("123.CNF", longAgo), 0);
        RewrittenDuringCopy files(c.rewrite, c.rewrites, c.cut);
        FolderStore store(files);
        ConfigFile config(store, "123.CNF");
        AreaColors colors{};
        // The load comes before the first disturbed copyRange, so the bytes it remembers are those
        // of `original`.
        ASSERT_EQ(config.loadColors(colors).result, LoadResult::loaded);
        EXPECT_EQ(config.ensureBackup().outcome, c.expected) << c.what;
        if (c.expected == BackupOutcome::created) {
            // Copied again once the file stood still: the file as it is
            // then, which begins as the file loaded.
            EXPECT_EQ(readFile("123_CNF.BK1"), c.rewrite) << c.what;
            EXPECT_TRUE(onlyTheseFiles({"123.CNF", "123_CNF.BK1"})) << c.what;
        } else {
            EXPECT_TRUE(onlyTheseFiles({"123.CNF"})) << c.what;
        }
    }
}

TEST(EnsureBackup, NeverReplacesOrWritesThroughSomethingHoldingTheNameAndSaysWhatItIs) {
    struct Case {
        const char* name;
        // An ASSERT that fails inside one of these functions leaves only that function; the test
        // itself goes on to the checks below.
        void (*make)();
        NameHolder holder;
    };
    // The device is reached through a link to /dev/null, as making a device node would need root.
    // A link that leads somewhere is thus reported as what it leads to, and only one that leads
    // nowhere as danglingLink.
    const Case cases[] = {
        {"dangling link", [] { ASSERT_EQ(::symlink("elsewhere", "123_CNF.BK1"), 0); }, NameHolder::danglingLink},
        {"directory", [] { ASSERT_EQ(::mkdir("123_cnf.bk1", 0755), 0); }, NameHolder::folder},
        {"fifo", [] { ASSERT_EQ(::mkfifo("123_CNF.BK1", 0644), 0); }, NameHolder::fifo},
        {"device", [] { ASSERT_EQ(::symlink("/dev/null", "123_CNF.BK1"), 0); }, NameHolder::device},
    };
    for (const Case& c : cases) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(429));
        c.make();
        const BackupResult result = backUpFully("123.CNF", systemFileSystem());
        EXPECT_EQ(result.outcome, BackupOutcome::nameTaken) << c.name;
        EXPECT_EQ(result.holder, c.holder) << c.name;
        // Creating the backup through the dangling link would have made this file.
        EXPECT_FALSE(fileExists("elsewhere")) << c.name;
        // The configuration and whatever holds the name: no temporary was left, and the holder was
        // not removed.
        EXPECT_EQ(directoryNames().size(), 2u) << c.name;
    }
}

TEST(EnsureBackup, AnUnreadableBackupIsKeptAndTheRunCannotGoOn) {
    TempDir folder;
    // Mode 0666 lets the unprivileged user open the configuration, so that only the backup, with
    // mode 0000, is out of reach. Root would read it in spite of its mode, hence the change of
    // user.
    writeFile("123.CNF", arbitraryBytes(429), 0666);
    writeFile("123_CNF.BK1", {1, 2, 3}, 0000);
    int status = 0;
    const bool ran = runUnprivileged(folder.path(), [] {
        const BackupResult result = backUpFully("123.CNF", systemFileSystem());
        // Ends the child at once and runs no destructors, so it cannot clear away the folder the
        // parent still has to look at. The three conditions are folded into one exit code, 0
        // meaning that all of them held.
        std::_Exit(result.outcome == BackupOutcome::nameTaken && result.holder == NameHolder::unreadable &&
                           result.reason == EACCES
                       ? 0
                       : 1);
    }, status);
    if (!ran) GTEST_SKIP() << "cannot drop privileges to user nobody here";
    EXPECT_EQ(status, 0);
    ::chmod("123_CNF.BK1", 0644);
    // The file is given back its read permission first, so this looks at the bytes and not at the
    // access rights.
    EXPECT_EQ(readFile("123_CNF.BK1"), (Bytes{1, 2, 3}));
    EXPECT_EQ(directoryNames().size(), 2u);
}

TEST(EnsureBackup, AnyFailedStepGivesFailedAndLeavesNoPartialCopy) {
    struct Case {
        Fault fault;
        // The errno of the step that failed. Clearing up afterwards makes system calls of its own,
        // and these must not replace it in the result.
        int reason;
    };
    for (const Case c : {Case{Fault::readError, EIO}, Case{Fault::shortWrite, ENOSPC}, Case{Fault::writeError, EIO},
                         Case{Fault::fsyncError, EIO}, Case{Fault::closeError, EIO}, Case{Fault::fchmodError, EPERM},
                         Case{Fault::syncDirectoryError, EIO}, Case{Fault::temporaryCheckError, EIO}}) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(3000));
        FaultyFileSystem files;
        FolderStore store(files);
        ConfigFile config(store, "123.CNF");
        AreaColors colors{};
        ASSERT_EQ(config.loadColors(colors).result, LoadResult::loaded);
        files.setFault(c.fault);
        const BackupResult result = config.ensureBackup();
        EXPECT_EQ(result.outcome, BackupOutcome::failed) << static_cast<int>(c.fault);
        EXPECT_EQ(result.reason, c.reason) << static_cast<int>(c.fault);
        // This holds for syncDirectoryError too: when the folder cannot be synced, neither the
        // temporary nor the backup's own name may remain.
        EXPECT_TRUE(onlyTheseFiles({"123.CNF"})) << static_cast<int>(c.fault);
    }
}

// Covers the second way of giving the finished copy its name: a hard link is tried first, then a
// rename that refuses to replace an existing file. Both leave the name either free or holding the
// whole copy.
TEST(EnsureBackup, WithoutHardLinksTheCopyIsRenamedIntoPlace) {
    TempDir folder;
    writeFile("123.CNF", arbitraryBytes(700));
    EXPECT_EQ(backUp("123.CNF", Fault::linkUnsupported), BackupOutcome::created);
    EXPECT_EQ(readFile("123_CNF.BK1"), arbitraryBytes(700));
    EXPECT_TRUE(onlyTheseFiles({"123.CNF", "123_CNF.BK1"}));
}

TEST(EnsureBackup, AFullDiskGivesFailedAndNoPartialCopy) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    TempDir folder;
    ::mkdir("small", 0755);
    if (::mount("tmpfs", "small", "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Declared after `folder`, so it is destroyed first and the mount is gone before the folder is
    // cleared away. MNT_DETACH lets the unmount work even if a failed ASSERT leaves the test with
    // `small` as its current folder.
    struct Unmount {
        ~Unmount() { ::umount2("small", MNT_DETACH); }
    } unmount;
    ASSERT_EQ(::chdir("small"), 0);
    // The 40 KB configuration fits into the 64 KB file system, but leaves at most 24 KB, too
    // little for a second copy of 40 KB.
    writeFile("123.CNF", arbitraryBytes(40 * 1024));
    const BackupOutcome outcome = backUp("123.CNF");
    // Listed while still inside the small file system, and checked only after leaving it.
    const std::vector<std::string> names = directoryNames();
    ASSERT_EQ(::chdir(".."), 0);
    EXPECT_EQ(outcome, BackupOutcome::failed);
    EXPECT_EQ(names, std::vector<std::string>{"123.CNF"});
}

TEST(EnsureBackup, CopiesTheFileTheLoadOpenedEvenWhenTheNameIsSwappedMeanwhile) {
    TempDir folder;
    writeFile("123.CNF", arbitraryBytes(2000, 1));
    FaultyFileSystem files;
    FolderStore store(files);
    ConfigFile config(store, "123.CNF");
    AreaColors colors{};
    ASSERT_EQ(config.loadColors(colors).result, LoadResult::loaded);
    // Same length but other contents, so only the bytes can tell which of the two files was
    // copied.
    writeFile("other", arbitraryBytes(2000, 2));
    // The rename gives the name to another file, while the one that was loaded lives on without a
    // name as long as it is held open. A backup that opened 123.CNF afresh would copy the wrong
    // bytes.
    ASSERT_EQ(::rename("other", "123.CNF"), 0);
    EXPECT_EQ(config.ensureBackup().outcome, BackupOutcome::created);
    EXPECT_EQ(readFile("123_CNF.BK1"), arbitraryBytes(2000, 1));
}

TEST(EnsureBackup, ASparseFileKeepsItsHoles) {
    TempDir folder;
    constexpr off_t Size = off_t{1} << 30;
    // 12345 is three blocks of 4096 and 57 bytes more, so the data starts inside a block and not
    // on its edge.
    constexpr off_t Middle = Size / 2 + 12345;
    const Bytes head = arbitraryBytes(429, 3);
    const Bytes middle = arbitraryBytes(5000, 4);
    {
        const int fd = ::open("123.CNF", O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        ASSERT_EQ(::pwrite(fd, middle.data(), middle.size(), Middle), static_cast<ssize_t>(middle.size()));
        // The data ends a little past the middle; extending the file to 1 GB needs no write and
        // leaves the rest without storage. A copy that stops at the last data would come out too
        // short.
        ASSERT_EQ(::ftruncate(fd, Size), 0);  // and a hole at the end
        // SEEK_HOLE gives the first hole at or after offset 0. A file system that knows no holes
        // answers with the end of the file, here Size, which is not below Size / 2, and the test
        // is skipped.
        const bool holesShown = ::lseek(fd, 0, SEEK_HOLE) < Size / 2;
        ::close(fd);
        if (!holesShown) GTEST_SKIP() << "this file system shows no holes";
    }

    ASSERT_EQ(backUp("123.CNF"), BackupOutcome::created);
    struct stat copy {};
    ASSERT_EQ(::stat("123_CNF.BK1", &copy), 0);
    EXPECT_EQ(copy.st_size, Size);
    // st_blocks counts units of 512 bytes. The real data is under 6 KB, so 16 MB leaves ample room
    // for block rounding and is still far below the full 1 GB.
    EXPECT_LT(copy.st_blocks * 512, 16 * 1024 * 1024) << "the holes were written out";
    const int fd = ::open("123_CNF.BK1", O_RDONLY);
    // One byte more on either side of the middle data. Reading from Middle - 1 puts a hole's byte
    // first and last, both of which must be zero, and the data itself at index 1, so a copy
    // shifted by one byte is noticed.
    Bytes readBack(middle.size() + 2);
    ASSERT_EQ(::pread(fd, readBack.data(), readBack.size(), Middle - 1),
              static_cast<ssize_t>(readBack.size()));
    Bytes readHead(head.size());
    ASSERT_EQ(::pread(fd, readHead.data(), readHead.size(), 0), static_cast<ssize_t>(head.size()));
    ::close(fd);
    EXPECT_EQ(readHead, head);
    EXPECT_EQ(readBack.front(), 0);
    EXPECT_EQ(readBack.back(), 0);
    EXPECT_TRUE(std::equal(middle.begin(), middle.end(), readBack.begin() + 1));
}

TEST(EnsureBackup, ACancelledCopyStopsAndLeavesNothingBehind) {
    // 9 MB of data: more than one piece of the copy, so the cancel can come
    // before the first piece, in the middle or at the very end.
    for (const int answersBeforeCancel : {0, 1, 3}) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(9 * 1024 * 1024, 5));
        // Counts the questions over the whole copy. With answersBeforeCancel 1 the first question
        // sees 0 >= 1 and goes on, the second sees 1 >= 1 and cancels; with 3 it is the fourth
        // that cancels, so the copy has to ask at least four times.
        int asked = 0;
        FaultyFileSystem files;
        const BackupOutcome outcome =
            backUp("123.CNF", files, Fault::none, [&] { return asked++ >= answersBeforeCancel; });
        EXPECT_EQ(outcome, BackupOutcome::cancelled) << answersBeforeCancel;
        EXPECT_TRUE(onlyTheseFiles({"123.CNF"})) << answersBeforeCancel;
    }
}

TEST(EnsureBackup, MadeByRootTheCopyBelongsToTheConfigurationsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "changing a file's owner needs root";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody here";
    TempDir folder;
    writeFile("123.CNF", arbitraryBytes(429), 0640);
    // Without this the configuration would belong to root, and a backup that root simply created
    // would pass the checks below.
    ASSERT_EQ(::chown("123.CNF", nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(backUp("123.CNF"), BackupOutcome::created);
    struct stat status {};
    ASSERT_EQ(::stat("123_CNF.BK1", &status), 0);
    EXPECT_EQ(status.st_uid, nobody->pw_uid);
    EXPECT_EQ(status.st_gid, nobody->pw_gid);
    // The wider mask takes in the set-id and sticky bits, so the backup must not have gained one
    // of these either.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(EnsureBackup, WithoutLocksTheBackupIsMadeAndNoTemporaryIsLeft) {
    // Three errors with which a system or file system can say that it offers no locks; each must
    // lead to going on without them, not to a failed backup.
    for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS}) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(3000, 4));
        // A temporary some other run left: without locks nothing tells
        // whether that run still writes it, so it stays.
        writeFile("123_CNF.BK1.partAbC123", {1, 2, 3});
        FaultyFileSystem files;
        files.setLocksUnsupported(error);
        EXPECT_EQ(backUpFully("123.CNF", files).outcome, BackupOutcome::created) << error;
        EXPECT_EQ(readFile("123_CNF.BK1"), arbitraryBytes(3000, 4)) << error;
        // A second run, which must find the first one's backup and leave it alone.
        EXPECT_EQ(backUpFully("123.CNF", files).outcome, BackupOutcome::existed) << error;
        EXPECT_TRUE(onlyTheseFiles({"123.CNF", "123_CNF.BK1", "123_CNF.BK1.partAbC123"})) << error;
    }
}

TEST(EnsureBackup, WithoutLocksAFailedCopyLeavesNoTemporaryEither) {
    for (const Fault fault : {Fault::temporaryCheckError, Fault::writeError, Fault::fsyncError, Fault::closeError,
                              Fault::fchmodError, Fault::syncDirectoryError}) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(3000));
        FaultyFileSystem files;
        files.setLocksUnsupported(ENOLCK);
        // Locks are already missing during the load, while the fault starts only after it. The
        // copy then has to remove its own temporary without a lock to show whose it is.
        EXPECT_EQ(backUp("123.CNF", files, fault), BackupOutcome::failed) << static_cast<int>(fault);
        EXPECT_TRUE(onlyTheseFiles({"123.CNF"})) << static_cast<int>(fault);
    }
}

// The name is free when the copy begins and taken by the time it is to be published. What then
// holds it decides the outcome: a true copy is accepted as the backup, an empty file is replaced.
TEST(EnsureBackup, ANameTakenMeanwhileByATrueBackupIsABackupThatExists) {
    struct Case {
        Fault fault;  // how the copy gets its name
        TakenMeanwhile taken;
        BackupOutcome expected;
    };
    // A true copy is tried with each of the three ways to the name: the link, the exclusive
    // rename, and the claim used when both are unsupported.
    const Case cases[] = {
        {Fault::none, TakenMeanwhile::trueCopy, BackupOutcome::existed},
        {Fault::linkUnsupported, TakenMeanwhile::trueCopy, BackupOutcome::existed},
        {Fault::linkAndRenameUnsupported, TakenMeanwhile::trueCopy, BackupOutcome::existed},
        // An empty file is no backup, whoever made it: the copy replaces it.
        {Fault::none, TakenMeanwhile::emptyFile, BackupOutcome::replacedEmpty},
        {Fault::linkAndRenameUnsupported, TakenMeanwhile::emptyFile, BackupOutcome::replacedEmpty},
    };
    for (const Case& c : cases) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(5000, 8));
        FaultyFileSystem files(c.fault);
        files.setTakenMeanwhile(c.taken);
        EXPECT_EQ(backUpFully("123.CNF", files).outcome, c.expected) << static_cast<int>(c.fault);
        // The same bytes are expected for both outcomes, whether the backup is the other program's
        // true copy or the one made here.
        EXPECT_EQ(readFile("123_CNF.BK1"), arbitraryBytes(5000, 8)) << static_cast<int>(c.fault);
        EXPECT_TRUE(onlyTheseFiles({"123.CNF", "123_CNF.BK1"})) << static_cast<int>(c.fault);
    }
}

// Forks four runs that have all loaded the same file, lets them go at the same moment, and
// collects their outcomes as exit codes. Ten rounds give them more chances to meet at different
// steps.
TEST(EnsureBackup, RunsStartedTogetherAllGoOnWithOneTrueBackup) {
    constexpr int Runs = 4;
    for (int round = 0; round < 10; ++round) {
        TempDir folder;
        const Bytes original = arbitraryBytes(200 * 1024, static_cast<std::uint32_t>(round));
        writeFile("123.CNF", original);
        // Nothing is ever written into this pipe. A read on it returns 0 once no write end is open
        // any more, so each child first closes the one it inherited; otherwise its own copy would
        // keep it waiting for good.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int run = 0; run < Runs; ++run) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                FolderStore store(systemFileSystem());
                ConfigFile config(store, "123.CNF");
                AreaColors colors{};
                // Loading comes before the wait, so that the runs compete over the backup and not
                // over the load. The codes 10 and 11 show up in the message below when a child
                // could not get as far as the backup.
                if (config.loadColors(colors).result != LoadResult::loaded) std::_Exit(10);
                char go = 0;
                if (::read(start[0], &go, 1) != 0) std::_Exit(11);  // all start when the pipe closes
                // The child ends here and never goes back to the loop, where it would fork runs of
                // its own, nor to the destructors of the test.
                std::_Exit(static_cast<int>(config.ensureBackup().outcome));
            }
            ASSERT_GT(child, 0);
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);
        int created = 0;
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const auto outcome = static_cast<BackupOutcome>(WEXITSTATUS(status));
            EXPECT_TRUE(outcome == BackupOutcome::created || outcome == BackupOutcome::existed)
                << "round " << round << ": " << WEXITSTATUS(status);
            // Adds 1 for each run that reports the backup as its own.
            created += outcome == BackupOutcome::created;
        }
        // At least one, not exactly one: what has to hold is that a single whole backup is there
        // at the end and that no run gave up.
        EXPECT_GE(created, 1) << round;
        EXPECT_EQ(readFile("123_CNF.BK1"), original) << round;
        EXPECT_TRUE(onlyTheseFiles({"123.CNF", "123_CNF.BK1"})) << round;
    }
}

// Looks at the backup's name after every step that could change it: it
// must lead to nothing, to an empty file, which is no backup, or to the
// whole copy, never to a part of one a later run would keep.
class BackupNameWatch : public FaultyFileSystem {
public:
    // With neither links nor the exclusive rename, the name has to be claimed before the copy can
    // take it, which is the one way where something unfinished could show under it.
    BackupNameWatch(Bytes whole) : FaultyFileSystem(Fault::linkAndRenameUnsupported), whole_(std::move(whole)) {}
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
        // The real call is made first, as the argument of watched(), so the look at the name comes
        // after the step. A new FileSystem call that can change the folder needs an override like
        // these, or its effect goes unseen.
        return watched(FaultyFileSystem::pwrite(fd, buffer, count, offset));
    }
    ssize_t copyRange(int from, off_t fromOffset, int to, off_t toOffset, std::size_t count) override {
        return watched(FaultyFileSystem::copyRange(from, fromOffset, to, toOffset, count));
    }
    int ftruncate(int fd, off_t length) override { return watched(FaultyFileSystem::ftruncate(fd, length)); }
    int createExclusive(const std::string& name) override { return watched(FaultyFileSystem::createExclusive(name)); }
    int renameReplacing(const std::string& from, const std::string& to) override {
        return watched(FaultyFileSystem::renameReplacing(from, to));
    }
    int unlink(const std::string& name) override { return watched(FaultyFileSystem::unlink(name)); }
    int close(int fd) override { return watched(FaultyFileSystem::close(fd)); }
    // The size of the backup after each watched step at which the name existed, in the order of
    // the steps.
    std::vector<std::size_t> lengthsSeen;
    int partCopiesSeen = 0;

private:
    template <typename Result>
    Result watched(Result result) {
        struct stat status {};
        // lstat does not follow a link, so this asks whether the name itself is there. While it is
        // free nothing is recorded, which is why lengthsSeen begins with the claim.
        if (::lstat("123_CNF.BK1", &status) == 0) {
            const Bytes now = readFile("123_CNF.BK1");
            lengthsSeen.push_back(now.size());
            // An empty file passes as the claim and equality with whole_ as the finished copy;
            // whatever lies between is a part copy.
            if (!now.empty() && now != whole_) ++partCopiesSeen;
        }
        return result;
    }
    Bytes whole_;
};

TEST(EnsureBackup, WithoutHardLinksOrAnExclusiveRenameTheNameNeverHoldsAPartCopy) {
    for (const std::size_t size : {std::size_t{429}, std::size_t{300 * 1024}}) {
        TempDir folder;
        writeFile("123.CNF", arbitraryBytes(size, 3), 0640);
        // The same size and seed as the configuration, so whole_ is what the finished backup must
        // hold.
        BackupNameWatch files(arbitraryBytes(size, 3));
        EXPECT_EQ(backUpFully("123.CNF", files).outcome, BackupOutcome::created) << size;
        EXPECT_EQ(readFile("123_CNF.BK1"), arbitraryBytes(size, 3)) << size;
        struct stat status {};
        ASSERT_EQ(::stat("123_CNF.BK1", &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0640u);
        EXPECT_TRUE(onlyTheseFiles({"123.CNF", "123_CNF.BK1"})) << size;
        EXPECT_EQ(files.partCopiesSeen, 0) << size;
        // The name was claimed with an empty file first, then held the copy.
        EXPECT_FALSE(files.lengthsSeen.empty()) << size;
        // EXPECT_FALSE does not stop the test, and front() on an empty vector is undefined.
        if (!files.lengthsSeen.empty()) {
            EXPECT_EQ(files.lengthsSeen.front(), 0u) << size;
        }
    }
}

namespace {

// The output of a command, without its last line end; empty when it fails.
std::string commandOutput(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // pclose gives the command's exit status, so output from a command that failed is thrown away.
    if (::pclose(pipe) != 0) return {};
    if (output.ends_with('\n')) output.pop_back();
    return output;
}

// True only when the command could be run and ended with status 0; its error messages are
// discarded.
bool runs(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

// An exFAT file system through FUSE, as on a USB stick, where hard links
// and the exclusive rename fail: only where root may mount one here.
TEST(EnsureBackup, OnExfatThroughFuseTheBackupIsMadeAndKept) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
    if (!runs("command -v mkfs.exfat && command -v mount.exfat-fuse && command -v losetup"))
        GTEST_SKIP() << "no exFAT tools (exfatprogs, exfat-fuse) here";
    TempDir folder;
    ASSERT_EQ(::mkdir("stick", 0755), 0);
    writeFile("disk.img", {});
    // Gives the image its 16 MB length without writing them.
    ASSERT_EQ(::truncate("disk.img", 16 * 1024 * 1024), 0);
    if (!runs("mkfs.exfat disk.img")) GTEST_SKIP() << "cannot make an exFAT file system here";
    // losetup prints the device it chose; commandOutput strips the line end, so the name can go
    // straight into the commands below.
    const std::string device = commandOutput("losetup --find --show " + folder.path() + "/disk.img");
    if (device.empty()) GTEST_SKIP() << "no loop device here";
    // Undoes the steps in reverse: the file system must be unmounted before its loop device can be
    // released. Being declared after `folder`, it also runs before the folder and the image in it
    // are removed.
    struct Detach {
        std::string device;
        bool mounted = false;
        ~Detach() {
            if (mounted) runs("umount stick");
            runs("losetup -d " + device);
        }
    } detach{device};
    if (!runs("mount.exfat-fuse " + device + " stick")) GTEST_SKIP() << "cannot mount exFAT through FUSE here";
    detach.mounted = true;
    writeFile("stick/probe", {1});
    // A link that works means the driver supports hard links, and the fallback this test is for
    // would not be reached. Both probe files are removed, so the listings below stay exact.
    const bool linksWork = ::link("stick/probe", "stick/probe2") == 0;
    ::unlink("stick/probe");
    ::unlink("stick/probe2");
    if (linksWork) GTEST_SKIP() << "this exFAT has hard links, so nothing falls back";

    const Bytes original = arbitraryBytes(5000, 12);
    writeFile("stick/123.CNF", original);
    // Two runs, each with its own store and configuration: the first makes the backup, the second
    // has to recognise it.
    for (const BackupOutcome expected : {BackupOutcome::created, BackupOutcome::existed}) {
        // The folder is given as a prefix, so the test never makes `stick` its current folder,
        // which would keep the umount from succeeding.
        FolderStore store(systemFileSystem(), "stick/");
        ConfigFile config(store, "123.CNF");
        AreaColors colors{};
        ASSERT_EQ(config.loadColors(colors).result, LoadResult::loaded);
        EXPECT_EQ(config.ensureBackup().outcome, expected);
        EXPECT_EQ(readFile("stick/123_CNF.BK1"), original);
        std::vector<std::string> names = directoryNames("stick");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"123.CNF", "123_CNF.BK1"}));
    }
}
