#pragma once
// The signals that concern a full-screen program. They stay blocked except
// while the program waits for a key or for the terminal to take output, so
// a signal never cuts the making of a frame in half; the handlers only
// record what arrived, and the key wait reports it.

#include <signal.h>

enum class PendingSignal {
    none,
    interruptRequest,
    terminateRequest,
    quitRequest,
    hangupRequest,
    suspendRequest,
    resumeRequest,
    resizeRequest,
};

// Installs the recording handlers and blocks their signals. A termination
// or stop signal that was ignored when the program started (nohup, `trap ''
// INT`, a background job) stays ignored. Crash signals get a handler that
// calls the crash cleanup and then ends the process by the same signal.
// The handlers and the signal mask found are kept for the restore.
void installSignalHandlers();
// Puts back the handlers and the signal mask that the install found, and
// forgets the crash cleanup. A signal held back meanwhile, or recorded and
// not yet taken, then takes effect as it would have without the handlers.
// Does nothing when none are installed.
void restoreSignalHandlers();
// The signal mask to wait with: everything handled here unblocked but the
// write tick.
const sigset_t& waitingSignalMask();
// The signal mask for a write that may block (interruptible_write.h): as the
// wait's, with the write tick unblocked too.
const sigset_t& writingSignalMask();
// Whether the handlers are installed.
bool signalHandlersInstalled();

// The signal that ticks during a write that may block, to cut it short; it
// has a handler that does nothing while the handlers are installed, and is
// blocked outside such a write. Its timer is ITIMER_REAL, which the program
// uses for nothing else.
constexpr int WriteTickSignal = SIGALRM;
// Takes a tick that came after its write ended off the process, so that it
// neither cuts short a later call nor meets the default handling once the
// handlers are restored.
void discardWriteTick();
// Whether `signal` is ignored, as a parent may have chosen (nohup).
bool signalIgnored(int signal);
// The most urgent signal recorded since the last call, and forgets it.
PendingSignal takePendingSignal();
// Whether a signal that asks the run to end has been recorded and not yet
// taken; leaves it recorded.
bool endRequested();
// The signal that a termination request stands for (SIGINT for an
// interrupt, ...), or 0 for one that ends nothing.
int signalNumber(PendingSignal pending);
// Stops the process as the default action of SIGTSTP would, and returns
// once it is continued.
void suspendProcess();
// Ends the process by `signal` with its default action, as if the signal had
// never been caught, so the parent sees the real cause. Safe inside a
// signal handler.
[[noreturn]] void dieBySignal(int signal);

// What a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) runs before the
// process ends by it; it must do only what is safe inside a signal handler.
// Null: nothing.
using CrashCleanup = void (*)();
void setCrashCleanup(CrashCleanup cleanup);

// The signals that ask the program to end: interrupt, terminate, quit and
// hang-up.
constexpr int TerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Holds the termination signals back for its lifetime, so that work which
// must not be cut short (a file being written under a temporary name) can
// notice them with `terminationPending`, clean up, and let them take effect
// when the hold ends.
class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t previous_;
};

// Whether a termination signal that the process does not ignore has
// arrived and is being held back.
bool terminationPending();
