#include "screen/terminal/terminal_read.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "system/interrupted_call.h"
#include "system/process_signals.h"

InputWait waitForInput(int fd, int timeoutMs) {
    pollfd watched{fd, POLLIN, 0};
    timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    const int ready = ppoll(&watched, 1, timeoutMs < 0 ? nullptr : &timeout, &waitingSignalMask());
    if (ready < 0) return errno == EINTR ? InputWait::interrupted : InputWait::closed;
    if (ready == 0) return InputWait::timedOut;
    if (watched.revents & POLLIN) return InputWait::ready;
    return InputWait::closed;  // hang-up or error without data
}

WaitLimit::WaitLimit(int timeoutMs)
    : limited_(timeoutMs >= 0), end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}

// Rounded up, so that a wait never ends just before the limit and has to
// be made again for the last fraction of a millisecond.
int WaitLimit::remainingMs() const {
    if (!limited_) return -1;
    const auto left = end_ - std::chrono::steady_clock::now();
    if (left <= left.zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

ssize_t readAvailable(int fd, char* buffer, std::size_t capacity) {
    const ssize_t got = retryOnInterrupt([&] { return ::read(fd, buffer, capacity); });
    return got < 0 ? 0 : got;
}
