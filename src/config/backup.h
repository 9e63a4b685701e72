#pragma once
// The one-time backup of the configuration file. The first run in a folder
// without a backup copies the configuration byte for byte from the file
// the load opened; later runs find the copy and leave it alone, so it keeps
// the colours from before the first save. The copy is written under a
// temporary name, flushed, and only then given the backup's name, which
// never replaces anything already there. A sparse file's holes stay holes.

#include <functional>

#include "config/config_file.h"
#include "system/file_system.h"

enum class BackupOutcome {
    existed,    // a readable backup was there already; nothing was done
    created,    // a complete copy now exists under the backup's name
    failed,     // no complete copy could be made; nothing was replaced
    cancelled,  // the caller asked to stop; the partial copy is removed
};

// Asked between pieces of the copy; true stops it.
using CancelCheck = std::function<bool()>;

BackupOutcome ensureBackup(const ConfigFile& config, const CancelCheck& cancelled = [] { return false; });
