/*
 * Offers the files of one image folder through the store interface, with a new `ImageConfig` for
 * each listing, load or read. Listing and reading drop it on return, which closes the image. A
 * load hands it to an `ImageFile`, so that later writes and the backup use the same open image.
 * Two functions turn image outcomes into store results.
 */
#include "config/disk_image/image_store.h"

#include <cerrno>
#include <utility>

#include "config/disk_image/image_config.h"
#include "config/folder_store.h"

namespace {

// A load's outcome for the image's: the image's own faults were told at
// start-up, so a later one is given by the nearest system reason.
LoadOutcome loadOutcomeOf(const ImageOutcome& outcome) {
    switch (outcome.step) {
    case ImageStep::done: return {LoadResult::loaded};
    case ImageStep::tooShort: return {LoadResult::tooShort};
    case ImageStep::busy: return {LoadResult::cannotOpen, EBUSY};
    case ImageStep::badImage:
        return {LoadResult::cannotOpen, outcome.problem.fault == ImageFault::notFound ? ENOENT : EIO};
    default: break;
    }
    // `cannotOpen` arrives here with the system's own number.
    return {LoadResult::cannotOpen, outcome.problem.reason};
}

SaveOutcome saveOutcomeOf(const ImageOutcome& outcome) {
    switch (outcome.step) {
    case ImageStep::done: return {SaveResult::saved};
    case ImageStep::changed: return {SaveResult::replaced};
    case ImageStep::cannotWrite: return {SaveResult::cannotWrite, outcome.problem.reason};
    default: break;
    }
    // A `badImage` from the check before writing often has no system number; EIO keeps the reason
    // from being 0.
    return {SaveResult::cannotRead, outcome.problem.reason != 0 ? outcome.problem.reason : EIO};
}

// The configuration as loaded from the image, which stays open and locked
// with it.
class ImageFile : public StoredFile {
public:
    ImageFile(std::unique_ptr<ImageConfig> config, std::string hostFolder)
        : config_(std::move(config)), hostFolder_(std::move(hostFolder)) {}
    SaveOutcome writeRuns(std::span<const ByteRun> runs) override { return saveOutcomeOf(config_->writeRuns(runs)); }
    BackupResult ensureBackup(const CancelCheck& cancelled) override {
        return config_->ensureBackup(hostFolder_, cancelled);
    }
    // Nothing is closed here: `config_` needs its descriptor for later writes, and closing it
    // would also give up the lock.
    void closeStartUpFile() override {}

private:
    std::unique_ptr<ImageConfig> config_;
    std::string hostFolder_;
};

}  // namespace

ImageStore::ImageStore(FileSystem& files, std::string hostFolder, std::string image, int partition, std::string folder)
    : files_(files),
      hostFolder_(std::move(hostFolder)),
      image_(std::move(image)),
      partition_(partition),
      folder_(std::move(folder)) {}

std::vector<std::string> ImageStore::folderNames() {
    // The path can stay empty because listing a folder never starts the search for a
    // configuration.
    ImageConfig config(files_, hostFolder_ + image_, partition_, {});
    std::vector<std::string> names;
    // The outcome is not passed on; an image that cannot be opened gives an empty list.
    config.folderNames(folder_, names);
    return names;
}

LoadOutcome ImageStore::load(const std::string& name, ConfigImage& image, std::unique_ptr<StoredFile>& held) {
    auto config = std::make_unique<ImageConfig>(files_, hostFolder_ + image_, partition_, pathOf(name));
    AreaColors colors{};
    // Opened for writing already at the load, so that one lock covers the time from reading the
    // block to saving it.
    const LoadOutcome loaded = loadOutcomeOf(config->load(colors, true));
    if (loaded.result != LoadResult::loaded) return loaded;
    // Copied out before the move below, which leaves `config` empty.
    image = config->image();
    held = std::make_unique<ImageFile>(std::move(config), hostFolder_);
    return loaded;
}

LoadOutcome ImageStore::read(const std::string& name, ConfigImage& image) {
    ImageConfig config(files_, hostFolder_ + image_, partition_, pathOf(name));
    AreaColors colors{};
    const LoadOutcome loaded = loadOutcomeOf(config.load(colors, false));
    // After a failure the caller's `image` is left as it was.
    if (loaded.result == LoadResult::loaded) image = config.image();
    return loaded;
}

BackupLocation ImageStore::backupPlace(const std::string& name, const std::string&) {
    // The names listed are those of the host folder, where the backup goes, not those inside the
    // image.
    return {FolderStore(files_, hostFolder_).folderNames(), imageBackupSource(image_, partition_, folder_, name),
            hostFolder_};
}
