#include "driver/config_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "driver/messages.h"
#include "config/folder_store.h"
#include "support/faulty_file_system.h"
#include "support/open_descriptors.h"
#include "support/temp_dir.h"

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// A slow disk: the copy moves 64 KB at a time, 20 ms each, so the whole
// copy would take seconds; the first piece sends `signal` to the process.
class SlowCopyFileSystem : public FileSystem {
public:
    SlowCopyFileSystem(int signal, int reportFd) : signal_(signal), reportFd_(reportFd) {}
    ssize_t copyRange(int from, off_t fromOffset, int to, off_t toOffset, std::size_t count) override {
        if (!sent_) {
            sent_ = true;
            const long long sentAt = monotonicNanoseconds();
            if (::write(reportFd_, &sentAt, sizeof sentAt) != sizeof sentAt) std::_Exit(3);
            ::kill(::getpid(), signal_);
        }
        const timespec pause{0, 20'000'000};
        nanosleep(&pause, nullptr);
        return FileSystem::copyRange(from, fromOffset, to, toOffset, std::min<std::size_t>(count, 65536));
    }

private:
    int signal_;
    int reportFd_;
    bool sent_ = false;
};

struct ChildEnd {
    int status = 0;
    long long nanosecondsAfterSignal = 0;
};

// Runs the start-up in a child process that gets `signal` during the
// backup copy; `ignored` makes the child ignore it, as under nohup.
ChildEnd startUpInterruptedBy(int signal, bool ignored) {
    int report[2];
    if (::pipe(report) != 0) ADD_FAILURE() << "pipe";
    const pid_t child = fork();
    if (child == 0) {
        // As a program started from a shell: the signal at its default
        // action (or ignored) and not blocked.
        ::signal(signal, ignored ? SIG_IGN : SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        SlowCopyFileSystem files(signal, report[1]);
        FolderStore store(files);
        const ConfigNames names = nameConfiguration(store, {});
        ConfigFile config(store, names.file);
        AreaColors colors{};
        BackupOutcome outcome = BackupOutcome::failed;
        const ConfigStep started = startConfiguration(config, colors, names, outcome);
        std::_Exit(started.ready && outcome == BackupOutcome::created ? 0 : 1);
    }
    ::close(report[1]);
    ChildEnd end;
    waitpid(child, &end.status, 0);
    const long long endedAt = monotonicNanoseconds();
    long long sentAt = 0;
    if (::read(report[0], &sentAt, sizeof sentAt) != sizeof sentAt) ADD_FAILURE() << "no signal was sent";
    ::close(report[0]);
    end.nanosecondsAfterSignal = endedAt - sentAt;
    return end;
}

// The copy is killed outright in the middle: the second piece of it never
// comes, and nothing of the program runs after that.
class KilledCopyFileSystem : public FileSystem {
public:
    ssize_t copyRange(int from, off_t fromOffset, int to, off_t toOffset, std::size_t count) override {
        if (pieces_++ == 1) ::raise(SIGKILL);
        return FileSystem::copyRange(from, fromOffset, to, toOffset, std::min<std::size_t>(count, 65536));
    }

private:
    int pieces_ = 0;
};

// Looks, while the copy writes, whether anyone else could take the lock on
// its temporary.
class LockProbeFileSystem : public FileSystem {
public:
    ssize_t copyRange(int from, off_t fromOffset, int to, off_t toOffset, std::size_t count) override {
        const int other = ::open(("/proc/self/fd/" + std::to_string(to)).c_str(), O_RDONLY | O_CLOEXEC);
        temporaryHeld = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (other >= 0) ::close(other);
        return FileSystem::copyRange(from, fromOffset, to, toOffset, count);
    }
    bool temporaryHeld = false;
};

BackupOutcome startUp(FileSystem& files) {
    FolderStore store(files);
    const ConfigNames names = nameConfiguration(store, {});
    ConfigFile config(store, names.file);
    AreaColors colors{};
    BackupOutcome outcome = BackupOutcome::failed;
    if (!startConfiguration(config, colors, names, outcome).ready) ADD_FAILURE() << "the start-up failed";
    return outcome;
}

}  // namespace

