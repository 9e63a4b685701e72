#pragma once
// The signals that concern a full-screen program. They stay blocked except
// while the program waits for a key, so a signal never cuts a frame in half;
// the handlers only record what arrived, and the key wait acts on it.

#include <signal.h>

enum class PendingSignal {
    none,
    interruptRequest,
    terminateRequest,
    hangupRequest,
    suspendRequest,
    resumeRequest,
    resizeRequest,
};

void installSignalHandlers();
// The signal mask to wait with: everything handled here unblocked.
const sigset_t& waitingSignalMask();
// The most urgent signal recorded since the last call, and forgets it.
PendingSignal takePendingSignal();
// Stops the process as the default action of SIGTSTP would, and returns
// once it is continued.
void suspendProcess();
// Ends the process by `signal` with its default action.
[[noreturn]] void dieBySignal(int signal);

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

// Whether a termination signal has arrived and is being held back.
bool terminationPending();
