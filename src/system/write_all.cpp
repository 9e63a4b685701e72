/*
 * Runs the shared write loop over write(2), each turn starting at the first byte left.
 */
#include "system/write_all.h"

#include <unistd.h>

#include "system/interrupted_call.h"

bool writeAll(int fd, std::string_view bytes) {
    return writeAllThrough(bytes.size(), [&](std::size_t done) {
        return retryOnInterrupt([&] { return ::write(fd, bytes.data() + done, bytes.size() - done); });
    });
}
