#include "config/config_file.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

#include "config/color_changes.h"
#include "system/write_all.h"

namespace {

// Reads the first bytes of an open configuration into `image`: loaded, or
// why not (the error number in `reason` where the read failed).
LoadResult readImageOf(FileSystem& files, int fd, ConfigImage& image, int& reason) {
    const ssize_t got = readConfigImage(files, fd, image);
    if (got < 0) {
        reason = errno;
        return LoadResult::cannotRead;
    }
    if (static_cast<std::size_t>(got) < image.size()) return LoadResult::tooShort;
    return LoadResult::loaded;
}

// Opens for update without creating or truncating; a FIFO or device opened
// here must not block the editor, and only a regular file is accepted.
// On failure `reason` is the system's error number, or 0 for none.
int openForUpdate(FileSystem& files, const std::string& name, struct stat& status, int& reason) {
    const int fd = files.open(name, O_RDWR | O_NONBLOCK);
    if (fd < 0) {
        reason = errno;
        return -1;
    }
    const bool statted = files.fstat(fd, status) == 0;
    if (!statted || !S_ISREG(status.st_mode)) {
        reason = !statted ? errno : 0;
        files.close(fd);
        return -1;
    }
    return fd;
}

FileIdentity identityOf(const struct stat& status) { return {status.st_dev, status.st_ino}; }

bool writeFully(FileSystem& files, int fd, const std::uint8_t* buffer, std::size_t count, off_t offset) {
    return writeAllThrough(count, [&](std::size_t done) {
        return files.pwrite(fd, buffer + done, count - done, offset + static_cast<off_t>(done));
    });
}

// Whether the file is, just now, still as long as a configuration; the
// system's error number in `reason` when it cannot be looked at.
enum class Length { enough, shortened, unknown };

Length lengthNow(FileSystem& files, int fd, int& reason) {
    struct stat status {};
    if (files.fstat(fd, status) != 0) {
        reason = errno;
        return Length::unknown;
    }
    return status.st_size >= static_cast<off_t>(ConfigImageSize) ? Length::enough : Length::shortened;
}

}  // namespace

ConfigFile::ConfigFile(FileSystem& files, std::string name) : files_(files), name_(std::move(name)) {}

ConfigFile::~ConfigFile() {
    closeStartUpFile();
    if (identityPin_ >= 0) files_.close(identityPin_);
}

void ConfigFile::closeStartUpFile() {
    if (startUpFd_ < 0) return;
    files_.close(startUpFd_);
    startUpFd_ = -1;
}

LoadResult ConfigFile::loadColors(AreaColors& colors) {
    closeStartUpFile();
    failureReason_ = 0;
    struct stat status {};
    FileDescriptor file(files_, openForUpdate(files_, name_, status, failureReason_));
    if (!file.valid()) return LoadResult::cannotOpen;

    ConfigImage read{};
    if (const LoadResult result = readImageOf(files_, file.get(), read, failureReason_); result != LoadResult::loaded)
        return result;

    image_ = read;
    identity_ = identityOf(status);
    colors = imageColors(image_);
    if (!pinIdentity()) return LoadResult::cannotOpen;
    startUpFd_ = file.get();
    file.release();
    return LoadResult::loaded;
}

// A path-only descriptor of what the name leads to; the name must still
// lead to the file just loaded.
bool ConfigFile::pinIdentity() {
    if (identityPin_ >= 0) files_.close(identityPin_);
    identityPin_ = files_.open(name_, O_PATH);
    struct stat status {};
    if (identityPin_ >= 0 && files_.fstat(identityPin_, status) == 0 && identityOf(status) == identity_) return true;
    if (identityPin_ >= 0) files_.close(identityPin_);
    identityPin_ = -1;
    return false;
}

SaveResult ConfigFile::saveColors(const AreaColors& colors) const {
    const std::vector<ColorChange> changed = changes(imageColors(image_), colors);
    if (changed.empty()) return SaveResult::saved;

    // What the name leads to now is looked at before it is opened, so that
    // nothing swapped in meanwhile (a device, a FIFO, another file) is ever
    // opened; the open file is checked again, for a swap in between.
    failureReason_ = 0;
    struct stat status {};
    if (files_.stat(name_, status) != 0) {
        failureReason_ = errno;
        return SaveResult::cannotOpen;
    }
    if (!S_ISREG(status.st_mode)) return SaveResult::cannotOpen;
    if (identityOf(status) != identity_) return SaveResult::replaced;
    FileDescriptor file(files_, openForUpdate(files_, name_, status, failureReason_));
    if (!file.valid()) return SaveResult::cannotOpen;
    if (identityOf(status) != identity_) return SaveResult::replaced;
    if (status.st_size < static_cast<off_t>(ConfigImageSize)) return SaveResult::tooShort;

    ConfigImage merged{};
    const ssize_t got = readConfigImage(files_, file.get(), merged);
    if (got < 0) {
        failureReason_ = errno;
        return SaveResult::cannotRead;
    }
    if (static_cast<std::size_t>(got) < merged.size()) return SaveResult::tooShort;
    std::array<bool, ConfigImageSize> writes{};
    for (const ColorChange& change : changed) {
        const std::size_t offset = AreaTable[change.area].attributeOffset;
        merged[offset] = change.after.byte();
        writes[offset] = true;
    }

    // Each run of adjacent changed bytes in one write; the bytes between
    // runs are not written at all, so a change another program makes to
    // them even now is kept. A write past the end of a file that another
    // program has shortened would lengthen it with zeros up to that write,
    // and nothing afterwards could tell those from bytes of that program:
    // so before each write the length is looked at again, and a file that
    // is no longer as long as a configuration gets no more writes, and has
    // nothing cut off either.
    bool written = true;
    Length length = Length::enough;
    for (std::size_t offset = 0; written && offset < ConfigImageSize;) {
        if (!writes[offset]) {
            ++offset;
            continue;
        }
        length = lengthNow(files_, file.get(), failureReason_);
        if (length != Length::enough) break;
        std::size_t end = offset;
        while (end < ConfigImageSize && writes[end]) ++end;
        written = writeFully(files_, file.get(), merged.data() + offset, end - offset, static_cast<off_t>(offset));
        if (!written) failureReason_ = errno;
        offset = end;
    }
    if (written && length == Length::enough) length = lengthNow(files_, file.get(), failureReason_);
    const bool synced = files_.fsync(file.get()) == 0;
    if (!synced && failureReason_ == 0) failureReason_ = errno;
    const bool closed = file.closeChecked();
    if (!closed && failureReason_ == 0) failureReason_ = errno;
    if (length == Length::shortened) return SaveResult::changedDuringSave;
    return (written && length == Length::enough && synced && closed) ? SaveResult::saved : SaveResult::cannotWrite;
}

LoadResult readColorBlock(FileSystem& files, const std::string& name, AreaColors& colors, int& reason) {
    FileDescriptor file(files, files.open(name, O_RDONLY | O_NONBLOCK));
    struct stat status {};
    reason = 0;
    if (!file.valid() || files.fstat(file.get(), status) != 0) {
        reason = errno;
        return LoadResult::cannotOpen;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = S_ISDIR(status.st_mode) ? EISDIR : 0;
        return LoadResult::cannotOpen;
    }
    ConfigImage image{};
    if (const LoadResult result = readImageOf(files, file.get(), image, reason); result != LoadResult::loaded)
        return result;
    colors = imageColors(image);
    return LoadResult::loaded;
}
