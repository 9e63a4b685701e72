#pragma once
// The file operations the configuration code needs, behind one seam so that
// tests can make any single step fail the way a real disk or network share
// sometimes does. The default implementation calls the POSIX functions of
// the same names on the paths given (relative ones from the current
// directory, which nothing here changes); calls that a signal interrupts
// before they did anything are made again. A folder is named as a prefix
// of the paths in it: "" for the current directory, or ending in "/".

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The names in `folder`, "." and ".." included; none when it cannot be read.
    virtual std::vector<std::string> listDirectory(const std::string& folder);
    virtual int open(const std::string& name, int flags);
    virtual int fstat(int fd, struct stat& status);
    // The status of what `name` leads to, following links, without opening it.
    virtual int stat(const std::string& name, struct stat& status);
    // The status of `name` itself: a symbolic link is not followed.
    virtual int lstat(const std::string& name, struct stat& status);
    virtual ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset);
    virtual ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset);
    // Where the next data at or after `offset` starts (whence SEEK_DATA) or
    // the next hole (SEEK_HOLE); -1 with ENXIO when there is none.
    virtual off_t seek(int fd, off_t offset, int whence);
    // Copies up to `count` bytes between two files at the given offsets,
    // in the kernel where it can; gives the count copied, 0 at the end of
    // the source, or -1 on an error.
    virtual ssize_t copyRange(int from, off_t fromOffset, int to, off_t toOffset, std::size_t count);
    virtual int ftruncate(int fd, off_t length);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    // Creates a new, empty file from a template ending in "XXXXXX".
    virtual int makeTemporary(std::string& nameTemplate);
    // Creates `name` as a new, empty file open for writing, readable and
    // writable by its owner alone; fails when `name` exists in any form.
    virtual int createExclusive(const std::string& name);
    // Gives `from` the name `to` as well; fails when `to` exists in any form.
    virtual int linkNoReplace(const std::string& from, const std::string& to);
    // Moves `from` to `to`; fails when `to` exists in any form.
    virtual int renameNoReplace(const std::string& from, const std::string& to);
    // Moves `from` to `to`, replacing in one step whatever `to` was.
    virtual int renameReplacing(const std::string& from, const std::string& to);
    // Takes the lock on the open file that every holder of this kind of
    // lock agrees on, without waiting; fails when someone else holds it.
    // It lasts until the file's last descriptor is closed, which the
    // system does for a process however it ends.
    virtual int lockNoWait(int fd);
    // Takes a record lock on the whole of an open file, shared or (on a file
    // open for writing) exclusive, the kind of lock that emulators hold on
    // the disk images they run; fails with EAGAIN, without waiting, when
    // any other open file holds a lock of that kind on any of its bytes.
    // It lasts until the descriptor is closed.
    virtual int lockRecordsNoWait(int fd, bool exclusive);
    virtual int unlink(const std::string& name);
    // Flushes `folder` itself, so that the names just made in it last.
    virtual int syncDirectory(const std::string& folder);

protected:
    // The copy through a buffer in this process, for file systems where the
    // kernel's copy is not available.
    ssize_t copyThroughBuffer(int from, off_t fromOffset, int to, off_t toOffset, std::size_t count);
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
    // Gives up ownership: the descriptor is no longer closed here.
    void release() { fd_ = -1; }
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
