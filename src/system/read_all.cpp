/*
 * Gathers a stream in chunks of up to 4096 bytes until read gives 0; when a non-blocking
 * descriptor has nothing yet, it sleeps in poll instead of spinning.
 */
#include "system/read_all.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "system/interrupted_call.h"

namespace {

// Waits until the descriptor has something to read, or its writer has gone.
bool waitForInput(int fd) {
    pollfd watched{fd, POLLIN, 0};
    return retryOnInterrupt([&] { return ::poll(&watched, 1, -1); }) >= 0;
}

}  // namespace

std::optional<std::string> readAll(int fd, std::size_t limit) {
    std::string text;
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t got = retryOnInterrupt([&] { return ::read(fd, chunk.data(), chunk.size()); });
        if (got == 0) return text;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitForInput(fd)) return std::nullopt;
            continue;
        }
        if (got < 0) return std::nullopt;
        text.append(chunk.data(), static_cast<std::size_t>(got));
        // Looked at after the append, so exactly `limit` bytes still pass: with a limit of 10, an
        // 11th byte gives EFBIG.
        if (text.size() > limit) {
            errno = EFBIG;
            return std::nullopt;
        }
    }
}
