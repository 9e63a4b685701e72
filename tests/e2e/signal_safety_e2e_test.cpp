// What the tests' own signals may reach: only the process a test started
// and checked. Every refusal here is asked with signal 0, which sends
// nothing even where a check were missing, and would then be answered with
// success: so a missing check fails the test and harms no process.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/end_signals.h"
#include "e2e/tmux_session.h"
#include "support/checked_signal.h"
#include "support/temp_dir.h"

namespace {

const std::string SleepBinary = "/bin/sleep";

// A process started beside the checks, which must live through them.
class Bystander {
public:
    Bystander() {
        pid_ = fork();
        if (pid_ == 0) {
            ::execl(SleepBinary.c_str(), "sleep", "60", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        // Until it runs sleep, it is not yet the process to check.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (pid_ > 0 && !runsBinary(pid_, SleepBinary) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Bystander() { endOwnChild(pid_); }
    Bystander(const Bystander&) = delete;
    Bystander& operator=(const Bystander&) = delete;

    pid_t pid() const { return pid_; }
    bool alive() { return pid_ > 1 && ::waitpid(pid_, &status_, WNOHANG) == 0; }
    // The wait status once it has ended within `wait`.
    std::optional<int> endedWithin(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
                pid_ = -1;
                return status_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
};

// A child that has ended and been waited for: its number names no process
// of the test's any more.
pid_t reapedChild() {
    const pid_t child = fork();
    if (child == 0) std::_Exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

bool refused(const std::string& answer) { return answer.find("nothing was signalled") != std::string::npos; }

// Whether this process is in a PID namespace other than the one whose
// inode number `OUTER_PID_NAMESPACE` holds: the namespace script's own,
// where a signal that went astray could end only what it holds.
bool inPrivatePidNamespace() {
    const char* outer = std::getenv("OUTER_PID_NAMESPACE");
    struct stat own {};
    return outer != nullptr && *outer != '\0' && ::stat("/proc/self/ns/pid", &own) == 0 &&
           std::to_string(own.st_ino) != outer;
}

}  // namespace

TEST(SignalSafety, OnlyTheCheckedChildRunningTheExpectedProgramIsSignalled) {
    Bystander bystander;
    ASSERT_TRUE(runsBinary(bystander.pid(), SleepBinary)) << "the bystander did not start";
    const pid_t self = ::getpid();
    struct Case {
        const char* name;
        pid_t pid;
        pid_t parent;
        std::string binary;
    };
    const Case cases[] = {
        {"0, the test's own process group", 0, self, SleepBinary},
        {"-1, every process that may be signalled", -1, self, SleepBinary},
        {"the bystander's process group", -bystander.pid(), self, SleepBinary},
        {"1, the first process", 1, 0, SleepBinary},
        {"the test's own process", self, ::getppid(), PALETTEMASTER_BINARY},
        {"the bystander, expected as another's child", bystander.pid(), ::getppid(), SleepBinary},
        {"the bystander, expected as the child of pid 1", bystander.pid(), 1, SleepBinary},
        {"the bystander, expected to run the editor", bystander.pid(), self, PALETTEMASTER_BINARY},
        {"a child already waited for", reapedChild(), self, SleepBinary},
    };
    for (const Case& c : cases) {
        const std::string answer = signalChecked(c.pid, 0, c.parent, c.binary);
        EXPECT_TRUE(refused(answer)) << c.name << ": " << (answer.empty() ? "signalled" : answer);
    }
    EXPECT_TRUE(bystander.alive());

    EXPECT_EQ(signalChecked(bystander.pid(), SIGTERM, self, SleepBinary), "") << "checked right, it is signalled";
    const std::optional<int> status = bystander.endedWithin(std::chrono::seconds(5));
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << "wait status " << *status;
}

// As when the pane's shell could not start the editor, or the editor has
// ended: the pane has no child running it, and no number stands in.
TEST(SignalSafety, APaneWhoseCommandHasEndedOrRunsAnotherProgramGetsNothing) {
    TempDir folder;
    Bystander bystander;
    struct Case {
        const char* name;
        std::string command;
        bool ends;  // else it is still running when asked
    };
    const Case cases[] = {
        {"a command that ends at once", "true", true},
        {"the editor refusing its command line", std::string(PALETTEMASTER_BINARY) + " --no-such-option", true},
        {"a command that cannot be found", "./no-such-program", true},
        {"another program", SleepBinary + " 30", false},
    };
    for (const Case& c : cases) {
        TmuxSession session(folder.path(), c.command);
        if (c.ends) {
            EXPECT_NE(session.waitForExit(), -1) << c.name << ": the pane's command did not end";
        } else {
            ASSERT_TRUE(session.waitFor([&](const CapturedScreen&) {
                const std::string shell = session.display("#{pane_pid}");
                return !shell.empty() && !childrenRunning(std::atoi(shell.c_str()), SleepBinary).empty();
            })) << c.name << ": the pane's command did not start";
        }
        const std::string answer = session.signalCommand(0, PALETTEMASTER_BINARY);
        EXPECT_TRUE(refused(answer)) << c.name << ": " << (answer.empty() ? "signalled" : answer);
    }
    EXPECT_TRUE(bystander.alive());
}

// The shell variable names a shell that lets nobody in, as a build user's
// login shell does: the pane still runs its command with /bin/sh.
TEST(SignalSafety, ThePaneRunsItsCommandWithShWhateverShellNames) {
    TempDir folder;
    const char* before = std::getenv("SHELL");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("SHELL", "/usr/sbin/nologin", 1);
    TmuxSession session(folder.path(), "echo pane-ran; read line");
    const bool ran = session.waitForText("pane-ran");
    const std::string shell = session.display("#{pane_pid}");
    if (saved) ::setenv("SHELL", saved->c_str(), 1);
    else ::unsetenv("SHELL");
    EXPECT_TRUE(ran) << "the pane did not run its command";
    EXPECT_TRUE(!shell.empty() && runsBinary(std::atoi(shell.c_str()), "/bin/sh")) << "pane process " << shell;
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitForExit(), 0);
}

// The ways a run is ended, each sent for real to panes whose command is
// not the editor; the bystander beside them lives. Only where a signal
// sent astray stays inside a namespace made for it.
TEST(SignalSafety, TheSignalsThatEndARunReachNothingWhereThePaneHasNoEditor) {
    if (!inPrivatePidNamespace())
        GTEST_SKIP() << "sends real signals: only in a PID namespace of its own (suite_in_namespace_test.sh)";
    TempDir folder;
    Bystander bystander;
    const std::string commands[] = {"true", std::string(PALETTEMASTER_BINARY) + " --no-such-option"};
    for (const std::string& command : commands) {
        TmuxSession session(folder.path(), command);
        EXPECT_NE(session.waitForExit(), -1) << command << ": the pane's command did not end";
        for (const EndSignal& end : EndSignals) {
            if (end.signal == 0) continue;
            const std::string answer = deliver(session, end, PALETTEMASTER_BINARY);
            EXPECT_TRUE(refused(answer)) << command << ", " << end.name << ": "
                                         << (answer.empty() ? "signalled" : answer);
        }
        EXPECT_TRUE(session.waitForText("<<rc=")) << command << ": the pane's shell is gone";
    }
    EXPECT_TRUE(bystander.alive());
}
