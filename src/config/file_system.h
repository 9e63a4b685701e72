#pragma once
// The file operations the configuration code needs, behind one seam so that
// tests can make any single step fail the way a real disk or network share
// sometimes does. The default implementation calls the POSIX functions of
// the same names on paths relative to the current directory.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual std::vector<std::string> listDirectory();
    virtual int open(const std::string& name, int flags);
    virtual int fstat(int fd, struct stat& status);
    virtual ssize_t read(int fd, void* buffer, std::size_t count);
    virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int fchmod(int fd, mode_t mode);
    // Creates a new, empty file from a template ending in "XXXXXX".
    virtual int makeTemporary(std::string& nameTemplate);
    // Gives `from` the name `to` as well; fails when `to` exists in any form.
    virtual int linkNoReplace(const std::string& from, const std::string& to);
    // Moves `from` to `to`; fails when `to` exists in any form.
    virtual int renameNoReplace(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& name);
    virtual int syncDirectory();
};

FileSystem& systemFileSystem();

// Closes a descriptor when it goes out of scope, unless released.
class FileDescriptor {
public:
    FileDescriptor(FileSystem& files, int fd) : files_(files), fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) files_.close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and tells whether the close succeeded.
    bool closeChecked() {
        const int fd = fd_;
        fd_ = -1;
        return files_.close(fd) == 0;
    }

private:
    FileSystem& files_;
    int fd_;
};
