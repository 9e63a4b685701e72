#include "driver/config_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "driver/messages.h"
#include "support/faulty_file_system.h"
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
        const ConfigNames names = nameConfiguration(files, {});
        ConfigFile config(files, names.file);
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

TEST(StartConfiguration, NoFileStaysOpenAfterStartUp) {
    TempDir folder;
    writeFile("123.CNF", withDefaultColors(arbitraryBytes(429)));
    FaultyFileSystem files;
    ConfigFile config(files, "123.CNF");
    AreaColors colors{};
    BackupOutcome outcome = BackupOutcome::failed;
    EXPECT_TRUE(startConfiguration(config, colors, nameConfiguration(files, {}), outcome).ready);
    EXPECT_EQ(config.startUpDescriptor(), -1);
}
