#include "config/config_file.h"

#include <fcntl.h>

namespace {

// Opens for update without creating or truncating; a FIFO or device opened
// here must not block the editor, and only a regular file is accepted.
int openForUpdate(FileSystem& files, const std::string& name, struct stat& status) {
    const int fd = files.open(name, O_RDWR | O_NONBLOCK);
    if (fd < 0) return -1;
    if (files.fstat(fd, status) != 0 || !S_ISREG(status.st_mode)) {
        files.close(fd);
        return -1;
    }
    return fd;
}

// Reads until the buffer is full; gives the count read, or -1 on an error.
ssize_t readFully(FileSystem& files, int fd, std::uint8_t* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = files.read(fd, buffer + done, count - done);
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

bool writeFully(FileSystem& files, int fd, const std::uint8_t* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = files.pwrite(fd, buffer + done, count - done, static_cast<off_t>(done));
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

LoadResult loadColors(FileSystem& files, const std::string& name, ConfigImage& image,
                      AreaColors& colors) {
    struct stat status {};
    FileDescriptor file(files, openForUpdate(files, name, status));
    if (!file.valid()) return LoadResult::cannotOpen;

    ConfigImage read{};
    const ssize_t got = readFully(files, file.get(), read.data(), read.size());
    file.closeChecked();
    if (got < 0) return LoadResult::cannotRead;
    if (static_cast<std::size_t>(got) < read.size()) return LoadResult::tooShort;

    image = read;
    for (int area = 0; area < AreaCount; ++area) {
        const ColorPair pair = splitAttribute(image[AreaTable[area].attributeOffset]);
        colors.foreground[area] = pair.foreground;
        colors.background[area] = pair.background;
    }
    return LoadResult::loaded;
}

SaveResult saveColors(FileSystem& files, const std::string& name, ConfigImage& image,
                      const AreaColors& colors) {
    std::array<std::uint8_t, AreaCount> attributes{};
    for (int area = 0; area < AreaCount; ++area)
        attributes[area] = combineAttribute(colors.foreground[area], colors.background[area]);

    struct stat status {};
    FileDescriptor file(files, openForUpdate(files, name, status));
    if (!file.valid()) return SaveResult::cannotOpen;
    if (status.st_size < static_cast<off_t>(ConfigImageSize)) return SaveResult::tooShort;

    for (int area = 0; area < AreaCount; ++area)
        image[AreaTable[area].attributeOffset] = attributes[area];

    const bool written = writeFully(files, file.get(), image.data(), image.size());
    const bool synced = written && files.fsync(file.get()) == 0;
    const bool closed = file.closeChecked();
    return (written && synced && closed) ? SaveResult::saved : SaveResult::cannotWrite;
}
