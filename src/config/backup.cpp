#include "config/backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "config/config_names.h"
#include "system/file_identity.h"

namespace {

// The most copied between two looks at the cancel check: small enough that
// a slow disk still answers a signal within a fraction of a second.
constexpr std::size_t CopyPiece = 4 * 1024 * 1024;

// A temporary copy is the backup's name, this, and six characters that
// make it unique.
constexpr std::string_view TemporaryInfix = ".part";
constexpr std::size_t TemporaryUniqueLength = 6;

// How often a new temporary is made when a clean-up of another run took
// the one just made.
constexpr int TemporaryAttempts = 8;

enum class CopyResult { complete, failed, cancelled, changed };

// The start of a temporary's name in the folder, without the folder.
std::string temporaryPrefix(const FolderCopySource& source) {
    return backupNameFor(source.configName) + std::string(TemporaryInfix);
}

// What a file under the backup's name is.
struct Existing {
    enum Kind { backup, empty, tooShort, unusable, gone } kind = unusable;
    NameHolder holder = NameHolder::nothing;  // for `unusable`
    int reason = 0;                           // for `unusable`: the system's error number, or 0
};

NameHolder holderOfKind(mode_t mode) {
    if (S_ISDIR(mode)) return NameHolder::folder;
    if (S_ISFIFO(mode)) return NameHolder::fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return NameHolder::device;
    if (S_ISSOCK(mode)) return NameHolder::socket;
    return NameHolder::nothing;
}

// Looked at before anything is opened, so that a FIFO or a device under
// the name is never opened.
Existing examine(FileSystem& files, const std::string& name) {
    struct stat status {};
    if (files.stat(name, status) != 0) {
        const int reason = errno;
        struct stat link {};
        if (reason == ENOENT && files.lstat(name, link) == 0 && S_ISLNK(link.st_mode))
            return {Existing::unusable, NameHolder::danglingLink};
        if (reason == ENOENT) return {Existing::gone};
        return {Existing::unusable, NameHolder::unreadable, reason};
    }
    if (!S_ISREG(status.st_mode)) return {Existing::unusable, holderOfKind(status.st_mode)};
    FileDescriptor file(files, files.open(name, O_RDONLY | O_NONBLOCK));
    if (!file.valid()) return {Existing::unusable, NameHolder::unreadable, errno};
    if (files.fstat(file.get(), status) != 0) return {Existing::unusable, NameHolder::unreadable, errno};
    if (!S_ISREG(status.st_mode)) return {Existing::unusable, holderOfKind(status.st_mode)};
    if (status.st_size == 0) return {Existing::empty};
    if (status.st_size < static_cast<off_t>(ConfigImageSize)) return {Existing::tooShort};
    return {Existing::backup};
}

bool isTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + TemporaryUniqueLength || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Whether `name` still leads to the open file `fd`: yes, no (gone, or
// another file), or not known because a look failed, whose error number
// `reason` then holds.
enum class Naming { ours, notOurs, unknown };

Naming namingOf(FileSystem& files, const std::string& name, int fd, int& reason) {
    struct stat open {};
    if (files.fstat(fd, open) != 0) {
        reason = errno;
        return Naming::unknown;
    }
    struct stat named {};
    if (files.stat(name, named) != 0) {
        if (errno == ENOENT) return Naming::notOurs;
        reason = errno;
        return Naming::unknown;
    }
    return identityOf(named) == identityOf(open) ? Naming::ours : Naming::notOurs;
}

bool stillNamed(FileSystem& files, const std::string& name, int fd) {
    int reason = 0;
    return namingOf(files, name, fd, reason) == Naming::ours;
}

// The errors of a file system that keeps no locks at all (a network share
// without its lock service, some FUSE file systems), as against a lock
// that someone else holds.
bool locksUnsupported(int error) { return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS; }

// A copy holds the lock on its temporary for as long as it writes it, and
// the system drops the lock when the process ends in any way. A temporary
// of this backup that nobody holds is what a killed copy left behind.
// Without locks nothing tells a killed copy's temporary from a running
// one's, so nothing is removed.
void removeAbandonedTemporaries(FileSystem& files, const std::string& folder, const std::string& prefix) {
    for (const std::string& entry : files.listDirectory(folder)) {
        if (!isTemporaryName(entry, prefix)) continue;
        const std::string name = folder + entry;
        FileDescriptor file(files, files.open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
        struct stat status {};
        if (!file.valid() || files.fstat(file.get(), status) != 0 || !S_ISREG(status.st_mode)) continue;
        // Removed while still locked here, so that a copy that has just
        // made this name and not yet locked it sees its name gone.
        if (files.lockNoWait(file.get()) == 0 && stillNamed(files, name, file.get())) files.unlink(name);
    }
}

// A new, empty temporary under its name, locked where the file system has
// locks; or -1 with the system's error number in `reason`. A temporary
// made here that cannot be used is removed here.
int makeLockedTemporary(FileSystem& files, const std::string& prefix, std::string& name, int& reason) {
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        name = prefix + std::string(TemporaryUniqueLength, 'X');
        FileDescriptor made(files, files.makeTemporary(name));
        if (!made.valid()) {
            reason = errno;
            return -1;
        }
        const bool locked = files.lockNoWait(made.get()) == 0;
        const int lockError = locked ? 0 : errno;
        switch (namingOf(files, name, made.get(), reason)) {
        case Naming::ours:
            if (locked || locksUnsupported(lockError)) {
                const int fd = made.get();
                made.release();
                return fd;
            }
            // Another run's clean-up holds it and is about to remove it;
            // it goes here all the same, in case that clean-up fails.
            files.unlink(name);
            reason = lockError;
            break;
        case Naming::notOurs: break;  // another run's clean-up took it
        case Naming::unknown:
            // Nothing but this run can have made the name meanwhile.
            files.unlink(name);
            return -1;
        }
    }
    return -1;
}

// Copies the bytes [begin, end) to the same place in the copy; on a
// failure `reason` is the system's error number.
CopyResult copyExtent(FileSystem& files, int from, int to, off_t begin, off_t end, const CancelCheck& cancelled,
                      int& reason) {
    off_t offset = begin;
    while (offset < end) {
        if (cancelled()) return CopyResult::cancelled;
        const std::size_t count = std::min(CopyPiece, static_cast<std::size_t>(end - offset));
        const ssize_t copied = files.copyRange(from, offset, to, offset, count);
        if (copied < 0) {
            reason = errno;
            return CopyResult::failed;
        }
        if (copied == 0) break;  // shortened meanwhile: the check afterwards sees it
        offset += copied;
    }
    return CopyResult::complete;
}

// Copies the data of a `size`-byte file extent by extent, so holes are
// skipped rather than written out as zeros, then gives the copy the same
// length (a hole at the end included). On a failure `reason` is the
// system's error number.
CopyResult copyContents(FileSystem& files, int from, int to, off_t size, const CancelCheck& cancelled,
                        int& reason) {
    off_t offset = 0;
    while (offset < size) {
        off_t data = files.seek(from, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // only a hole is left
        if (data < 0) data = offset;            // no extent map here: all of it is data
        off_t hole = files.seek(from, data, SEEK_HOLE);
        if (hole < 0) hole = size;
        hole = std::min(hole, size);
        const CopyResult copied = copyExtent(files, from, to, data, hole, cancelled, reason);
        if (copied != CopyResult::complete) return copied;
        offset = std::max(hole, offset + 1);
    }
    if (cancelled()) return CopyResult::cancelled;
    if (files.ftruncate(to, size) == 0) return CopyResult::complete;
    reason = errno;
    return CopyResult::failed;
}

// A copy that root makes gets the configuration's owner and group, as a
// careful copy does; anyone else's copy is theirs, like any new file.
bool takeOwnership(FileSystem& files, int copy, const struct stat& source) {
    if (::geteuid() != 0) return true;
    return files.fchown(copy, source.st_uid, source.st_gid) == 0;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Another program that rewrites the file in place (cutting it, then writing
// it again) changes its length or its times; one that did so before the
// copy began changed what the load read.
bool unchangedMeanwhile(const struct stat& before, const struct stat& after) {
    return before.st_size == after.st_size && sameTime(before.st_mtim, after.st_mtim) &&
           sameTime(before.st_ctim, after.st_ctim);
}

bool beginsWithImage(FileSystem& files, int copy, const ConfigImage& image) {
    ConfigImage head{};
    return readConfigImage(files, copy, head) == static_cast<ssize_t>(head.size()) && head == image;
}

struct TemporaryCopy {
    CopyResult result = CopyResult::failed;
    std::string name;
    int reason = 0;  // for `failed`: the system's error number, or 0
    // For `complete`: the copy, still open and so still locked, so that no
    // other run's clean-up takes it before it has its name.
    int fd = -1;
};

// Writes a complete, flushed copy of the configuration under a fresh
// temporary name and checks that it is a true copy of the file as loaded;
// on anything short of that, the temporary is removed and closed.
TemporaryCopy writeTemporaryCopy(const FolderCopySource& from, const CancelCheck& cancelled) {
    FileSystem& files = from.files;
    const int source = from.descriptor;
    TemporaryCopy made;
    struct stat before {};
    if (source < 0 || files.fstat(source, before) != 0 || !S_ISREG(before.st_mode)) {
        made.reason = source < 0 ? EBADF : errno;
        return made;
    }

    FileDescriptor copy(files, makeLockedTemporary(files, from.folder + temporaryPrefix(from), made.name, made.reason));
    if (!copy.valid()) return made;

    if (!takeOwnership(files, copy.get(), before) || files.fchmod(copy.get(), before.st_mode & 0777) != 0)
        made.reason = errno;
    else
        made.result = copyContents(files, source, copy.get(), before.st_size, cancelled, made.reason);
    struct stat after {};
    if (made.result == CopyResult::complete &&
        (files.fstat(source, after) != 0 || !unchangedMeanwhile(before, after) ||
         !beginsWithImage(files, copy.get(), from.image)))
        made.result = CopyResult::changed;
    if (made.result == CopyResult::complete && files.fsync(copy.get()) != 0) {
        made.result = CopyResult::failed;
        made.reason = errno;
    }
    // Removed before the lock goes with the close, so no clean-up can take
    // a name that is being removed anyway.
    if (made.result != CopyResult::complete) {
        files.unlink(made.name);
        return made;
    }
    made.fd = copy.get();
    copy.release();
    return made;
}

// Copies until a copy is true or the attempts are used up.
TemporaryCopy writeTrueCopy(const FolderCopySource& source, const CancelCheck& cancelled) {
    TemporaryCopy copy;
    for (int attempt = 0; attempt < CopyAttempts; ++attempt) {
        copy = writeTemporaryCopy(source, cancelled);
        if (copy.result != CopyResult::changed) break;
    }
    return copy;
}

// How giving the copy its name went: done, the name taken meanwhile by
// another file, or failed for the system's reason.
struct Published {
    enum Kind { done, taken, failed } kind = failed;
    int reason = 0;
};

Published publishedOrTaken(int error) {
    return error == EEXIST ? Published{Published::taken} : Published{Published::failed, error};
}

// The errors of a file system that has no hard links, and of one that
// cannot rename without replacing.
bool linksUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }
bool exclusiveRenameUnsupported(int error) { return error == EINVAL || error == EOPNOTSUPP || error == ENOSYS; }

// Claims the name with a new, empty file, which fails when anything has
// the name, then moves the copy into the place of that empty file in one
// step: the name holds nothing, an empty file or the whole copy, never a
// part of it. A run that dies in between leaves the empty file, which is
// no backup, and a later run replaces it.
Published publishThroughEmptyFile(FileSystem& files, const std::string& temporaryName,
                                  const std::string& backupName) {
    FileDescriptor claimed(files, files.createExclusive(backupName));
    if (!claimed.valid()) return publishedOrTaken(errno);
    int reason = 0;
    const Naming naming = namingOf(files, backupName, claimed.get(), reason);
    if (naming == Naming::notOurs) return {Published::taken};  // another run put its copy there
    if (naming == Naming::unknown) {
        files.unlink(backupName);
        return {Published::failed, reason};
    }
    if (files.renameReplacing(temporaryName, backupName) == 0) return {Published::done};
    reason = errno;
    if (stillNamed(files, backupName, claimed.get())) files.unlink(backupName);
    return {Published::failed, reason};
}

// Gives the copy its final name without ever replacing an existing file.
// Hard links are tried first; file systems without them get an exclusive
// rename, and those without that too an empty file claiming the name.
Published publishNew(FileSystem& files, const std::string& temporaryName, const std::string& backupName) {
    if (files.linkNoReplace(temporaryName, backupName) == 0) {
        files.unlink(temporaryName);
        return {Published::done};
    }
    const int linkError = errno;
    if (!linksUnsupported(linkError)) return publishedOrTaken(linkError);
    if (files.renameNoReplace(temporaryName, backupName) == 0) return {Published::done};
    const int renameError = errno;
    if (!exclusiveRenameUnsupported(renameError)) return publishedOrTaken(renameError);
    return publishThroughEmptyFile(files, temporaryName, backupName);
}

// Puts the copy in the place of a file that is no backup, in one step, so
// that the name always leads to one or the other.
Published publishInPlaceOf(FileSystem& files, const std::string& temporaryName, const std::string& backupName) {
    if (files.renameReplacing(temporaryName, backupName) == 0) return {Published::done};
    return {Published::failed, errno};
}

struct BackupPlace {
    std::string name;  // with the folder
    BackupOutcome outcome = BackupOutcome::created;
};

// Where the copy goes: a new name, or the place of a file that is no
// backup; or, in `otherwise`, that a backup exists or that something that
// cannot be replaced holds the name.
std::optional<BackupPlace> placeForCopy(const FolderCopySource& source, BackupResult& otherwise) {
    FileSystem& files = source.files;
    const std::string newName = source.folder + backupNameFor(source.configName);
    const std::vector<std::string> existing = backupNamesOf(files.listDirectory(source.folder), source.configName);
    if (existing.empty()) return BackupPlace{newName, BackupOutcome::created};
    std::optional<BackupPlace> place;
    std::optional<Existing> obstacle;
    for (const std::string& entry : existing) {
        const std::string name = source.folder + entry;
        const Existing found = examine(files, name);
        switch (found.kind) {
        case Existing::backup: otherwise = {BackupOutcome::existed}; return std::nullopt;
        case Existing::empty:
            if (!place) place = BackupPlace{name, BackupOutcome::replacedEmpty};
            break;
        case Existing::tooShort:
            if (!place) place = BackupPlace{name, BackupOutcome::replacedShort};
            break;
        case Existing::unusable:
            if (!obstacle) obstacle = found;
            break;
        case Existing::gone: break;
        }
    }
    if (!place && !obstacle) return BackupPlace{newName, BackupOutcome::created};
    // Something holds the backup's name but cannot serve as the backup
    // (unreadable, a directory, a dangling link): it is never replaced.
    if (!place && obstacle) otherwise = {BackupOutcome::nameTaken, obstacle->reason, obstacle->holder};
    return place;
}

// Gives the checked copy in `temporaryName` its place. When another run
// takes the name meanwhile, what it put there is looked at again: a
// backup is as good as this one, and a file that is no backup is replaced.
// The copy's descriptor is closed here, after the temporary's name is gone
// one way or the other, and a copy whose close fails is no backup either.
BackupResult publishCopy(const FolderCopySource& source, const TemporaryCopy& copy, BackupPlace place) {
    FileSystem& files = source.files;
    const std::string& temporaryName = copy.name;
    FileDescriptor held(files, copy.fd);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Published published = place.outcome == BackupOutcome::created
                                        ? publishNew(files, temporaryName, place.name)
                                        : publishInPlaceOf(files, temporaryName, place.name);
        if (published.kind == Published::done) {
            // A name the folder may not keep after a crash is no backup to
            // rely on: it goes, so that the next run makes the copy again.
            int reason = held.closeChecked() ? 0 : errno;
            if (reason == 0 && files.syncDirectory(source.folder) == 0) return {place.outcome};
            if (reason == 0) reason = errno;
            files.unlink(place.name);
            return {BackupOutcome::failed, reason};
        }
        if (published.kind == Published::failed) {
            files.unlink(temporaryName);
            return {BackupOutcome::failed, published.reason};
        }
        BackupResult otherwise;
        const std::optional<BackupPlace> next = placeForCopy(source, otherwise);
        if (!next) {
            files.unlink(temporaryName);
            return otherwise;
        }
        place = *next;
    }
    files.unlink(temporaryName);
    return {BackupOutcome::failed, EEXIST};
}

}  // namespace

BackupResult backUpInFolder(const FolderCopySource& source, const CancelCheck& cancelled) {
    removeAbandonedTemporaries(source.files, source.folder, temporaryPrefix(source));
    BackupResult otherwise;
    const std::optional<BackupPlace> place = placeForCopy(source, otherwise);
    if (!place) return otherwise;

    const TemporaryCopy copy = writeTrueCopy(source, cancelled);
    if (copy.result == CopyResult::cancelled) return {BackupOutcome::cancelled};
    if (copy.result == CopyResult::changed) return {BackupOutcome::changedMeanwhile};
    if (copy.result != CopyResult::complete) return {BackupOutcome::failed, copy.reason};
    return publishCopy(source, copy, *place);
}
