#include "system/process_signals.h"

#include <signal.h>

#include <ctime>

#include <gtest/gtest.h>

namespace {

// Takes a pending `signal` off the process so it never takes effect.
bool consumePending(int signal) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    const timespec noWait{0, 0};
    return sigtimedwait(&only, nullptr, &noWait) == signal;
}

}  // namespace

TEST(SignalHold, HoldsTerminationSignalsBackAndTellsOfThemUnlessTheyAreIgnored) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousInt {};
    sigaction(SIGINT, &ignore, &previousInt);
    {
        SignalHold hold;
        EXPECT_FALSE(terminationPending());
        raise(SIGINT);  // ignored: stays pending while blocked, yet asks for nothing
        EXPECT_FALSE(terminationPending());
        raise(SIGTERM);
        EXPECT_TRUE(terminationPending()) << "held back, not delivered";
        EXPECT_TRUE(consumePending(SIGTERM));
        EXPECT_FALSE(terminationPending());
        consumePending(SIGINT);
    }
    sigaction(SIGINT, &previousInt, nullptr);
    sigset_t blocked;
    sigprocmask(SIG_SETMASK, nullptr, &blocked);
    EXPECT_EQ(sigismember(&blocked, SIGTERM), 0) << "the hold ends with its scope";
}
