#pragma once
// System calls that a signal may interrupt before they did anything are
// simply made again.

#include <cerrno>

template <typename Call>
auto retryOnInterrupt(Call call) {
    for (;;) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR)) return result;
    }
}
