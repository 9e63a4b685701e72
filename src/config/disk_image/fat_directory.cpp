/*
 * Turns the raw 32-byte records of FAT folders into entries and walks paths through them. Folder
 * bytes come from the volume, either as a fixed root area or cluster by cluster along a chain, and
 * pass through one filter that drops records which are neither files nor folders. Both path
 * lookups keep a stack of the folders entered, with the root at the bottom; it serves ".." and
 * exposes loops, since the dot entries on disk are dropped. A folder is read afresh from the
 * volume when a step needs it, and nothing is cached here.
 */
#include "config/disk_image/fat_directory.h"

#include <algorithm>

#include "config/config_names.h"
#include "config/disk_image/little_endian.h"

namespace {

constexpr std::uint8_t LongNameAttributes = 0x0F;
constexpr std::uint8_t VolumeLabelAttribute = 0x08;
constexpr std::uint8_t EndOfFolder = 0x00;
constexpr std::uint8_t DeletedEntry = 0xE5;
// A first byte of 0xE5 that is a character, not the mark of a deleted entry.
constexpr std::uint8_t EscapedE5 = 0x05;
// A folder holds no more entries than this.
constexpr std::uint64_t MostFolderBytes = 65536 * DirectoryEntrySize;

std::string trimmed(const RawDirectoryEntry& raw, std::size_t from, std::size_t count) {
    std::string text(raw.begin() + static_cast<std::ptrdiff_t>(from),
                     raw.begin() + static_cast<std::ptrdiff_t>(from + count));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Tests the first byte alone, so "." and ".." both match, and so does any other name stored with a
// leading dot.
bool isDotEntry(const RawDirectoryEntry& raw) { return raw[0] == '.'; }

// Adds the entries of `bytes`, a piece of a folder at `imageOffset`; false
// once the end-of-folder mark is met.
bool addEntries(std::span<const std::uint8_t> bytes, std::uint64_t imageOffset, std::vector<DirectoryEntry>& entries) {
    for (std::size_t at = 0; at + DirectoryEntrySize <= bytes.size(); at += DirectoryEntrySize) {
        RawDirectoryEntry raw{};
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), DirectoryEntrySize, raw.begin());
        // The end mark must be tested before the filters: it closes the whole folder, and whatever
        // bytes follow it are leftovers rather than entries.
        if (raw[0] == EndOfFolder) return false;
        const std::uint8_t attributes = raw[11];
        // The top two attribute bits are masked off before the long-name comparison, so a record
        // with them set is still recognised.
        if (raw[0] == DeletedEntry || (attributes & 0x3F) == LongNameAttributes ||
            (attributes & VolumeLabelAttribute) != 0 || isDotEntry(raw))
            continue;
        entries.push_back(directoryEntryOf(raw, imageOffset + at));
    }
    return true;
}

// Empty steps are dropped, so leading, doubled and trailing separators do not matter: "/A//B"
// gives "A" and "B". The views point into the characters of `path`, which must outlive them.
std::vector<std::string_view> pathSteps(std::string_view path) {
    std::vector<std::string_view> steps;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find_first_of("/\\", begin);
        if (end == std::string_view::npos) end = path.size();
        if (end > begin) steps.push_back(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return steps;
}

// A folder on the way down: its first cluster, 0 for the root.
struct FolderStep {
    std::uint32_t firstCluster = 0;
};

// Cluster 0 can stand for the root because FAT data clusters are numbered from 2, so no real
// folder starts there.
ImageProblem entriesOf(const FatVolume& volume, const FolderStep& folder, std::vector<DirectoryEntry>& entries) {
    return folder.firstCluster == 0 ? rootEntries(volume, entries) : folderEntries(volume, folder.firstCluster, entries);
}

// The folder a folder entry leads to; a folder already on the way down, the
// root included, is a loop.
ImageProblem enterFolder(const FatVolume& volume, const DirectoryEntry& entry, const std::vector<FolderStep>& way,
                         FolderStep& next) {
    // A FAT32 root has a cluster number of its own, yet the way records the root as 0. An entry
    // pointing at that number would slip past the search of the way, so it is compared separately.
    const std::uint32_t root = volume.geometry().type == FatType::fat32 ? volume.geometry().rootCluster : 0;
    const bool seen = entry.firstCluster == 0 || entry.firstCluster == root ||
                      std::any_of(way.begin(), way.end(),
                                  [&](const FolderStep& step) { return step.firstCluster == entry.firstCluster; });
    if (seen) return imageProblem(ImageFault::directoryLoop, entry.firstCluster);
    next = {entry.firstCluster};
    return {};
}

// Gives the first match, as a pointer into `entries`; it must not be used after that vector is
// refilled or changed.
const DirectoryEntry* entryNamed(const std::vector<DirectoryEntry>& entries, std::string_view name) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const DirectoryEntry& entry) { return sameNameIgnoringCase(entry.name, name); });
    return found == entries.end() ? nullptr : &*found;
}

}  // namespace

