/*
 * Keeps the configuration's leading bytes as they were loaded and, at save time, compares the
 * wanted colours with them to work out which bytes the store must write. A load has to succeed
 * before a backup can be made or a changed colour saved, since both go through the file that the
 * load leaves in `held_`. Closing the start-up file ends backups but leaves saving possible.
 */
#include "config/config_file.h"

#include <array>
#include <cerrno>
#include <utility>
#include <vector>

#include "config/color_changes.h"

namespace {

// The changed colour bytes as runs of adjacent offsets; the bytes between
// runs are not part of any, so they are never written.
std::vector<ByteRun> changedRuns(const ConfigImage& loaded, const AreaColors& colors) {
    // Flags and values are indexed by file offset, so the order in which the changes arrive has no
    // effect on the runs.
    std::array<bool, ConfigImageSize> changed{};
    ConfigImage wanted = loaded;
    for (const ColorChange& change : changes(imageColors(loaded), colors)) {
        const std::size_t offset = AreaTable[change.area].attributeOffset;
        wanted[offset] = change.after.byte();
        changed[offset] = true;
    }
    std::vector<ByteRun> runs;
    for (std::size_t offset = 0; offset < wanted.size(); ++offset) {
        if (!changed[offset]) continue;
        // With changes at offsets 10, 11 and 13, the first run ends at 10 + 2 = 12, so 13 opens a
        // second run.
        if (runs.empty() || runs.back().offset + runs.back().bytes.size() != offset) runs.push_back({offset, {}});
        runs.back().bytes.push_back(wanted[offset]);
    }
    return runs;
}

}  // namespace

ConfigFile::ConfigFile(ConfigStore& store, std::string name) : store_(store), name_(std::move(name)) {}

LoadOutcome ConfigFile::loadColors(AreaColors& colors) {
    // A failed reload therefore leaves no file held, while `image_` still has the bytes of the
    // last successful load.
    held_.reset();
    startUpClosed_ = false;
    ConfigImage read{};
    const LoadOutcome outcome = store_.load(name_, read, held_);
    if (outcome.result != LoadResult::loaded) {
        held_.reset();
        return outcome;
    }
    image_ = read;
    colors = imageColors(image_);
    return outcome;
}

void ConfigFile::closeStartUpFile() {
    if (held_) held_->closeStartUpFile();
    startUpClosed_ = true;
}

BackupResult ConfigFile::ensureBackup(const CancelCheck& cancelled) const {
    if (!holdsStartUpFile()) return {BackupOutcome::failed, EBADF};
    return held_->ensureBackup(cancelled);
}

SaveOutcome ConfigFile::saveColors(const AreaColors& colors) const {
    const std::vector<ByteRun> runs = changedRuns(image_, colors);
    // Tested before `held_`, so saving unchanged colours succeeds even with no file held.
    if (runs.empty()) return {SaveResult::saved};
    if (!held_) return {SaveResult::cannotOpen, EBADF};
    return held_->writeRuns(runs);
}

LoadOutcome readColorBlock(ConfigStore& store, const std::string& name, AreaColors& colors) {
    ConfigImage image{};
    const LoadOutcome outcome = store.read(name, image);
    if (outcome.result == LoadResult::loaded) colors = imageColors(image);
    return outcome;
}
