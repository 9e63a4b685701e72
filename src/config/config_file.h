#pragma once
// The configuration file and its colour block, in whatever store keeps it.
// The file is loaded once at start-up, where the store pins which file it
// is; the backup is copied from the file as loaded. On save only the colour
// bytes whose value differs from start-up are written, each run of
// adjacent ones in one piece, into the file as it is then, so what another
// program changed meanwhile survives. Nothing from offset 429 on is
// written, and the file's length and identity (owner, permissions, links)
// never change.

#include <memory>
#include <string>

#include "config/area_colors.h"
#include "config/config_image.h"
#include "config/config_store.h"

class ConfigFile {
public:
    ConfigFile(ConfigStore& store, std::string name);

    const std::string& name() const { return name_; }
    // The first 429 bytes as the load read them.
    const ConfigImage& image() const { return image_; }

    // Loads the file and gives the 22 colours. On success the store keeps
    // what the backup copies from until `closeStartUpFile`; on anything
    // else nothing is kept and `colors` is left as it was.
    LoadOutcome loadColors(AreaColors& colors);
    // Whether a load succeeded and its file is still held for the backup.
    bool holdsStartUpFile() const { return held_ != nullptr && !startUpClosed_; }
    void closeStartUpFile();

    // Makes sure of the backup, copied from the file as loaded; only after
    // a successful load and before `closeStartUpFile`.
    BackupResult ensureBackup(const CancelCheck& cancelled = [] { return false; }) const;

    // Writes the colour bytes whose value differs from start-up into the
    // file as it is now, if the name still leads to the file loaded. With
    // no such byte nothing is opened or written.
    SaveOutcome saveColors(const AreaColors& colors) const;

private:
    ConfigStore& store_;
    std::string name_;
    ConfigImage image_{};
    std::unique_ptr<StoredFile> held_;
    bool startUpClosed_ = false;
};

// The colours of the file `name` without asking for write access, so that
// a configuration on a read-only disk or share can be exported or shown
// too; `colors` is left as it was on failure.
LoadOutcome readColorBlock(ConfigStore& store, const std::string& name, AreaColors& colors);
