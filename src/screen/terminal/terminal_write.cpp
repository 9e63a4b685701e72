#include "screen/terminal/terminal_write.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "system/interruptible_write.h"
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

// Whether the terminal takes output now, without waiting.
bool takesOutputNow(int fd) {
    pollfd watched{fd, POLLOUT, 0};
    return poll(&watched, 1, 0) == 1 && (watched.revents & POLLOUT) != 0;
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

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

OutputWrite TerminalOutput::write(std::string_view bytes) {
    if (fd_ < 0) return OutputWrite::failed;
    return ownDescriptor_ ? writeOwn(bytes) : writeShared(bytes);
}

// Through the editor's own non-blocking description: what the terminal
// takes goes, and the wait for it to take the rest lets the signals through.
OutputWrite TerminalOutput::writeOwn(std::string_view bytes) {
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

// Writes what the own description takes now; `bytes` keeps the rest.
OutputWrite TerminalOutput::writeSome(std::string_view& bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
        if (put > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(put));
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put < 0 && wouldBlock(errno)) return OutputWrite::done;
        return OutputWrite::failed;
    }
    return OutputWrite::done;
}

// Through the description the shell shares, left blocking as it is: each
// write waits for the terminal, cut short by a signal or the write tick,
// and the recorded signals are looked at before the next. (One that another
// program made non-blocking stays so, and is waited for as the own one is.)
OutputWrite TerminalOutput::writeShared(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!waiting_ || endRequested()) return writeWhatIsTakenNow(bytes);
        const ssize_t put = writeInterruptibly(fd_, bytes);
        if (put > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(put));
        } else if (put < 0 && wouldBlock(errno)) {
            if (waitForOutput(fd_) == OutputWait::closed) return OutputWrite::failed;
        } else if (!(put < 0 && errno == EINTR)) {
            return OutputWrite::failed;
        }
    }
    return OutputWrite::done;
}

// The run is ending: what a terminal that takes output takes within one
// tick goes, and the rest is dropped.
OutputWrite TerminalOutput::writeWhatIsTakenNow(std::string_view bytes) {
    if (takesOutputNow(fd_)) {
        const ssize_t put = writeInterruptibly(fd_, bytes);
        if (put < 0 && errno != EINTR && !wouldBlock(errno)) return OutputWrite::failed;
        if (put > 0) bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    if (bytes.empty()) return OutputWrite::done;
    cutShort_ = true;
    return OutputWrite::endRequested;
}

void TerminalOutput::discardUntaken() {
    if (fd_ >= 0) tcflush(fd_, TCOFLUSH);
}
