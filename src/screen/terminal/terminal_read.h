#pragma once
// Waiting for and reading the bytes of keys from the terminal, with the
// handled signals let through only during the wait.

#include <sys/types.h>

#include <chrono>
#include <cstddef>

enum class InputWait { ready, timedOut, interrupted, closed };

// Waits until `fd` has bytes, `timeoutMs` passes (-1: no limit) or a
// signal arrives.
InputWait waitForInput(int fd, int timeoutMs);

// The end of a wait that may span several waits for input: none, or a
// moment on the monotonic clock.
class WaitLimit {
public:
    // `timeoutMs` from now; -1: no end.
    explicit WaitLimit(int timeoutMs);
    // What is left of it for the next wait: -1 for no end, else 0 or more.
    int remainingMs() const;

private:
    bool limited_;
    std::chrono::steady_clock::time_point end_;
};

// Reads what is there, at most `capacity` bytes; 0 means the terminal is gone.
ssize_t readAvailable(int fd, char* buffer, std::size_t capacity);
