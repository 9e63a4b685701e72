#pragma once
// What the editor needs of the place its configuration is kept, and no
// more: the names in the configuration's folder, a load of a file's first
// 429 bytes that pins which file was loaded, checked writes of runs of
// bytes into that same file, and the one-time backup beside it. A folder
// of the file system is one such place (FolderStore); a folder inside a
// disk image can be another. Every outcome carries the reason for its
// failure, as the system's error number (or 0 when there is none), so no
// caller reads errno after a store call.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "config/config_image.h"

enum class LoadResult {
    loaded,
    cannotOpen,  // missing, not writable, or not a regular file
    tooShort,    // fewer than 429 bytes
    cannotRead,  // the read itself failed
};

struct LoadOutcome {
    LoadResult result = LoadResult::cannotOpen;
    int reason = 0;  // the system's error number, or 0
};

enum class SaveResult {
    saved,        // the runs are written, or there were none
    cannotOpen,   // missing, not writable, or not a regular file any more
    replaced,     // the name leads to another file than the one loaded
    tooShort,     // shortened by someone else before the save began
    changedDuringSave,  // shortened by someone else while the save wrote; the
                        // save writes nothing past the end it finds and cuts
                        // nothing off, so all that program wrote is kept
    cannotRead,   // the bytes as they are now could not be read
    cannotWrite,  // a write, flush or close failed
};

struct SaveOutcome {
    SaveResult result = SaveResult::saved;
    int reason = 0;  // the system's error number, or 0
};

enum class BackupOutcome {
    existed,         // a readable backup was there already; nothing was done
    created,         // a true copy now exists under the backup's name
    replacedEmpty,   // an empty file had the backup's name; a true copy replaced it
    replacedShort,   // so had a file shorter than a configuration
    changedMeanwhile,  // the configuration changed during every copy tried; nothing was published
    nameTaken,       // something that cannot be the backup has its name; it is left alone
    failed,          // no complete copy could be made; nothing was replaced
    cancelled,       // the caller asked to stop; the partial copy is removed
};

// Whether the run can go on with this backup.
constexpr bool backupIsSafe(BackupOutcome outcome) {
    return outcome == BackupOutcome::existed || outcome == BackupOutcome::created ||
           outcome == BackupOutcome::replacedEmpty || outcome == BackupOutcome::replacedShort;
}

// What has the backup's name when it cannot serve as the backup.
enum class NameHolder { nothing, folder, fifo, device, socket, danglingLink, unreadable };

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::failed;
    // The system's error number behind a failure (for `unreadable`, why it
    // cannot be read), or 0 when it gave none.
    int reason = 0;
    NameHolder holder = NameHolder::nothing;  // for `nameTaken`
};

// Asked between pieces of a copy; true stops it.
using CancelCheck = std::function<bool()>;

// Bytes to write at an offset of the file.
struct ByteRun {
    std::size_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// One configuration file as a store holds it after a successful load.
class StoredFile {
public:
    virtual ~StoredFile() = default;

    // Writes each run at its offset, all within the first 429 bytes, if the
    // name still leads to the file loaded and it is still at least 429
    // bytes long. The length is looked at again before each run and after
    // the last: a file another program has shortened meanwhile gets no more
    // writes and has nothing cut off (`changedDuringSave`). Nothing else of
    // the file changes: not its length, owner, permissions or links.
    virtual SaveOutcome writeRuns(std::span<const ByteRun> runs) = 0;

    // Makes sure a backup exists beside the file, under the name that
    // `backupNameFor` gives (a backup there in any letter case counts), as a
    // complete copy of the file as loaded, and never replaces a backup.
    // Only before `closeStartUpFile`.
    virtual BackupResult ensureBackup(const CancelCheck& cancelled) = 0;

    // Lets go of what the load kept for the backup's copy; the file stays
    // pinned for `writeRuns`.
    virtual void closeStartUpFile() = 0;
};

// Where the backup of a configuration is kept: the names of the files
// there, the name the backup's name is made from (`backupNameFor`), and the
// folder before it as messages show it.
struct BackupLocation {
    std::vector<std::string> present;
    std::string namedFrom;
    std::string shownFolder;
};

class ConfigStore {
public:
    virtual ~ConfigStore() = default;

    // The names of the files in the configuration's folder, in no order.
    virtual std::vector<std::string> folderNames() = 0;

    // Opens the file `name` of the folder for reading and writing (a
    // symbolic link leads to its target; only a regular file will do),
    // reads its first 429 bytes into `image` and pins which file it is. On
    // success `held` is that file; on anything else nothing is kept.
    virtual LoadOutcome load(const std::string& name, ConfigImage& image, std::unique_ptr<StoredFile>& held) = 0;

    // Reads the first 429 bytes of `name` without asking for write access,
    // as for a configuration on a read-only disk; nothing is kept.
    virtual LoadOutcome read(const std::string& name, ConfigImage& image) = 0;

    // Where the backup of the configuration `name` is kept, for a folder
    // shown as `shownFolder`; beside it, unless the store keeps it elsewhere.
    virtual BackupLocation backupPlace(const std::string& name, const std::string& shownFolder) {
        return {folderNames(), name, shownFolder};
    }
};
