#pragma once
// Whole writes: the one loop that writes on until all the bytes went, used
// by every writer of the program.

#include <sys/types.h>

#include <cstddef>
#include <string_view>

// Writes `count` bytes through `writeSome(done)`, which writes some of the
// bytes from `done` on and gives how many it wrote, or a negative number on
// an error. True when all of them went; a write of nothing is a failure, as
// the next would get no further.
template <typename WriteSome>
bool writeAllThrough(std::size_t count, WriteSome writeSome) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = writeSome(done);
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Writes all of a text to a descriptor, written again where a signal cut a
// write short, and says whether all of it went. Safe in a signal handler:
// it allocates nothing and calls only write(2).
bool writeAll(int fd, std::string_view bytes);
