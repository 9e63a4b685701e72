#pragma once
// The real file operations with one of them made to fail, for the failures
// a real disk produces too rarely to test on.

#include <cerrno>

#include "config/file_system.h"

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
};

class FaultyFileSystem : public FileSystem {
public:
    explicit FaultyFileSystem(Fault fault) : fault_(fault) {}

    ssize_t read(int fd, void* buffer, std::size_t count) override {
        if (fault_ == Fault::readError) return fail(EIO);
        return FileSystem::read(fd, buffer, count);
    }
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
        if (fault_ == Fault::writeError) return fail(EIO);
        if (fault_ == Fault::shortWrite) {
            if (written_ >= 100) return fail(ENOSPC);
            const std::size_t allowed = std::min<std::size_t>(count, 100 - written_);
            written_ += allowed;
            return FileSystem::pwrite(fd, buffer, allowed, offset);
        }
        return FileSystem::pwrite(fd, buffer, count, offset);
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

private:
    static int fail(int error) {
        errno = error;
        return -1;
    }
    Fault fault_;
    std::size_t written_ = 0;
};
