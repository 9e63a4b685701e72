#pragma once
// Whole reads: a stream read to its end, however slowly its writer gives
// it, as any reader of a pipe waits for what is still to come.

#include <cstddef>
#include <optional>
#include <string>

// Reads `fd` until its end, waiting while nothing is there yet, also on a
// descriptor made non-blocking by whoever shared it. Nothing when a read
// fails, or when the stream holds more than `limit` bytes: a stream without
// end (a device, a writer that never stops) is read no further than that.
// errno then says why: EFBIG for more than `limit`.
std::optional<std::string> readAll(int fd, std::size_t limit);
