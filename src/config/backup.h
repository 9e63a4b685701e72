#pragma once
// The one-time backup of the configuration file. The first run in a folder
// without a backup copies the configuration byte for byte from the file
// the load opened; later runs find the copy and leave it alone, so it keeps
// the colours from before the first save. A file under the backup's name
// too short to be a copy of a configuration is no backup: a copy replaces
// it. The copy is written under a temporary name, locked while it is
// written, flushed, checked to be a true copy of the file as loaded, and
// only then given the backup's name, which never replaces a real backup.
// Where the file system has neither hard links nor an exclusive rename,
// the name is first claimed with an empty file, which is no backup, and
// the copy then takes its place in one step; so the name never holds a
// part copy. A sparse file's holes stay holes.

#include <functional>

#include "config/config_file.h"
#include "system/file_system.h"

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

// What has the backup's name when it cannot serve as the backup.
enum class NameHolder { nothing, folder, fifo, device, socket, danglingLink, unreadable };

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::failed;
    // The system's error number behind a failure (for `unreadable`, why it
    // cannot be read), or 0 when it gave none.
    int reason = 0;
    NameHolder holder = NameHolder::nothing;  // for `nameTaken`
};

// Whether the run can go on with this backup.
constexpr bool backupIsSafe(BackupOutcome outcome) {
    return outcome == BackupOutcome::existed || outcome == BackupOutcome::created ||
           outcome == BackupOutcome::replacedEmpty || outcome == BackupOutcome::replacedShort;
}

// How often the copy is made again when the configuration changed under it.
constexpr int CopyAttempts = 3;

// Asked between pieces of the copy; true stops it.
using CancelCheck = std::function<bool()>;

// Also removes what a copy that was killed left: temporaries named after
// this backup that no running copy holds. A temporary is held by a lock;
// where the file system gives no locks the copy is made all the same, and
// only that clean-up of other runs' temporaries is left out. A temporary
// this run made is removed whenever it does not become the backup.
BackupResult ensureBackup(const ConfigFile& config, const CancelCheck& cancelled = [] { return false; });
