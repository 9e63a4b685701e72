/*
 * Wraps the system's file calls, passing their results on with -1 and errno for failure, except
 * that listDirectory returns names. Calls that a signal may cut short go through retryOnInterrupt.
 * Data moves at explicit offsets, and copyRange turns to copyThroughBuffer where the kernel cannot
 * copy between the two files itself.
 */
#include "system/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "system/interrupted_call.h"
#include "system/write_all.h"

namespace {

// A folder named as a prefix of paths, as the system names it.
std::string folderPath(const std::string& folder) { return folder.empty() ? std::string(".") : folder; }

}  // namespace

// Gives bare names in the order the system returns them, "." and ".." included. An empty list
// means that the folder could not be opened or gave no entries.
std::vector<std::string> FileSystem::listDirectory(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folderPath(folder).c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
    ::closedir(directory);
    return names;
}

int FileSystem::open(const std::string& name, int flags) {
    // No mode is passed on, so flags must not ask for creation; createExclusive does that.
    // O_NOCTTY keeps a terminal opened by name from becoming the controlling one.
    return retryOnInterrupt([&] { return ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY); });
}

int FileSystem::stat(const std::string& name, struct stat& status) { return ::stat(name.c_str(), &status); }

int FileSystem::lstat(const std::string& name, struct stat& status) { return ::lstat(name.c_str(), &status); }

int FileSystem::fstat(int fd, struct stat& status) { return ::fstat(fd, &status); }

ssize_t FileSystem::pread(int fd, void* buffer, std::size_t count, off_t offset) {
    return retryOnInterrupt([&] { return ::pread(fd, buffer, count, offset); });
}

ssize_t FileSystem::pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    return retryOnInterrupt([&] { return ::pwrite(fd, buffer, count, offset); });
}

off_t FileSystem::seek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }

// May copy less than count, so the caller moves both offsets on by the result and calls again; 0
// means the source has ended.
ssize_t FileSystem::copyRange(int from, off_t fromOffset, int to, off_t toOffset, std::size_t count) {
    // Given pointers to offsets, the kernel advances these locals and leaves the positions of both
    // descriptors alone.
    loff_t in = fromOffset;
    loff_t out = toOffset;
    const ssize_t copied =
        retryOnInterrupt([&] { return ::copy_file_range(from, &in, to, &out, count, 0); });
    if (copied >= 0) return copied;
    // Older kernels, and some file systems, cannot copy between these files.
    if (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP)
        return copyThroughBuffer(from, fromOffset, to, toOffset, count);
    return -1;
}

// Copies one buffer at most: for a count of 100000 the first call gives up to 65536, leaving 34464
// for the next.
ssize_t FileSystem::copyThroughBuffer(int from, off_t fromOffset, int to, off_t toOffset,
                                      std::size_t count) {
    std::array<std::uint8_t, 65536> buffer{};
    const ssize_t got = pread(from, buffer.data(), std::min(count, buffer.size()), fromOffset);
    if (got <= 0) return got;
    const auto length = static_cast<std::size_t>(got);
    // A write may take only part: after 4096 of 10000 bytes, the next one starts 4096 further on
    // in both buffer and file, with 5904 left.
    const bool written = writeAllThrough(length, [&](std::size_t done) {
        return pwrite(to, buffer.data() + done, length - done, toOffset + static_cast<off_t>(done));
    });
    // A failure gives -1 even where some bytes have already reached the target.
    return written ? got : -1;
}

int FileSystem::ftruncate(int fd, off_t length) {
    return retryOnInterrupt([&] { return ::ftruncate(fd, length); });
}

int FileSystem::fsync(int fd) { return retryOnInterrupt([&] { return ::fsync(fd); }); }

// Not retried: Linux frees the descriptor even when close is interrupted, and a second close could
// hit a file opened since under the same number.
int FileSystem::close(int fd) { return ::close(fd); }

int FileSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int FileSystem::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

// The template must end in XXXXXX, which is overwritten in place, so afterwards the string holds
// the name of the file made.
int FileSystem::makeTemporary(std::string& nameTemplate) {
    return ::mkostemp(nameTemplate.data(), O_CLOEXEC);
}

// Fails with EEXIST if the name is taken, even by a dangling symbolic link. Only the owner may
// read or write the new file.
int FileSystem::createExclusive(const std::string& name) {
    return retryOnInterrupt(
        [&] { return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600); });
}

// Both names lead to the file afterwards; the old one stays until it is unlinked.
int FileSystem::linkNoReplace(const std::string& from, const std::string& to) {
    return ::link(from.c_str(), to.c_str());
}

// The check and the rename are one step, so a file that appears under the new name meanwhile is
// not overwritten.
int FileSystem::renameNoReplace(const std::string& from, const std::string& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

int FileSystem::renameReplacing(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileSystem::lockNoWait(int fd) {
    return retryOnInterrupt([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); });
}

int FileSystem::lockRecordsNoWait(int fd, bool exclusive) {
    // A shared lock would stand beside another's shared one, so anyone's
    // lock is looked for first.
    struct flock probe {};
    // A write lock conflicts with shared and exclusive locks alike, so probing for one finds
    // either. The length left at 0 covers the file to its end, however far it grows.
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (retryOnInterrupt([&] { return ::fcntl(fd, F_OFD_GETLK, &probe); }) != 0) return -1;
    if (probe.l_type != F_UNLCK) {
        // The probe itself succeeded and set no error, so a held lock is reported here as a
        // refused lock would be.
        errno = EAGAIN;
        return -1;
    }
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    return retryOnInterrupt([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); });
}

int FileSystem::unlink(const std::string& name) { return ::unlink(name.c_str()); }

// Makes entries created, renamed or removed in the folder durable, which syncing the files
// themselves does not promise.
int FileSystem::syncDirectory(const std::string& folder) {
    const std::string path = folderPath(folder);
    const int fd = retryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return -1;
    const int synced = retryOnInterrupt([fd] { return ::fsync(fd); });
    ::close(fd);
    return synced;
}

FileSystem& systemFileSystem() {
    static FileSystem files;
    return files;
}
