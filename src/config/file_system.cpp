/*
 * Hands each operation to the system call behind it and leaves errno for the caller to read.
 * `open`, `read` and `pwrite` start again when a signal interrupts them; partial transfers are
 * returned as they are, for the caller to continue.
 */
#include "config/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

std::vector<std::string> FileSystem::listDirectory() {
    std::vector<std::string> names;
    DIR* directory = ::opendir(".");
    // A folder that cannot be opened looks like an empty one. Otherwise "." and ".." are among the
    // names.
    if (directory == nullptr) return names;
    while (const dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
    ::closedir(directory);
    return names;
}

int FileSystem::open(const std::string& name, int flags) {
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a
        // terminal from becoming the controlling one.
        fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int FileSystem::fstat(int fd, struct stat& status) { return ::fstat(fd, &status); }

ssize_t FileSystem::read(int fd, void* buffer, std::size_t count) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, count);
    } while (got < 0 && errno == EINTR);
    return got;
}

ssize_t FileSystem::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    ssize_t put;
    do {
        // An interrupted call that returns -1 wrote nothing, so the same range can be tried again.
        put = ::pwrite(fd, buffer, count, offset);
    } while (put < 0 && errno == EINTR);
    return put;
}

int FileSystem::fsync(int fd) { return ::fsync(fd); }

// Not retried on EINTR: Linux has already freed the number, which another open may have taken.
int FileSystem::close(int fd) { return ::close(fd); }

int FileSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int FileSystem::makeTemporary(std::string& nameTemplate) {
    // The chosen name replaces the X's in the caller's string.
    return ::mkostemp(nameTemplate.data(), O_CLOEXEC);
}

int FileSystem::linkNoReplace(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

int FileSystem::renameNoReplace(const std::string& from, const std::string& to) {
    // The check and the move are one atomic step, so no file can appear at `to` between them.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

int FileSystem::unlink(const std::string& name) { return ::unlink(name.c_str()); }

int FileSystem::syncDirectory() {
    // Flushing a file does not promise that its name is on disk; the folder needs its own fsync.
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int synced = ::fsync(fd);
    ::close(fd);
    return synced;
}

FileSystem& systemFileSystem() {
    static FileSystem files;
    return files;
}