DirectoryEntry directoryEntryOf(const RawDirectoryEntry& raw, std::uint64_t imageOffset) {
    DirectoryEntry entry;
    RawDirectoryEntry name = raw;
    // The swap is made on a copy, so `raw` keeps the bytes exactly as stored and can later be
    // compared with the disk.
    if (name[0] == EscapedE5) name[0] = DeletedEntry;
    entry.name = trimmed(name, 0, 8);
    // The dot is not stored on disk: "123     CNF" becomes "123.CNF", while a blank extension
    // gives the bare name without a dot.
    if (const std::string extension = trimmed(name, 8, 3); !extension.empty()) entry.name += "." + extension;
    entry.attributes = raw[11];
    // The cluster number is split, high half at byte 20 and low half at byte 26: halves of 1 and 2
    // give 0x00010002, or 65538.
    entry.firstCluster = (static_cast<std::uint32_t>(littleEndian16(raw, 20)) << 16) | littleEndian16(raw, 26);
    entry.size = littleEndian32(raw, 28);
    entry.imageOffset = imageOffset;
    entry.raw = raw;
    return entry;
}

ImageProblem rootEntries(const FatVolume& volume, std::vector<DirectoryEntry>& entries) {
    const FatGeometry& geometry = volume.geometry();
    // FAT32 keeps its root in an ordinary cluster chain. FAT12 and FAT16 have a fixed area
    // instead, read below in one piece, which is why the result of `addEntries` needs no check
    // there.
    if (geometry.type == FatType::fat32) return folderEntries(volume, geometry.rootCluster, entries);
    entries.clear();
    std::vector<std::uint8_t> bytes(geometry.rootFolderBytes());
    const std::uint64_t offset = volume.place().offset + geometry.rootFolderOffset();
    if (const ImageProblem problem = volume.read(offset, bytes); !problem.ok()) return problem;
    addEntries(bytes, offset, entries);
    return {};
}

ImageProblem folderEntries(const FatVolume& volume, std::uint32_t firstCluster, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    const std::uint64_t clusterBytes = volume.geometry().clusterBytes();
    // Rounded up to whole clusters: with clusters of 4096 bytes, 2097152 bytes allow 512 of them.
    // The 0 passed to `chain` asks for the complete chain, so a damaged one is refused before any
    // entry is read.
    const std::size_t limit = static_cast<std::size_t>((MostFolderBytes + clusterBytes - 1) / clusterBytes);
    std::vector<std::uint32_t> clusters;
    if (const ImageProblem problem = volume.chain(firstCluster, 0, limit, ImageFault::directoryTooLarge, clusters);
        !problem.ok())
        return problem;
    std::vector<std::uint8_t> bytes(clusterBytes);
    for (const std::uint32_t cluster : clusters) {
        const std::uint64_t offset = volume.clusterImageOffset(cluster);
        if (const ImageProblem problem = volume.read(offset, bytes); !problem.ok()) return problem;
        // Clusters after the end mark still belong to the folder but hold no live entries, so they
        // are left unread.
        if (!addEntries(bytes, offset, entries)) break;
    }
    return {};
}

