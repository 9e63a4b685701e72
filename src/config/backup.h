#pragma once
// The one-time backup of a configuration kept in a folder of the file
// system. The first run in a folder without a backup copies the
// configuration byte for byte from the file the load opened; later runs
// find the copy and leave it alone, so it keeps the colours from before the
// first save. A file under the backup's name too short to be a copy of a
// configuration is no backup: a copy replaces it. The copy is written under
// a temporary name, locked while it is written, flushed, checked to be a
// true copy of the file as loaded, and only then given the backup's name,
// which never replaces a real backup. Where the file system has neither
// hard links nor an exclusive rename, the name is first claimed with an
// empty file, which is no backup, and the copy then takes its place in one
// step; so the name never holds a part copy. A sparse file's holes stay
// holes.

#include <string>

#include "config/config_image.h"
#include "config/config_store.h"
#include "system/file_system.h"

// How often the copy is made again when the configuration changed under it.
constexpr int CopyAttempts = 3;

// The configuration the copy is made of: its folder ("" or ending in "/")
// and name there, the descriptor the load opened, and the first bytes the
// load read from it.
struct FolderCopySource {
    FileSystem& files;
    const std::string& folder;
    const std::string& configName;
    int descriptor;
    const ConfigImage& image;
};

// Also removes what a copy that was killed left: temporaries named after
// this backup that no running copy holds. A temporary is held by a lock;
// where the file system gives no locks the copy is made all the same, and
// only that clean-up of other runs' temporaries is left out. A temporary
// this run made is removed whenever it does not become the backup.
BackupResult backUpInFolder(const FolderCopySource& source, const CancelCheck& cancelled);
