#pragma once
// The real file operations with one of them made to fail, for the failures
// a real disk produces too rarely to test on.

#include <algorithm>
#include <cerrno>

#include "system/file_system.h"

enum class Fault {
    none,
    readError,
    shortWrite,  // every write puts at most 100 bytes, then the disk is full
    writeError,
    fsyncError,
    closeError,
    fchmodError,
    linkUnsupported,
    linkAndRenameUnsupported,
    syncDirectoryError,
    shortenedBeforeWrite,  // another program cuts the file short (300 bytes unless set) just before each write
};

class FaultyFileSystem : public FileSystem {
public:
    explicit FaultyFileSystem(Fault fault = Fault::none) : fault_(fault) {}
    // From now on, this step fails.
    void setFault(Fault fault) { fault_ = fault; }
    void setShortenedLength(off_t length) { shortenedLength_ = length; }

    ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
        if (fault_ == Fault::readError) return fail(EIO);
        return FileSystem::pread(fd, buffer, count, offset);
    }
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
        if (fault_ == Fault::writeError) return fail(EIO);
        if (fault_ == Fault::shortenedBeforeWrite) FileSystem::ftruncate(fd, shortenedLength_);
        if (fault_ == Fault::shortWrite) {
            if (written_ >= 100) return fail(ENOSPC);
            const std::size_t allowed = std::min<std::size_t>(count, 100 - written_);
            written_ += allowed;
            return FileSystem::pwrite(fd, buffer, allowed, offset);
        }
        return FileSystem::pwrite(fd, buffer, count, offset);
    }
    // Reads and writes that fail must fail inside a copy too, so the copy
    // goes through them.
    ssize_t copyRange(int from, off_t fromOffset, int to, off_t toOffset, std::size_t count) override {
        if (fault_ == Fault::readError || fault_ == Fault::writeError || fault_ == Fault::shortWrite)
            return copyThroughBuffer(from, fromOffset, to, toOffset, count);
        return FileSystem::copyRange(from, fromOffset, to, toOffset, count);
    }
    int fsync(int fd) override { return fault_ == Fault::fsyncError ? fail(EIO) : FileSystem::fsync(fd); }
    int close(int fd) override {
        const int closed = FileSystem::close(fd);
        return fault_ == Fault::closeError ? fail(EIO) : closed;
    }
    int fchmod(int fd, mode_t mode) override {
        return fault_ == Fault::fchmodError ? fail(EPERM) : FileSystem::fchmod(fd, mode);
    }
    int linkNoReplace(const std::string& from, const std::string& to) override {
        if (fault_ == Fault::linkUnsupported || fault_ == Fault::linkAndRenameUnsupported) return fail(EPERM);
        return FileSystem::linkNoReplace(from, to);
    }
    int renameNoReplace(const std::string& from, const std::string& to) override {
        if (fault_ == Fault::linkAndRenameUnsupported) return fail(EINVAL);
        return FileSystem::renameNoReplace(from, to);
    }
    int syncDirectory() override {
        return fault_ == Fault::syncDirectoryError ? fail(EIO) : FileSystem::syncDirectory();
    }

private:
    static int fail(int error) {
        errno = error;
        return -1;
    }
    Fault fault_;
    std::size_t written_ = 0;
    off_t shortenedLength_ = 300;
};
