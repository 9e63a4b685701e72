/*
 * Moves bytes at offsets to and from either a vector or an open descriptor. Both kinds ask `holds`
 * first, so a request that runs past the end moves no byte at all. The file kind clears
 * `failureReason_` at the start of each call, then repeats partial transfers until the span is
 * done or one fails.
 */
#include "config/disk_image/image_bytes.h"

#include <algorithm>
#include <cerrno>

#include "system/write_all.h"

bool MemoryImageBytes::holds(std::uint64_t offset, std::size_t count) const {
    // The offset is checked first so that the subtraction cannot wrap; adding offset and count
    // instead could overflow. With 512 bytes, offset 510 takes a count of 2 but not 3.
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
}

bool MemoryImageBytes::read(std::uint64_t offset, std::span<std::uint8_t> into) {
    if (!holds(offset, into.size())) return false;
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
    return true;
}

bool MemoryImageBytes::write(std::uint64_t offset, std::span<const std::uint8_t> from) {
    if (!holds(offset, from.size())) return false;
    std::copy(from.begin(), from.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

bool FileImageBytes::holds(std::uint64_t offset, std::size_t count) const {
    return offset <= size_ && count <= size_ - offset;
}

bool FileImageBytes::read(std::uint64_t offset, std::span<std::uint8_t> into) {
    failureReason_ = 0;
    if (!holds(offset, into.size())) return false;
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = files_.pread(fd_, into.data() + done, into.size() - done,
                                         static_cast<off_t>(offset + done));
        // Bytes from earlier rounds stay in `into`, so its contents mean nothing after a false
        // return.
        if (got <= 0) {
            failureReason_ = got < 0 ? errno : 0;  // none given: the image was cut short meanwhile
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool FileImageBytes::write(std::uint64_t offset, std::span<const std::uint8_t> from) {
    failureReason_ = 0;
    if (!holds(offset, from.size())) return false;
    const bool written = writeAllThrough(from.size(), [&](std::size_t done) {
        return files_.pwrite(fd_, from.data() + done, from.size() - done, static_cast<off_t>(offset + done));
    });
    if (!written) failureReason_ = errno;
    return written;
}
