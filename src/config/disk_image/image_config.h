#pragma once
// A configuration inside a disk image: found in its FAT file system without
// mounting anything, loaded, backed up beside the image on the host and
// saved in place. The image stays open, and locked against emulators and
// other runs, from the load to the end; the save rereads the colour block
// and writes only the changed colour bytes, and writes nothing when the
// file's directory entry or chain is no longer as it was loaded.

#include <optional>
#include <string>
#include <vector>

#include "config/area_colors.h"
#include "config/config_store.h"
#include "config/config_image.h"
#include "config/disk_image/fat_file.h"
#include "config/disk_image/fat_volume.h"
#include "config/disk_image/image_bytes.h"
#include "config/disk_image/image_fault.h"
#include "system/file_system.h"

// The name looked for when no path is given.
constexpr std::string_view ImageConfigName = "123.CNF";

enum class ImageStep {
    done,
    cannotOpen,   // the image file itself (the reason beside it); not a regular file
    busy,         // another program holds a lock on the image
    badImage,     // the image, or the path in it, is at fault: the problem says how
    ambiguous,    // the search found more than one configuration
    tooShort,     // the configuration is shorter than its colour block
    changed,      // at save: its directory entry or chain changed since the load
    cannotWrite,  // a write or flush failed (the reason beside it)
};

struct ImageOutcome {
    ImageStep step = ImageStep::done;
    ImageProblem problem;  // for badImage; the system's reason in `reason` otherwise
    bool ok() const { return step == ImageStep::done; }
};

// The name that the backup of `file` in `folder` ("" the root) of the file
// system on `partition` (0 the whole image) of `image` is named from, beside
// the image: "DOS.IMG" and 123.CNF in its root give "DOS_IMG.123.CNF",
// whose backup is "DOS_IMG.123_CNF.BK1"; in folder 123, "DOS_IMG.123.123.CNF";
// the same on partition 2, "DOS_IMG.p2.123.123.CNF". Every configuration of
// an image so has a backup of its own, never taken for another's. Folders
// are named in capitals, as their short names are kept, however typed.
std::string imageBackupSource(const std::string& image, int partition, const std::string& folder,
                              const std::string& file);

class ImageConfig {
public:
    // The image `imageName` in the current directory; `path` in it, or
    // empty to look for the configuration in the root folder and the
    // folders of the root; `partition` as `locateVolume` takes it.
    ImageConfig(FileSystem& files, std::string imageName, int partition, std::string path);
    ~ImageConfig();
    ImageConfig(const ImageConfig&) = delete;
    ImageConfig& operator=(const ImageConfig&) = delete;

    // Opens and locks the image (for update when `forWriting`), finds the
    // configuration and reads its colour block.
    ImageOutcome load(AreaColors& colors, bool forWriting);
    // What the search found when it found several.
    const std::vector<std::string>& candidates() const { return candidates_; }
    // The configuration's path in the image as found: "123/123.CNF".
    const std::string& path() const { return foundPath_; }
    // Its name as its directory entry spells it: "123.CNF".
    const std::string& fileName() const { return file_.entry.name; }
    // The partition the file system is on, 0 for a whole-disk one.
    int partition() const { return volume_.place().partition; }
    const ConfigImage& image() const { return image_; }

    // The name the backup is named from, beside the image
    // (imageBackupSource).
    std::string backupSourceName() const;
    // Makes sure of the backup in `hostFolder` ("" or ending in "/"), the
    // image's folder: a true copy of the whole file as loaded.
    BackupResult ensureBackup(const std::string& hostFolder, const CancelCheck& cancelled = [] { return false; });
    // Writes the runs into the file, each within its colour block, if its
    // directory entry and chain are as they were loaded.
    ImageOutcome writeRuns(std::span<const ByteRun> runs);
    // Writes the colours that differ from the load.
    ImageOutcome save(const AreaColors& colors);
    // The names of the files in the folder `folder` of the image ("" the root).
    ImageOutcome folderNames(const std::string& folder, std::vector<std::string>& names);

private:
    ImageOutcome openImage(bool forWriting);
    ImageOutcome openVolume(bool forWriting);
    ImageOutcome findConfiguration();
    ImageOutcome fault(const ImageProblem& problem) const;

    FileSystem& files_;
    std::string imageName_;
    int partitionWanted_;
    std::string pathWanted_;
    int fd_ = -1;
    std::optional<FileImageBytes> bytes_;
    FatVolume volume_;
    FatFile file_;
    std::string foundPath_;
    std::vector<std::string> candidates_;
    ConfigImage image_{};
};
