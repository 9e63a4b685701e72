#include "screen/terminal/terminal_write.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>

#include "system/process_signals.h"

namespace {

enum class OutputWait { ready, endRequested, closed };

// Waits until the terminal takes output or a signal that asks the run to
// end arrives; the handled signals are let through only during the wait.
// Other signals (a resize, a suspension) stay recorded for the wait for
// keys and the wait goes on.
OutputWait waitForOutput(int fd) {
    for (;;) {
        if (endRequested()) return OutputWait::endRequested;
        pollfd watched{fd, POLLOUT, 0};
        const int ready = ppoll(&watched, 1, nullptr, &waitingSignalMask());
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return OutputWait::closed;
        if (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) return OutputWait::closed;
        if (watched.revents & POLLOUT) return OutputWait::ready;
    }
}

// The same terminal opened anew: a file description of the editor's own,
// which can be non-blocking without changing the one the shell shares.
int openAgain(int fd) {
    std::array<char, 256> name{};
    if (ttyname_r(fd, name.data(), name.size()) != 0) return -1;
    const int again = ::open(name.data(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (again < 0) return -1;
    if (!isatty(again)) {
        ::close(again);
        return -1;
    }
    return again;
}

// Sets O_NONBLOCK on a shared descriptor for the length of one write.
class NonBlockingWhile {
public:
    explicit NonBlockingWhile(int fd) : fd_(fd), flags_(fcntl(fd, F_GETFL)) {
        if (flags_ >= 0 && !(flags_ & O_NONBLOCK)) fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
    }
    ~NonBlockingWhile() {
        if (flags_ >= 0 && !(flags_ & O_NONBLOCK)) fcntl(fd_, F_SETFL, flags_);
    }
    NonBlockingWhile(const NonBlockingWhile&) = delete;
    NonBlockingWhile& operator=(const NonBlockingWhile&) = delete;

private:
    int fd_;
    int flags_;
};

}  // namespace

void TerminalOutput::open(int fd) {
    close();
    waiting_ = true;
    cutShort_ = false;
    const int own = openAgain(fd);
    ownDescriptor_ = own >= 0;
    fd_ = ownDescriptor_ ? own : fd;
}

void TerminalOutput::close() {
    if (ownDescriptor_) ::close(fd_);
    ownDescriptor_ = false;
    fd_ = -1;
}

// Writes what the terminal takes now; `bytes` keeps the rest.
OutputWrite TerminalOutput::writeSome(std::string_view& bytes) {
    std::optional<NonBlockingWhile> nonBlocking;
    if (!ownDescriptor_) nonBlocking.emplace(fd_);
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
        if (put > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(put));
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return OutputWrite::done;
        return OutputWrite::failed;
    }
    return OutputWrite::done;
}

OutputWrite TerminalOutput::write(std::string_view bytes) {
    if (fd_ < 0) return OutputWrite::failed;
    for (;;) {
        if (writeSome(bytes) == OutputWrite::failed) return OutputWrite::failed;
        if (bytes.empty()) return OutputWrite::done;
        const OutputWait wait = waiting_ ? waitForOutput(fd_) : OutputWait::endRequested;
        if (wait == OutputWait::closed) return OutputWrite::failed;
        if (wait == OutputWait::endRequested) {
            cutShort_ = true;
            return OutputWrite::endRequested;
        }
    }
}

void TerminalOutput::discardUntaken() {
    if (fd_ >= 0) tcflush(fd_, TCOFLUSH);
}
