#pragma once
// The ways a run is ended from outside, with the exit status each gives the
// parent: Ctrl-C typed, and the signals that end a run.

#include <signal.h>

#include <string>
#include <vector>

#include "e2e/tmux_session.h"

struct EndSignal {
    const char* name;
    int signal;  // 0: Ctrl-C typed
    int status;
};

inline const std::vector<EndSignal> EndSignals = {
    {"Ctrl-C", 0, 130}, {"SIGTERM", SIGTERM, 143}, {"SIGQUIT", SIGQUIT, 131}, {"SIGHUP", SIGHUP, 129}};

// Types Ctrl-C into the session, or sends the signal to its command, which
// is to run `binary`. Gives the empty string, or why nothing was sent.
inline std::string deliver(TmuxSession& session, const EndSignal& end, const std::string& binary) {
    if (end.signal != 0) return session.signalCommand(end.signal, binary);
    session.sendKeys({"C-c"});
    return {};
}
