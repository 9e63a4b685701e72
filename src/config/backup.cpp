#include "config/backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "config/config_names.h"

namespace {

// The most copied between two looks at the cancel check: small enough that
// a slow disk still answers a signal within a fraction of a second.
constexpr std::size_t CopyPiece = 4 * 1024 * 1024;

enum class CopyResult { complete, failed, cancelled };

bool isReadableRegularFile(FileSystem& files, const std::string& name) {
    FileDescriptor file(files, files.open(name, O_RDONLY | O_NONBLOCK));
    struct stat status {};
    return file.valid() && files.fstat(file.get(), status) == 0 && S_ISREG(status.st_mode);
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
        if (copied == 0) break;  // shortened meanwhile: the rest is the copy's length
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

struct TemporaryCopy {
    CopyResult result = CopyResult::failed;
    std::string name;
};

// Writes a complete, flushed copy of the configuration under a fresh
// temporary name; on anything short of complete, the temporary is removed.
TemporaryCopy writeTemporaryCopy(const ConfigFile& config, const std::string& backupName,
                                 const CancelCheck& cancelled) {
    FileSystem& files = config.files();
    const int source = config.startUpDescriptor();
    struct stat status {};
    if (source < 0 || files.fstat(source, status) != 0 || !S_ISREG(status.st_mode)) return {};

    TemporaryCopy made{CopyResult::failed, backupName + ".partXXXXXX"};
    FileDescriptor copy(files, files.makeTemporary(made.name));
    if (!copy.valid()) return {};

    if (takeOwnership(files, copy.get(), status) && files.fchmod(copy.get(), status.st_mode & 0777) == 0)
        made.result = copyContents(files, source, copy.get(), status.st_size, cancelled);
    if (made.result == CopyResult::complete && files.fsync(copy.get()) != 0) made.result = CopyResult::failed;
    if (!copy.closeChecked() && made.result == CopyResult::complete) made.result = CopyResult::failed;
    if (made.result != CopyResult::complete) files.unlink(made.name);
    return made;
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

}  // namespace

BackupOutcome ensureBackup(const ConfigFile& config, const CancelCheck& cancelled) {
    FileSystem& files = config.files();
    const std::vector<std::string> existing = caseVariants(files, backupNameFor(config.name()));
    for (const std::string& name : existing)
        if (isReadableRegularFile(files, name)) return BackupOutcome::existed;
    // Something holds the backup's name but cannot serve as the backup
    // (unreadable, a directory, a dangling link): it is never replaced.
    if (!existing.empty()) return BackupOutcome::failed;

    const std::string backupName = backupNameFor(config.name());
    const TemporaryCopy copy = writeTemporaryCopy(config, backupName, cancelled);
    if (copy.result == CopyResult::cancelled) return BackupOutcome::cancelled;
    if (copy.result != CopyResult::complete) return BackupOutcome::failed;
    if (!publish(files, copy.name, backupName)) return BackupOutcome::failed;
    // A name the folder may not keep after a crash is no backup to rely on:
    // it goes, so that the next run makes the copy again.
    if (files.syncDirectory() != 0) {
        files.unlink(backupName);
        return BackupOutcome::failed;
    }
    return BackupOutcome::created;
}