TEST(StartConfiguration, ATerminationSignalDuringTheCopyEndsTheRunPromptlyWithNothingLeft) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir folder;
        const Bytes original = withDefaultColors(arbitraryBytes(8 * 1024 * 1024, 6));
        writeFile("123.CNF", original);
        const ChildEnd end = startUpInterruptedBy(signal, false);
        ASSERT_TRUE(WIFSIGNALED(end.status)) << strsignal(signal) << ": the run went on";
        EXPECT_EQ(WTERMSIG(end.status), signal);
        EXPECT_LT(end.nanosecondsAfterSignal, 200'000'000LL) << strsignal(signal);
        EXPECT_EQ(directoryNames(), std::vector<std::string>{"123.CNF"}) << strsignal(signal);
        EXPECT_EQ(readFile("123.CNF"), original);
    }
}

TEST(StartConfiguration, AnIgnoredSignalDuringTheCopyLetsTheBackupBeMade) {
    TempDir folder;
    const Bytes original = withDefaultColors(arbitraryBytes(200 * 1024, 6));
    writeFile("123.CNF", original);
    const ChildEnd end = startUpInterruptedBy(SIGHUP, true);
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 0);
    EXPECT_EQ(readFile("123_CNF.BK1"), original);
}

// After start-up the only descriptor left is the one that holds the
// configuration without reading or writing it: nothing of the copy, the
// backup or the folder stays open.
TEST(StartConfiguration, NoFileStaysOpenAfterStartUp) {
    TempDir folder;
    writeFile("123.CNF", withDefaultColors(arbitraryBytes(429)));
    const std::vector<OpenDescriptor> before = openDescriptors();
    FaultyFileSystem files;
    FolderStore store(files);
    ConfigFile config(store, "123.CNF");
    AreaColors colors{};
    BackupOutcome outcome = BackupOutcome::failed;
    EXPECT_TRUE(startConfiguration(config, colors, nameConfiguration(store, {}), outcome).ready);
    ASSERT_TRUE(fileExists("123_CNF.BK1"));
    const std::vector<OpenDescriptor> after = openDescriptors();
    ASSERT_EQ(after.size(), before.size() + 1);
    const std::vector<OpenDescriptor> held = descriptorsOf(folder.path() + "/123.CNF");
    ASSERT_EQ(held.size(), 1u);
    EXPECT_TRUE(held.front().pathOnly());
}

TEST(StartConfiguration, AStartUpKilledDuringTheCopyLeavesNoBackupAndTheNextRunMakesIt) {
    TempDir folder;
    const Bytes original = withDefaultColors(arbitraryBytes(300 * 1024, 6));
    writeFile("123.CNF", original);
    const pid_t child = fork();
    if (child == 0) {
        KilledCopyFileSystem files;
        startUp(files);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the copy was not killed";
    const std::vector<std::string> left = directoryNames();
    EXPECT_FALSE(fileExists("123_CNF.BK1")) << "a partial copy has the backup's name";
    EXPECT_EQ(left.size(), 2u) << "the killed copy's temporary is not there";

    // The next run removes what the killed copy left and makes the backup.
    FaultyFileSystem files;
    EXPECT_EQ(startUp(files), BackupOutcome::created);
    EXPECT_EQ(readFile("123_CNF.BK1"), original);
    std::vector<std::string> names = directoryNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"123.CNF", "123_CNF.BK1"}));
}

TEST(StartConfiguration, OnlyTemporariesOfItsOwnBackupThatNoCopyHoldsAreRemoved) {
    TempDir folder;
    writeFile("123.CNF", withDefaultColors(arbitraryBytes(429)));
    const std::vector<std::string> kept = {"123_CNF.BK1.partHeld01", "123_CNF.BK1.part1", "123_cnf.bk1.partAbCdEf",
                                           "Colours_Cfg.BK1.partAbCdEf"};
    for (const std::string& name : kept) writeFile(name, {1, 2, 3});
    writeFile("123_CNF.BK1.partGone01", {1, 2, 3});
    // A copy still writing holds its temporary locked.
    const int held = ::open("123_CNF.BK1.partHeld01", O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    LockProbeFileSystem files;
    EXPECT_EQ(startUp(files), BackupOutcome::created);
    EXPECT_TRUE(files.temporaryHeld) << "the copy's own temporary was not locked while written";
    ::close(held);
    for (const std::string& name : kept) EXPECT_TRUE(fileExists(name)) << name;
    EXPECT_FALSE(fileExists("123_CNF.BK1.partGone01"));
}
