#include "system/interruptible_write.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "system/process_signals.h"

namespace {

// What the forked child found; each its own exit status.
enum ChildResult {
    asExpected = 0,
    noTerminal = 10,
    notCutShort,
    noRequestRecorded,
    tickLeftRunning,
    tickLeftPending,
    flagsChanged,
    notWritten,
};

// Runs `body` in a forked child, which must end within `limit`; a child
// still writing then is ended, and -1 given.
template <typename Body>
int inChild(Body body, std::chrono::seconds limit) {
    const pid_t child = fork();
    if (child == 0) std::_Exit(body());
    if (child < 0) return -2;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) != child) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

bool tickRunning() {
    itimerval timer{};
    getitimer(ITIMER_REAL, &timer);
    return timer.it_value.tv_sec != 0 || timer.it_value.tv_usec != 0;
}

bool tickPending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, WriteTickSignal) == 1;
}

// After any write: the tick stopped and gone, the flags as they were.
int afterTheWrite(int side, int flagsBefore) {
    if (tickRunning()) return tickLeftRunning;
    if (tickPending()) return tickLeftPending;
    if (fcntl(side, F_GETFL) != flagsBefore) return flagsChanged;
    return asExpected;
}

}  // namespace

// A terminal whose output is stopped (Ctrl-S) takes nothing, so a
// blocking write to it waits. A request to end that arrives just before
// the write starts, when there is nothing yet to cut short, still ends
// the write within a few ticks; one that arrives during it at once.
TEST(InterruptibleWrite, ARequestToEndJustBeforeOrDuringAWriteThatWaitsEndsIt) {
    struct Case {
        const char* name;
        bool beforeTheWrite;  // else from another thread, a moment into the write
    };
    const Case cases[] = {{"just before", true}, {"during", false}};
    for (const Case& c : cases) {
        const bool before = c.beforeTheWrite;
        const int result = inChild(
            [before] {
                int master = -1, side = -1;
                if (openpty(&master, &side, nullptr, nullptr, nullptr) != 0) return int(noTerminal);
                installSignalHandlers();
                tcflow(side, TCOOFF);
                const int flags = fcntl(side, F_GETFL);
                std::thread sender;
                if (before) {
                    raise(SIGTERM);  // held back until the write lets it through
                } else {
                    sender = std::thread([] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        kill(getpid(), SIGTERM);
                    });
                }
                const std::string bytes(4096, 'x');
                ssize_t put = 0;
                while (!endRequested() && (put = writeInterruptibly(side, bytes)) < 0 && errno == EINTR) {
                }
                if (sender.joinable()) sender.join();
                if (put != -1 || errno != EINTR) return int(notCutShort);
                if (!endRequested()) return int(noRequestRecorded);
                return afterTheWrite(side, flags);
            },
            std::chrono::seconds(5));
        EXPECT_EQ(result, asExpected) << c.name << " (-1: the write waited on)";
    }
}

TEST(InterruptibleWrite, ATerminalThatTakesOutputGetsItAllAndNoTickIsLeft) {
    const int result = inChild(
        [] {
            int master = -1, side = -1;
            if (openpty(&master, &side, nullptr, nullptr, nullptr) != 0) return int(noTerminal);
            installSignalHandlers();
            const int flags = fcntl(side, F_GETFL);
            if (writeInterruptibly(side, "palette") != 7) return int(notWritten);
            char got[16] = {};
            if (read(master, got, sizeof got) != 7 || std::string(got) != "palette") return int(notWritten);
            const int after = afterTheWrite(side, flags);
            restoreSignalHandlers();
            return after;
        },
        std::chrono::seconds(5));
    EXPECT_EQ(result, asExpected);
}
