#pragma once
// A write that may block for as long as its reader takes nothing (a
// terminal with its output stopped), on a file description that other
// processes share and that therefore is never made non-blocking: the
// flags of a shared description are the shell's too, and a process killed
// or stopped with them changed would leave them so.
//
// The signals handled in process_signals.h are let through during the
// write, as during a wait, and cut it short, since their handlers do not
// make interrupted calls again. A signal that arrives between the caller's
// look at the recorded signals and the start of the write finds nothing to
// cut short; a tick cuts the write short as well, every WriteTickInterval,
// so the caller sees what was recorded that soon at the latest.

#include <sys/types.h>

#include <chrono>
#include <string_view>

constexpr std::chrono::milliseconds WriteTickInterval{50};

// Writes some of `bytes` (not empty) to `fd`, waiting as long as it takes
// unless a signal or the tick comes. Gives what write(2) gives: how many
// went, or -1 with errno, EINTR when a signal came before any went. Without
// the handlers installed it is a plain blocking write.
ssize_t writeInterruptibly(int fd, std::string_view bytes);
