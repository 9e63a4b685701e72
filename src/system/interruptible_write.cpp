/*
 * Makes a single write under a repeating timer: the tick is started, the writing mask holds for
 * the write alone, then both are undone.
 */
#include "system/interruptible_write.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

#include "system/process_signals.h"

namespace {

constexpr suseconds_t TickMicroseconds =
    std::chrono::duration_cast<std::chrono::microseconds>(WriteTickInterval).count();

void setTick(bool on) {
    const timeval every{0, on ? TickMicroseconds : 0};
    // The first delay and the period are the same: 50000 microseconds keep ticking, 0 disarms the
    // timer.
    const itimerval timer{every, every};
    setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

ssize_t writeInterruptibly(int fd, std::string_view bytes) {
    if (!signalHandlersInstalled()) return ::write(fd, bytes.data(), bytes.size());
    setTick(true);
    sigset_t held;
    sigprocmask(SIG_SETMASK, &writingSignalMask(), &held);
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    const int error = errno;
    sigprocmask(SIG_SETMASK, &held, nullptr);
    setTick(false);
    // Only after the timer is off, or another tick could follow the one discarded.
    discardWriteTick();
    errno = error;
    return put;
}
