#pragma once
// The one-time backup of the configuration file. The first run in a folder
// without a backup copies the configuration byte for byte; later runs find
// the copy and leave it alone, so it keeps the colours from before the first
// save. The copy is written under a temporary name, flushed, and only then
// given the backup's name, which never replaces anything already there.

#include <string>

#include "config/file_system.h"

enum class BackupOutcome {
    existed,  // a readable backup was there already; nothing was done
    created,  // a complete copy now exists under the backup's name
    failed,   // no complete copy could be made; nothing was replaced
};

BackupOutcome ensureBackup(FileSystem& files, const std::string& configName);
