#include "config/backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "config/config_names.h"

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

std::string temporaryPrefix(const ConfigFile& config) {
    return backupNameFor(config.name()) + std::string(TemporaryInfix);
}

// What a file under the backup's name is.
enum class Existing { backup, empty, tooShort, unusable };

Existing examine(FileSystem& files, const std::string& name) {
    FileDescriptor file(files, files.open(name, O_RDONLY | O_NONBLOCK));
    struct stat status {};
    if (!file.valid() || files.fstat(file.get(), status) != 0 || !S_ISREG(status.st_mode))
        return Existing::unusable;
    if (status.st_size == 0) return Existing::empty;
    if (status.st_size < static_cast<off_t>(ConfigImageSize)) return Existing::tooShort;
    return Existing::backup;
}

bool isTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + TemporaryUniqueLength || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` still leads to the open file `fd`.
bool stillNamed(FileSystem& files, const std::string& name, int fd) {
    struct stat named {};
    struct stat open {};
    return files.stat(name, named) == 0 && files.fstat(fd, open) == 0 && sameFile(named, open);
}

// A copy holds the lock on its temporary for as long as it writes it, and
// the system drops the lock when the process ends in any way. A temporary
// of this backup that nobody holds is what a killed copy left behind.
void removeAbandonedTemporaries(FileSystem& files, const std::string& prefix) {
    for (const std::string& name : files.listDirectory()) {
        if (!isTemporaryName(name, prefix)) continue;
        FileDescriptor file(files, files.open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
        struct stat status {};
        if (!file.valid() || files.fstat(file.get(), status) != 0 || !S_ISREG(status.st_mode)) continue;
        // Removed while still locked here, so that a copy that has just
        // made this name and not yet locked it sees its name gone.
        if (files.lockNoWait(file.get()) == 0 && stillNamed(files, name, file.get())) files.unlink(name);
    }
}

// A new, empty temporary, locked and still under its name.
int makeLockedTemporary(FileSystem& files, const std::string& prefix, std::string& name) {
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        name = prefix + std::string(TemporaryUniqueLength, 'X');
        const int fd = files.makeTemporary(name);
        if (fd < 0) return -1;
        if (files.lockNoWait(fd) == 0 && stillNamed(files, name, fd)) return fd;
        files.close(fd);  // another run's clean-up holds it and removes it
    }
    errno = EAGAIN;
    return -1;
}

// Copies the bytes [begin, end) to the same place in the copy.
CopyResult copyExtent(FileSystem& files, int from, int to, off_t begin, off_t end,
                      const CancelCheck& cancelled) {
    off_t offset = begin;
    while (offset < end) {
        if (cancelled()) return CopyResult::cancelled;
        const std::size_t count = std::min(CopyPiece, static_cast<std::size_t>(end - offset));
        const ssize_t copied = files.copyRange(from, offset, to, offset, count);
        if (copied < 0) return CopyResult::failed;
        if (copied == 0) break;  // shortened meanwhile: the check afterwards sees it
        offset += copied;
    }
    return CopyResult::complete;
}

// Copies the data of a `size`-byte file extent by extent, so holes are
// skipped rather than written out as zeros, then gives the copy the same
// length (a hole at the end included).
CopyResult copyContents(FileSystem& files, int from, int to, off_t size, const CancelCheck& cancelled) {
    off_t offset = 0;
    while (offset < size) {
        off_t data = files.seek(from, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // only a hole is left
        if (data < 0) data = offset;            // no extent map here: all of it is data
        off_t hole = files.seek(from, data, SEEK_HOLE);
        if (hole < 0) hole = size;
        hole = std::min(hole, size);
        const CopyResult copied = copyExtent(files, from, to, data, hole, cancelled);
        if (copied != CopyResult::complete) return copied;
        offset = std::max(hole, offset + 1);
    }
    if (cancelled()) return CopyResult::cancelled;
    return files.ftruncate(to, size) == 0 ? CopyResult::complete : CopyResult::failed;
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
};

// Writes a complete, flushed copy of the configuration under a fresh
// temporary name and checks that it is a true copy of the file as loaded;
// on anything short of that, the temporary is removed.
TemporaryCopy writeTemporaryCopy(const ConfigFile& config, const CancelCheck& cancelled) {
    FileSystem& files = config.files();
    const int source = config.startUpDescriptor();
    struct stat before {};
    if (source < 0 || files.fstat(source, before) != 0 || !S_ISREG(before.st_mode)) return {};

    TemporaryCopy made;
    FileDescriptor copy(files, makeLockedTemporary(files, temporaryPrefix(config), made.name));
    if (!copy.valid()) return {};

    if (takeOwnership(files, copy.get(), before) && files.fchmod(copy.get(), before.st_mode & 0777) == 0)
        made.result = copyContents(files, source, copy.get(), before.st_size, cancelled);
    struct stat after {};
    if (made.result == CopyResult::complete &&
        (files.fstat(source, after) != 0 || !unchangedMeanwhile(before, after) ||
         !beginsWithImage(files, copy.get(), config.image())))
        made.result = CopyResult::changed;
    if (made.result == CopyResult::complete && files.fsync(copy.get()) != 0) made.result = CopyResult::failed;
    // Removed before the lock goes with the close, so no clean-up can take
    // a name that is being removed anyway.
    if (made.result != CopyResult::complete) files.unlink(made.name);
    if (!copy.closeChecked() && made.result == CopyResult::complete) {
        made.result = CopyResult::failed;
        files.unlink(made.name);
    }
    return made;
}

// Copies until a copy is true or the attempts are used up.
TemporaryCopy writeTrueCopy(const ConfigFile& config, const CancelCheck& cancelled) {
    TemporaryCopy copy;
    for (int attempt = 0; attempt < CopyAttempts; ++attempt) {
        copy = writeTemporaryCopy(config, cancelled);
        if (copy.result != CopyResult::changed) break;
    }
    return copy;
}

// Gives the copy its final name without ever replacing an existing file.
// Hard links are tried first; file systems without them get an exclusive
// rename instead.
bool publish(FileSystem& files, const std::string& temporaryName, const std::string& backupName) {
    if (files.linkNoReplace(temporaryName, backupName) == 0) {
        files.unlink(temporaryName);
        return true;
    }
    if (errno != EEXIST && files.renameNoReplace(temporaryName, backupName) == 0) return true;
    files.unlink(temporaryName);
    return false;
}

// Puts the copy in the place of a file that is no backup, in one step, so
// that the name always leads to one or the other.
bool publishInPlaceOf(FileSystem& files, const std::string& temporaryName, const std::string& backupName) {
    if (files.renameReplacing(temporaryName, backupName) == 0) return true;
    files.unlink(temporaryName);
    return false;
}

struct BackupPlace {
    std::string name;
    BackupOutcome outcome = BackupOutcome::created;
};

// Where the copy goes: a new name, or the place of a file that is no
// backup; nothing when a backup exists or something that cannot be
// replaced holds the name.
std::optional<BackupPlace> placeForCopy(FileSystem& files, const ConfigFile& config, BackupOutcome& otherwise) {
    const std::vector<std::string> existing = backupNamesOf(files, config.name());
    if (existing.empty()) return BackupPlace{backupNameFor(config.name()), BackupOutcome::created};
    std::optional<BackupPlace> place;
    for (const std::string& name : existing) {
        switch (examine(files, name)) {
        case Existing::backup: otherwise = BackupOutcome::existed; return std::nullopt;
        case Existing::empty:
            if (!place) place = BackupPlace{name, BackupOutcome::replacedEmpty};
            break;
        case Existing::tooShort:
            if (!place) place = BackupPlace{name, BackupOutcome::replacedShort};
            break;
        case Existing::unusable: break;
        }
    }
    // Something holds the backup's name but cannot serve as the backup
    // (unreadable, a directory, a dangling link): it is never replaced.
    if (!place) {
        otherwise = BackupOutcome::failed;
        errno = EEXIST;  // the reason the caller reports
    }
    return place;
}

}  // namespace

BackupOutcome ensureBackup(const ConfigFile& config, const CancelCheck& cancelled) {
    FileSystem& files = config.files();
    removeAbandonedTemporaries(files, temporaryPrefix(config));
    BackupOutcome otherwise = BackupOutcome::failed;
    const std::optional<BackupPlace> place = placeForCopy(files, config, otherwise);
    if (!place) return otherwise;

    const TemporaryCopy copy = writeTrueCopy(config, cancelled);
    if (copy.result == CopyResult::cancelled) return BackupOutcome::cancelled;
    if (copy.result == CopyResult::changed) return BackupOutcome::changedMeanwhile;
    if (copy.result != CopyResult::complete) return BackupOutcome::failed;
    const bool published = place->outcome == BackupOutcome::created
                               ? publish(files, copy.name, place->name)
                               : publishInPlaceOf(files, copy.name, place->name);
    if (!published) return BackupOutcome::failed;
    // A name the folder may not keep after a crash is no backup to rely on:
    // it goes, so that the next run makes the copy again.
    if (files.syncDirectory() != 0) {
        files.unlink(place->name);
        return BackupOutcome::failed;
    }
    return place->outcome;
}
