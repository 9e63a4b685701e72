#include "system/process_signals.h"

#include <unistd.h>

#include <array>
#include <ctime>

namespace {

volatile sig_atomic_t interruptSeen = 0;
volatile sig_atomic_t terminateSeen = 0;
volatile sig_atomic_t quitSeen = 0;
volatile sig_atomic_t hangupSeen = 0;
volatile sig_atomic_t suspendSeen = 0;
volatile sig_atomic_t resumeSeen = 0;
volatile sig_atomic_t resizeSeen = 0;

sigset_t waitingMask;
sigset_t writingMask;
CrashCleanup crashCleanup = nullptr;

void onCrash(int signal) {
    if (crashCleanup != nullptr) crashCleanup();
    dieBySignal(signal);
}

// Their default action ends or stops the process, so a parent may have set
// them to be ignored on purpose; that choice is kept.
constexpr std::array<int, 5> ParentChosenSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
// Needed for repainting after a resume or a resize; ignoring them by default
// ends nothing, so they are always handled.
constexpr std::array<int, 2> RepaintSignals{SIGCONT, SIGWINCH};
constexpr std::array<int, 5> CrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Only cuts a write short; unblocked only during one.
constexpr std::array<int, 1> TickSignals{WriteTickSignal};

bool ignoredNow(int signal) {
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

bool take(volatile sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

sigset_t setOf(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    return set;
}

struct RecordedSignal {
    volatile sig_atomic_t* seen;
    int signal;
};

constexpr std::array<RecordedSignal, 7> RecordedSignals{{
    {&interruptSeen, SIGINT},
    {&terminateSeen, SIGTERM},
    {&quitSeen, SIGQUIT},
    {&hangupSeen, SIGHUP},
    {&suspendSeen, SIGTSTP},
    {&resumeSeen, SIGCONT},
    {&resizeSeen, SIGWINCH},
}};

// The handler of every recorded signal: notes that it came.
void recordSignal(int signal) {
    for (const RecordedSignal& recorded : RecordedSignals)
        if (recorded.signal == signal) *recorded.seen = 1;
}

// The handler of the write tick: its arrival alone cuts the write short.
void noteTick(int) {}

// What the process had before the handlers went in, to give back as it was.
struct PreviousHandling {
    bool installed = false;
    sigset_t mask;
    std::array<struct sigaction,
               ParentChosenSignals.size() + RepaintSignals.size() + CrashSignals.size() + TickSignals.size()>
        actions;
};

PreviousHandling previous;

template <typename Visit>
void forEachHandledSignal(Visit visit) {
    std::size_t index = 0;
    for (const int signal : ParentChosenSignals) visit(signal, previous.actions[index++]);
    for (const int signal : RepaintSignals) visit(signal, previous.actions[index++]);
    for (const int signal : CrashSignals) visit(signal, previous.actions[index++]);
    for (const int signal : TickSignals) visit(signal, previous.actions[index++]);
}

}  // namespace

void installSignalHandlers() {
    if (previous.installed) return;
    forEachHandledSignal([](int signal, struct sigaction& saved) { sigaction(signal, nullptr, &saved); });
    for (const RecordedSignal& recorded : RecordedSignals) *recorded.seen = 0;

    sigset_t handled;
    sigemptyset(&handled);
    for (const int signal : ParentChosenSignals)
        if (!ignoredNow(signal)) sigaddset(&handled, signal);
    for (const int signal : RepaintSignals) sigaddset(&handled, signal);
    for (const int signal : TickSignals) sigaddset(&handled, signal);
    sigprocmask(SIG_BLOCK, &handled, &previous.mask);
    waitingMask = previous.mask;
    for (const int signal : ParentChosenSignals) sigdelset(&waitingMask, signal);
    for (const int signal : RepaintSignals) sigdelset(&waitingMask, signal);
    writingMask = waitingMask;
    for (const int signal : TickSignals) {
        sigaddset(&waitingMask, signal);
        sigdelset(&writingMask, signal);
    }

    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigfillset(&action.sa_mask);
    for (const int signal : ParentChosenSignals)
        if (sigismember(&handled, signal) == 1) sigaction(signal, &action, nullptr);
    for (const int signal : RepaintSignals) sigaction(signal, &action, nullptr);

    // No handler asks for interrupted calls to be made again: a signal let
    // through during a write or a wait cuts it short, and the caller looks
    // at what was recorded.
    struct sigaction tick {};
    tick.sa_handler = noteTick;
    sigfillset(&tick.sa_mask);
    for (const int signal : TickSignals) sigaction(signal, &tick, nullptr);

    struct sigaction crash {};
    crash.sa_handler = onCrash;
    sigfillset(&crash.sa_mask);
    for (const int signal : CrashSignals) sigaction(signal, &crash, nullptr);
    previous.installed = true;
}

void restoreSignalHandlers() {
    if (!previous.installed) return;
    previous.installed = false;
    crashCleanup = nullptr;
    discardWriteTick();
    // The handlers first: a signal that arrived meanwhile and is still held
    // back then meets the handling it had before, not one that only records.
    forEachHandledSignal([](int signal, struct sigaction& saved) { sigaction(signal, &saved, nullptr); });
    // One that was recorded and not yet acted on is raised again, held back
    // until the mask is restored, so it too takes effect as it would have.
    for (const RecordedSignal& recorded : RecordedSignals)
        if (take(*recorded.seen)) raise(recorded.signal);
    sigprocmask(SIG_SETMASK, &previous.mask, nullptr);
}

bool signalIgnored(int signal) { return ignoredNow(signal); }

bool endRequested() { return interruptSeen || terminateSeen || quitSeen || hangupSeen; }

const sigset_t& waitingSignalMask() { return waitingMask; }

const sigset_t& writingSignalMask() { return writingMask; }

bool signalHandlersInstalled() { return previous.installed; }

void discardWriteTick() {
    const sigset_t onlyTick = setOf(WriteTickSignal);
    const timespec noWait{0, 0};
    while (sigtimedwait(&onlyTick, nullptr, &noWait) == WriteTickSignal) {
    }
}

PendingSignal takePendingSignal() {
    if (take(interruptSeen)) return PendingSignal::interruptRequest;
    if (take(hangupSeen)) return PendingSignal::hangupRequest;
    if (take(terminateSeen)) return PendingSignal::terminateRequest;
    if (take(quitSeen)) return PendingSignal::quitRequest;
    if (take(suspendSeen)) return PendingSignal::suspendRequest;
    if (take(resumeSeen)) return PendingSignal::resumeRequest;
    if (take(resizeSeen)) return PendingSignal::resizeRequest;
    return PendingSignal::none;
}

int signalNumber(PendingSignal pending) {
    switch (pending) {
    case PendingSignal::interruptRequest: return SIGINT;
    case PendingSignal::terminateRequest: return SIGTERM;
    case PendingSignal::quitRequest: return SIGQUIT;
    case PendingSignal::hangupRequest: return SIGHUP;
    case PendingSignal::suspendRequest:
    case PendingSignal::resumeRequest:
    case PendingSignal::resizeRequest:
    case PendingSignal::none: break;
    }
    return 0;
}

void setCrashCleanup(CrashCleanup cleanup) { crashCleanup = cleanup; }

namespace {

// Lets `signal` take its default action now: the default action set, the
// signal raised while blocked and then unblocked, so it is delivered at
// once. Only a stop comes back from this; the signal is blocked again and
// the action it had before is given back for the caller to restore.
struct sigaction deliverAtDefaultAction(int signal) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    struct sigaction original {};
    sigaction(signal, &standard, &original);
    const sigset_t only = setOf(signal);
    raise(signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    sigprocmask(SIG_BLOCK, &only, nullptr);
    return original;
}

}  // namespace

void suspendProcess() {
    const struct sigaction original = deliverAtDefaultAction(SIGTSTP);
    sigaction(SIGTSTP, &original, nullptr);
    // The SIGCONT that woke us is pending while blocked; the caller repaints
    // on return, so it is taken here rather than causing a second repaint.
    const sigset_t onlyContinue = setOf(SIGCONT);
    const timespec noWait{0, 0};
    sigtimedwait(&onlyContinue, nullptr, &noWait);
    resumeSeen = 0;
}

void dieBySignal(int signal) {
    deliverAtDefaultAction(signal);
    _exit(128 + signal);  // only if the default action did not end the process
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

SignalHold::~SignalHold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

bool terminationPending() {
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) != 0) return false;
    // A blocked signal stays pending even when it is ignored; it would be
    // discarded once unblocked, so it asks for nothing.
    for (const int signal : TerminationSignals)
        if (sigismember(&pending, signal) == 1 && !ignoredNow(signal)) return true;
    return false;
}