// `found` is assigned only on success. `entries` is reused for each folder, so `entry` has to be
// used up before the next round refills it.
ImageProblem findFile(const FatVolume& volume, std::string_view path, DirectoryEntry& found) {
    std::vector<FolderStep> way{FolderStep{}};
    const std::vector<std::string_view> steps = pathSteps(path);
    std::vector<DirectoryEntry> entries;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const std::string_view step = steps[index];
        const bool last = index + 1 == steps.size();
        if (step == "." || step == "..") {
            // With just the root on the way there is nothing to go up to, and popping it would
            // leave `way.back()` without an element.
            if (step == ".." && way.size() == 1) return imageProblem(ImageFault::badPath);
            if (step == "..") way.pop_back();
            if (last) return imageProblem(ImageFault::notAFile);
            continue;
        }
        if (const ImageProblem problem = entriesOf(volume, way.back(), entries); !problem.ok()) return problem;
        const DirectoryEntry* entry = entryNamed(entries, step);
        if (entry == nullptr) return imageProblem(ImageFault::notFound);
        if (last) {
            if (entry->isFolder()) return imageProblem(ImageFault::notAFile);
            found = *entry;
            return {};
        }
        if (!entry->isFolder()) return imageProblem(ImageFault::notAFolder);
        FolderStep next;
        if (const ImageProblem problem = enterFolder(volume, *entry, way, next); !problem.ok()) return problem;
        way.push_back(next);
    }
    // A path that is empty or made of separators alone has no steps and ends here as `badPath`.
    return imageProblem(steps.empty() ? ImageFault::badPath : ImageFault::notAFile);
}

ImageProblem entriesAtPath(const FatVolume& volume, std::string_view path, std::vector<DirectoryEntry>& entries) {
    std::vector<FolderStep> way{FolderStep{}};
    for (const std::string_view step : pathSteps(path)) {
        if (step == ".") continue;
        if (step == "..") {
            if (way.size() == 1) return imageProblem(ImageFault::badPath);
            way.pop_back();
            continue;
        }
        if (const ImageProblem problem = entriesOf(volume, way.back(), entries); !problem.ok()) return problem;
        const DirectoryEntry* entry = entryNamed(entries, step);
        if (entry == nullptr) return imageProblem(ImageFault::notFound);
        if (!entry->isFolder()) return imageProblem(ImageFault::notAFolder);
        FolderStep next;
        if (const ImageProblem problem = enterFolder(volume, *entry, way, next); !problem.ok()) return problem;
        way.push_back(next);
    }
    // The last folder is read after the loop, so `entries` holds its contents and not those of a
    // parent used for the lookup; with no steps this is the root.
    return entriesOf(volume, way.back(), entries);
}

// Matches in the root come first, then those in its folders in stored order. Deeper folders are
// not searched. A folder that cannot be entered or read ends the search with its problem, and
// `paths` may by then hold earlier matches.
ImageProblem findInRootAndItsFolders(const FatVolume& volume, std::string_view name, std::vector<std::string>& paths) {
    paths.clear();
    std::vector<DirectoryEntry> root;
    if (const ImageProblem problem = rootEntries(volume, root); !problem.ok()) return problem;
    // The way stays at the root for the whole search, so `enterFolder` here refuses a folder that
    // leads back to the root.
    const std::vector<FolderStep> way{FolderStep{}};
    for (const DirectoryEntry& entry : root)
        if (!entry.isFolder() && sameNameIgnoringCase(entry.name, name)) paths.push_back(entry.name);
    std::vector<DirectoryEntry> inside;
    for (const DirectoryEntry& folder : root) {
        if (!folder.isFolder()) continue;
        FolderStep step;
        if (const ImageProblem problem = enterFolder(volume, folder, way, step); !problem.ok()) return problem;
        if (const ImageProblem problem = folderEntries(volume, step.firstCluster, inside); !problem.ok()) return problem;
        for (const DirectoryEntry& entry : inside)
            if (!entry.isFolder() && sameNameIgnoringCase(entry.name, name)) paths.push_back(folder.name + "/" + entry.name);
    }
    return {};
}
