#pragma once
// The real file operations with one of them made to fail, for the failures
// a real disk produces too rarely to test on.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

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
    shortenedAfterRead,    // another program cuts the file short (300 bytes unless set) just after each read
    rewrittenBeforeWrite,  // another program rewrites the file in place with the set bytes just before the first write
    temporaryCheckError,   // the look at a temporary's name right after it is made fails
};

// What another run or program puts under the backup's name just before
// this run gives its copy that name, alongside any fault.
enum class TakenMeanwhile { nothing, trueCopy, emptyFile };

class FaultyFileSystem : public FileSystem {
public:
    explicit FaultyFileSystem(Fault fault = Fault::none) : fault_(fault) {}
    // From now on, this step fails.
    void setFault(Fault fault) { fault_ = fault; }
    void setShortenedLength(off_t length) { shortenedLength_ = length; }
    void setRewrite(std::vector<std::uint8_t> bytes) { rewrite_ = std::move(bytes); }
    // From now on, alongside any fault, every lock fails with `error`, as
    // on a file system that keeps no locks (0: locks work).
    void setLocksUnsupported(int error) { lockError_ = error; }
    void setTakenMeanwhile(TakenMeanwhile taken) { taken_ = taken; }

    ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
        if (fault_ == Fault::readError) return fail(EIO);
        const ssize_t got = FileSystem::pread(fd, buffer, count, offset);
        if (fault_ == Fault::shortenedAfterRead) FileSystem::ftruncate(fd, shortenedLength_);
        return got;
    }
    ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
        if (fault_ == Fault::writeError) return fail(EIO);
        if (fault_ == Fault::shortenedBeforeWrite) FileSystem::ftruncate(fd, shortenedLength_);
        if (fault_ == Fault::rewrittenBeforeWrite && !rewritten_) {
            rewritten_ = true;
            if (FileSystem::ftruncate(fd, 0) != 0 ||
                FileSystem::pwrite(fd, rewrite_.data(), rewrite_.size(), 0) != static_cast<ssize_t>(rewrite_.size()))
                return fail(EIO);
        }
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
    int stat(const std::string& name, struct stat& status) override {
        if (fault_ == Fault::temporaryCheckError && temporaryJustMade_) {
            temporaryJustMade_ = false;
            return fail(EIO);
        }
        return FileSystem::stat(name, status);
    }
    int makeTemporary(std::string& nameTemplate) override {
        temporaryJustMade_ = true;
        return FileSystem::makeTemporary(nameTemplate);
    }
    int lockNoWait(int fd) override { return lockError_ != 0 ? fail(lockError_) : FileSystem::lockNoWait(fd); }
    int createExclusive(const std::string& name) override {
        takeNameMeanwhile(temporaryName_, name);
        return FileSystem::createExclusive(name);
    }
    int linkNoReplace(const std::string& from, const std::string& to) override {
        temporaryName_ = from;
        takeNameMeanwhile(from, to);
        if (fault_ == Fault::linkUnsupported || fault_ == Fault::linkAndRenameUnsupported) return fail(EPERM);
        return FileSystem::linkNoReplace(from, to);
    }
    int renameNoReplace(const std::string& from, const std::string& to) override {
        if (fault_ == Fault::linkAndRenameUnsupported) return fail(EINVAL);
        return FileSystem::renameNoReplace(from, to);
    }
    int syncDirectory(const std::string& folder) override {
        return fault_ == Fault::syncDirectoryError ? fail(EIO) : FileSystem::syncDirectory(folder);
    }

private:
    // What another run or program does to the backup's name `to` first:
    // a copy of the checked temporary `from` under it, or an empty file.
    void takeNameMeanwhile(const std::string& from, const std::string& to) {
        const TakenMeanwhile taken = taken_;
        taken_ = TakenMeanwhile::nothing;  // once
        if (taken == TakenMeanwhile::nothing) return;
        std::vector<std::uint8_t> bytes(1 << 16);
        const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = source < 0 ? -1 : ::read(source, bytes.data(), bytes.size());
        if (source >= 0) ::close(source);
        const int made = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made < 0) return;
        if (taken == TakenMeanwhile::trueCopy && got > 0 && ::write(made, bytes.data(), static_cast<std::size_t>(got)) != got)
            ::unlink(to.c_str());
        ::close(made);
    }
    static int fail(int error) {
        errno = error;
        return -1;
    }
    Fault fault_;
    std::size_t written_ = 0;
    off_t shortenedLength_ = 300;
    std::vector<std::uint8_t> rewrite_;
    bool rewritten_ = false;
    int lockError_ = 0;
    bool temporaryJustMade_ = false;
    std::string temporaryName_;
    TakenMeanwhile taken_ = TakenMeanwhile::nothing;
};
