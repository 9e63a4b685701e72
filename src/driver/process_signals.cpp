/*
 * Turns signals into flags that are collected one at a time. installSignalHandlers must run first:
 * it blocks the handled signals and builds the mask that lets them through, under which
 * recordSignal can run and set a flag for takePendingSignal. SignalHold and terminationPending
 * work on the kernel's blocked and pending sets instead, not on these flags.
 */
#include "driver/process_signals.h"

#include <unistd.h>

#include <array>
#include <ctime>

namespace {

volatile sig_atomic_t interruptSeen = 0;
volatile sig_atomic_t terminateSeen = 0;
volatile sig_atomic_t hangupSeen = 0;
volatile sig_atomic_t suspendSeen = 0;
volatile sig_atomic_t resumeSeen = 0;
volatile sig_atomic_t resizeSeen = 0;

sigset_t waitingMask;

// A handler can interrupt code at almost any point, so it does nothing but store to volatile
// sig_atomic_t flags. Repeated arrivals before a take merge into one, and SIGQUIT shares the flag
// of SIGTERM.
void recordSignal(int signal) {
    switch (signal) {
    case SIGINT: interruptSeen = 1; break;
    case SIGTERM: terminateSeen = 1; break;
    case SIGHUP: hangupSeen = 1; break;
    case SIGQUIT: terminateSeen = 1; break;
    case SIGTSTP: suspendSeen = 1; break;
    case SIGCONT: resumeSeen = 1; break;
    case SIGWINCH: resizeSeen = 1; break;
    default: break;
    }
}

constexpr std::array<int, 7> HandledSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT,
                                            SIGTSTP, SIGCONT, SIGWINCH};

bool take(volatile sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

}  // namespace

void installSignalHandlers() {
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : HandledSignals) sigaddset(&handled, signal);
    // Blocking comes before the handlers are set, so none runs ahead of the first wait. The mask
    // saved here keeps whatever else was blocked at the start.
    sigprocmask(SIG_BLOCK, &handled, &waitingMask);
    for (const int signal : HandledSignals) sigdelset(&waitingMask, signal);

    struct sigaction action {};
    action.sa_handler = recordSignal;
    // A full mask keeps one handler from interrupting another. No SA_RESTART is set, so a wait
    // that a signal interrupts returns instead of resuming.
    sigfillset(&action.sa_mask);
    for (const int signal : HandledSignals) sigaction(signal, &action, nullptr);
}

const sigset_t& waitingSignalMask() { return waitingMask; }

// Gives one signal a call and leaves the rest set: after SIGWINCH and SIGINT, the first call gives
// interruptRequest, the second resizeRequest.
PendingSignal takePendingSignal() {
    if (take(interruptSeen)) return PendingSignal::interruptRequest;
    if (take(hangupSeen)) return PendingSignal::hangupRequest;
    if (take(terminateSeen)) return PendingSignal::terminateRequest;
    if (take(suspendSeen)) return PendingSignal::suspendRequest;
    if (take(resumeSeen)) return PendingSignal::resumeRequest;
    if (take(resizeSeen)) return PendingSignal::resizeRequest;
    return PendingSignal::none;
}

void suspendProcess() {
    struct sigaction original {};
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    // With recordSignal still in place, the unblock would only set a flag and the process would
    // not stop.
    sigaction(SIGTSTP, &standard, &original);
    sigset_t onlyStop;
    sigemptyset(&onlyStop);
    sigaddset(&onlyStop, SIGTSTP);
    raise(SIGTSTP);  // pending while blocked; delivered by the unblock below
    sigprocmask(SIG_UNBLOCK, &onlyStop, nullptr);
    // Blocked again before the handler returns, so a later SIGTSTP stays pending until the next
    // wait.
    sigprocmask(SIG_BLOCK, &onlyStop, nullptr);
    sigaction(SIGTSTP, &original, nullptr);
    // The SIGCONT that woke us is pending while blocked; the caller repaints
    // on return, so it is taken here rather than causing a second repaint.
    sigset_t onlyContinue;
    sigemptyset(&onlyContinue);
    sigaddset(&onlyContinue, SIGCONT);
    const timespec noWait{0, 0};
    // The zero timeout makes this a poll: it consumes a pending SIGCONT or returns at once.
    sigtimedwait(&onlyContinue, nullptr, &noWait);
    resumeSeen = 0;
}

void dieBySignal(int signal) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(signal, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    raise(signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    // Reached only if the signal did not end the process; SIGINT, which is 2, would give status
    // 130.
    _exit(128 + signal);
}

namespace {
sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : TerminationSignals) sigaddset(&set, signal);
    return set;
}
}  // namespace

SignalHold::SignalHold() {
    const sigset_t held = terminationSet();
    sigprocmask(SIG_BLOCK, &held, &previous_);
}

// Puts back the whole earlier mask, so holds can nest. A signal that was already blocked before
// the hold stays pending.
SignalHold::~SignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

bool terminationPending() {
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0) return false;
    for (const int signal : TerminationSignals)
        if (sigismember(&pending, signal) == 1) return true;
    return false;
}
