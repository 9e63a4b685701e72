/*
 * Maps a file's byte range onto the image through the list of clusters gathered when the file is
 * opened. Reading and writing share one splitter that cuts the range at cluster borders and hands
 * each piece to the volume or its image. The cluster list must match the entry's size, which
 * opening ensures; a later check repeats the walk and compares it with the stored list.
 */
#include "config/disk_image/fat_file.h"

#include <algorithm>

namespace {

ImageProblem clustersOf(const FatVolume& volume, const DirectoryEntry& entry, std::vector<std::uint32_t>& clusters) {
    clusters.clear();
    const std::uint64_t clusterBytes = volume.geometry().clusterBytes();
    // Rounds up, in 64 bits so that a size near the 32-bit limit cannot wrap: 5000 bytes in
    // clusters of 4096 need 2. An empty file needs none, and its first cluster is not looked at.
    const std::uint64_t needed = (std::uint64_t{entry.size} + clusterBytes - 1) / clusterBytes;
    if (needed == 0) return {};
    if (needed > volume.geometry().clusterCount)
        return imageProblem(ImageFault::chainShorterThanSize, entry.size);
    if (entry.firstCluster == 0) return imageProblem(ImageFault::chainShorterThanSize, entry.size);
    const auto wanted = static_cast<std::size_t>(needed);
    // Limit and wanted count are equal, so the walk returns at the last needed cluster, before the
    // limit can be hit; any further links are not examined.
    if (const ImageProblem problem = volume.chain(entry.firstCluster, wanted, wanted, ImageFault::chainLoop, clusters);
        !problem.ok())
        return problem;
    // `chain` reports success when it meets an end mark early, so the shortfall has to be caught
    // here.
    if (clusters.size() < wanted) return imageProblem(ImageFault::chainShorterThanSize, entry.size);
    // A file whose chain runs through its own folder would overwrite its
    // directory entry when written.
    for (const std::uint32_t cluster : clusters) {
        const std::uint64_t start = volume.clusterImageOffset(cluster);
        if (entry.imageOffset >= start && entry.imageOffset < start + clusterBytes)
            return imageProblem(ImageFault::crossLinked, cluster);
    }
    return {};
}

// Visits the pieces of the file's bytes from `offset` for `count` bytes:
// `visit(imageOffset, done, length)` for each piece within one cluster.
template <typename Visit>
ImageProblem eachPiece(const FatVolume& volume, const FatFile& file, std::uint64_t offset, std::size_t count,
                       Visit visit) {
    // Subtracting instead of adding `offset` and `count` avoids overflow, and it keeps the index
    // into `clusters` in range below.
    if (offset > file.entry.size || count > file.entry.size - offset) return imageProblem(ImageFault::pastEndOfFile);
    const std::uint64_t clusterBytes = volume.geometry().clusterBytes();
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t at = offset + done;
        const std::uint64_t within = at % clusterBytes;
        // With 4096-byte clusters, 200 bytes from offset 4000 split into 96 at the end of cluster
        // index 0 and 104 at the start of index 1.
        const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(clusterBytes - within, count - done));
        const std::uint32_t cluster = file.clusters[static_cast<std::size_t>(at / clusterBytes)];
        if (const ImageProblem problem = visit(volume.clusterImageOffset(cluster) + within, done, length); !problem.ok())
            return problem;
        done += length;
    }
    return {};
}

}  // namespace

ImageProblem openFatFile(const FatVolume& volume, std::string_view path, FatFile& file) {
    // Filled in a local first, so the caller's `file` is untouched when either step fails.
    FatFile found;
    if (const ImageProblem problem = findFile(volume, path, found.entry); !problem.ok()) return problem;
    if (const ImageProblem problem = clustersOf(volume, found.entry, found.clusters); !problem.ok()) return problem;
    file = std::move(found);
    return {};
}

ImageProblem readFatFile(const FatVolume& volume, const FatFile& file, std::uint64_t offset, std::span<std::uint8_t> into) {
    return eachPiece(volume, file, offset, into.size(), [&](std::uint64_t imageOffset, std::size_t done, std::size_t length) {
        return volume.read(imageOffset, into.subspan(done, length));
    });
}

ImageProblem writeFatFile(const FatVolume& volume, const FatFile& file, std::uint64_t offset,
                          std::span<const std::uint8_t> from) {
    // Pieces go out in order and the first failure stops the rest; pieces already written stay
    // written.
    return eachPiece(volume, file, offset, from.size(), [&](std::uint64_t imageOffset, std::size_t done, std::size_t length) {
        if (volume.image().write(imageOffset, from.subspan(done, length))) return ImageProblem{};
        return ImageProblem{ImageFault::unwritable, 0, volume.image().failureReason()};
    });
}

ImageProblem checkUnchanged(const FatVolume& volume, const FatFile& file) {
    RawDirectoryEntry raw{};
    if (const ImageProblem problem = volume.read(file.entry.imageOffset, raw); !problem.ok()) return problem;
    if (raw != file.entry.raw) return imageProblem(ImageFault::changedSinceLoad);
    std::vector<std::uint32_t> clusters;
    const ImageProblem chained = clustersOf(volume, directoryEntryOf(raw, file.entry.imageOffset), clusters);
    // A read failure says nothing about whether the file changed, so it is passed on as it is;
    // other chain problems count as a change.
    if (chained.fault == ImageFault::unreadable) return chained;
    if (!chained.ok() || clusters != file.clusters) return imageProblem(ImageFault::changedSinceLoad);
    return {};
}
