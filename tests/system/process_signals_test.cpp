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

namespace {

void someOtherHandler(int) {}

struct Handling {
    void (*handler)(int);
    bool blocked;
};

Handling handlingOf(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    sigset_t mask;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    return {action.sa_handler, sigismember(&mask, signal) == 1};
}

}  // namespace

// What the program found is what it leaves: a handler of the caller's, an
// ignored signal, a default one, a crash signal's handling, and a signal
// the caller had blocked.
TEST(SignalHandlers, TheRestoreGivesBackTheHandlersAndTheMaskThatTheInstallFound) {
    struct sigaction other {};
    other.sa_handler = someOtherHandler;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    struct sigaction before[3];
    sigaction(SIGWINCH, &other, &before[0]);
    sigaction(SIGQUIT, &ignore, &before[1]);
    sigaction(SIGTERM, &standard, &before[2]);
    sigset_t mask;
    sigset_t previousMask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGUSR1);
    sigaddset(&mask, SIGCONT);
    sigprocmask(SIG_SETMASK, &mask, &previousMask);

    const auto crashHandling = handlingOf(SIGSEGV).handler;  // a sanitizer's, where one runs

    restoreSignalHandlers();  // nothing installed: nothing to do
    EXPECT_EQ(handlingOf(SIGWINCH).handler, someOtherHandler);

    installSignalHandlers();
    EXPECT_NE(handlingOf(SIGWINCH).handler, someOtherHandler);
    EXPECT_NE(handlingOf(SIGTERM).handler, SIG_DFL);
    EXPECT_TRUE(handlingOf(SIGTERM).blocked);
    EXPECT_EQ(handlingOf(SIGQUIT).handler, SIG_IGN) << "ignored by the caller: left so";
    EXPECT_NE(handlingOf(SIGSEGV).handler, crashHandling);
    EXPECT_EQ(sigismember(&waitingSignalMask(), SIGUSR1), 1) << "the caller's blocked signal stays blocked in the wait";
    EXPECT_EQ(sigismember(&waitingSignalMask(), SIGTERM), 0);

    restoreSignalHandlers();
    EXPECT_EQ(handlingOf(SIGWINCH).handler, someOtherHandler);
    EXPECT_EQ(handlingOf(SIGQUIT).handler, SIG_IGN);
    EXPECT_EQ(handlingOf(SIGTERM).handler, SIG_DFL);
    EXPECT_EQ(handlingOf(SIGSEGV).handler, crashHandling);
    EXPECT_FALSE(handlingOf(SIGTERM).blocked);
    EXPECT_FALSE(handlingOf(SIGWINCH).blocked);
    EXPECT_TRUE(handlingOf(SIGUSR1).blocked);
    EXPECT_TRUE(handlingOf(SIGCONT).blocked) << "blocked by the caller before: blocked again";

    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    sigaction(SIGWINCH, &before[0], nullptr);
    sigaction(SIGQUIT, &before[1], nullptr);
    sigaction(SIGTERM, &before[2], nullptr);
}

// A termination signal that arrives while the handlers are in is held back,
// or recorded during a wait and not yet taken; once the handlers are
// restored it acts as it would have.
TEST(SignalHandlers, ASignalHeldBackOrNotYetTakenMeetsTheHandlingItHadBeforeOnceRestored) {
    static volatile sig_atomic_t seenByCaller = 0;
    struct sigaction callers {};
    callers.sa_handler = [](int) { seenByCaller = 1; };
    struct sigaction before {};
    sigaction(SIGTERM, &callers, &before);
    for (const bool duringAWait : {false, true}) {
        seenByCaller = 0;
        installSignalHandlers();
        raise(SIGTERM);
        if (duringAWait) {
            sigset_t held;
            sigprocmask(SIG_SETMASK, &waitingSignalMask(), &held);
            sigprocmask(SIG_SETMASK, &held, nullptr);
            EXPECT_TRUE(endRequested()) << "recorded";
        }
        EXPECT_EQ(seenByCaller, 0) << duringAWait;
        restoreSignalHandlers();
        EXPECT_EQ(seenByCaller, 1) << duringAWait;
        EXPECT_FALSE(endRequested()) << duringAWait;
        EXPECT_EQ(takePendingSignal(), PendingSignal::none) << duringAWait;
    }
    sigaction(SIGTERM, &before, nullptr);
}
