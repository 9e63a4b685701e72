#pragma once
// The configuration file and its colour block. The file is opened once at
// start-up: the first 429 bytes and the backup copy both come from that one
// open file, and the file is known afterwards by its device and inode. On
// save the name must still lead to that file; the editor then reads the
// file's first 429 bytes as they are now and writes into them only the
// colour bytes this run changed, so what another program changed meanwhile
// survives. Nothing from offset 429 on is written, and the file's length
// and identity (owner, permissions, links) never change. The length is
// looked at again before each write, so the save never lengthens a file
// another program has just shortened.

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/area_colors.h"
#include "config/config_image.h"
#include "system/file_system.h"

// Which file a name led to: the same device and inode is the same file,
// whatever name or link reached it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

enum class LoadResult {
    loaded,
    cannotOpen,  // missing, not writable, or not a regular file
    tooShort,    // fewer than 429 bytes
    cannotRead,  // the read itself failed
};

enum class SaveResult {
    saved,        // the changed colour bytes are written, or there were none
    cannotOpen,   // missing, not writable, or not a regular file any more
    replaced,     // the name leads to another file than the one loaded
    tooShort,     // shortened by someone else before the save began
    changedDuringSave,  // shortened by someone else while the save wrote; the
                        // save writes nothing past the end it finds and cuts
                        // nothing off, so all that program wrote is kept
    cannotRead,   // the bytes as they are now could not be read
    cannotWrite,  // a write, flush or close failed
};

class ConfigFile {
public:
    ConfigFile(FileSystem& files, std::string name);
    ~ConfigFile();
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    const std::string& name() const { return name_; }
    FileSystem& files() const { return files_; }
    // The first 429 bytes as the load read them.
    const ConfigImage& image() const { return image_; }

    // Opens the file (a symbolic link leads to its target), records which
    // file it is, reads its first 429 bytes and gives the 22 colours. On
    // success the file stays open for the backup copy until
    // `closeStartUpFile`; on anything else nothing is kept open and
    // `colors` is left as it was.
    LoadResult loadColors(AreaColors& colors);
    // The descriptor the load opened, or -1 once closed.
    int startUpDescriptor() const { return startUpFd_; }
    void closeStartUpFile();

    // Writes the colour bytes whose value differs from start-up into the
    // file as it is now, if the name still leads to the file loaded. With
    // no such byte nothing is opened or written.
    SaveResult saveColors(const AreaColors& colors) const;
    // The system's error number behind the last failed load or save, or 0
    // when the system gave none (a file that is not a regular file).
    int failureReason() const { return failureReason_; }

private:
    bool pinIdentity();

    FileSystem& files_;
    std::string name_;
    ConfigImage image_{};
    FileIdentity identity_{};
    int startUpFd_ = -1;
    // Holds on to the file loaded, without opening it for reading or
    // writing, so that while it lives its inode number cannot be given to
    // another file and the identity check at save stays sound.
    int identityPin_ = -1;
    mutable int failureReason_ = 0;
};

// Reads the colour block of the file `name` without asking for write
// access, so that a configuration on a read-only disk or share can be
// exported or shown too. On failure `reason` is the system's error number,
// or 0 for none.
LoadResult readColorBlock(FileSystem& files, const std::string& name, AreaColors& colors, int& reason);
