#pragma once
// Waiting for and reading the bytes of keys from the terminal, with the
// handled signals let through only during the wait.

#include <sys/types.h>

#include <cstddef>

enum class InputWait { ready, timedOut, interrupted, closed };

// Waits until `fd` has bytes, `timeoutMs` passes (-1: no limit) or a
// signal arrives.
InputWait waitForInput(int fd, int timeoutMs);

// Reads what is there, at most `capacity` bytes; 0 means the terminal is gone.
ssize_t readAvailable(int fd, char* buffer, std::size_t capacity);
