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
