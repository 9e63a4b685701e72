/*
 * Reads the boot sector of a volume and follows cluster chains through its file allocation table.
 * Opening fixes the image, the place and the geometry that the later calls rely on. A chain walk
 * looks up one table entry per cluster and checks each number before using it to compute an
 * offset.
 */
#include "config/disk_image/fat_volume.h"

#include <array>
#include <unordered_set>

#include "config/disk_image/little_endian.h"

namespace {

// Marks are compared after masking, so one set of tests in `chain` serves all three entry widths.
struct EntryMarks {
    std::uint32_t mask;
    std::uint32_t bad;        // a cluster marked bad; above it, the end of a chain
};

EntryMarks marksOf(FatType type) {
    switch (type) {
    case FatType::fat12: return {0x0FFF, 0x0FF7};
    case FatType::fat16: return {0xFFFF, 0xFFF7};
    case FatType::fat32: return {0x0FFFFFFF, 0x0FFFFFF7};
    }
    return {0, 0};
}

}  // namespace

ImageProblem FatVolume::open(ImageBytes& image, const VolumePlace& place, FatVolume& volume) {
    std::array<std::uint8_t, BootSectorSize> sector{};
    if (place.length < sector.size()) return imageProblem(ImageFault::tooSmall);
    if (!image.read(place.offset, sector)) return {ImageFault::unreadable, 0, image.failureReason()};
    FatGeometry geometry;
    if (const ImageProblem problem = readBootSector(sector, place.length, geometry); !problem.ok()) return problem;
    // The volume keeps a plain pointer, so the image must outlive it. The fields are set after the
    // checks, so a failed open leaves `volume` as it was.
    volume.image_ = &image;
    volume.place_ = place;
    volume.geometry_ = geometry;
    return {};
}

ImageProblem FatVolume::read(std::uint64_t imageOffset, std::span<std::uint8_t> into) const {
    if (image_->read(imageOffset, into)) return {};
    return {ImageFault::unreadable, 0, image_->failureReason()};
}

ImageProblem FatVolume::fatEntry(std::uint32_t cluster, std::uint32_t& entry) const {
    const std::uint64_t fat = place_.offset + geometry_.fatOffset(geometry_.activeFat);
    std::array<std::uint8_t, 4> bytes{};
    switch (geometry_.type) {
    case FatType::fat12: {
        // Two entries share three bytes: the even one the low twelve bits.
        const std::uint64_t at = cluster + cluster / 2;
        if (const ImageProblem problem = read(fat + at, std::span(bytes).first(2)); !problem.ok()) return problem;
        const std::uint16_t pair = littleEndian16(bytes, 0);
        // Clusters 4 and 5 share bytes 6 to 8. With 0x34, 0x12, 0xAB there, cluster 4 reads 0x1234
        // and keeps 0x234, while cluster 5 reads 0xAB12 and keeps 0xAB1.
        entry = (cluster % 2 == 0) ? (pair & 0x0FFF) : (pair >> 4);
        return {};
    }
    case FatType::fat16:
        if (const ImageProblem problem = read(fat + std::uint64_t{cluster} * 2, std::span(bytes).first(2)); !problem.ok())
            return problem;
        entry = littleEndian16(bytes, 0);
        return {};
    case FatType::fat32:
        if (const ImageProblem problem = read(fat + std::uint64_t{cluster} * 4, bytes); !problem.ok()) return problem;
        entry = littleEndian32(bytes, 0) & 0x0FFFFFFF;  // the top four bits are not part of it
        return {};
    }
    return imageProblem(ImageFault::unreadable);
}

// A `wanted` of 0 follows the chain to its end mark. On failure `clusters` may hold the part
// walked so far.
ImageProblem FatVolume::chain(std::uint32_t first, std::size_t wanted, std::size_t limit, ImageFault tooLong,
                              std::vector<std::uint32_t>& clusters) const {
    clusters.clear();
    const EntryMarks marks = marksOf(geometry_.type);
    std::unordered_set<std::uint32_t> visited;
    std::uint32_t cluster = first;
    for (;;) {
        if (!isCluster(cluster)) return imageProblem(ImageFault::clusterOutOfRange, cluster);
        // Each cluster may appear once; without this a chain that returns to itself would run on
        // until the limit.
        if (!visited.insert(cluster).second) return imageProblem(ImageFault::chainLoop, cluster);
        if (clusters.size() >= limit) return imageProblem(tooLong, clusters.size());
        clusters.push_back(cluster);
        if (wanted != 0 && clusters.size() == wanted) return {};
        std::uint32_t next = 0;
        if (const ImageProblem problem = fatEntry(cluster, next); !problem.ok()) return problem;
        next &= marks.mask;
        // This has to come before the range check of the next round, because end marks are not
        // cluster numbers: on FAT16, 0xFFF8 to 0xFFFF end the chain and 0xFFF7 is the bad mark.
        if (next > marks.bad) return {};  // the end of the chain
        if (next == marks.bad) return imageProblem(ImageFault::badClusterInChain, cluster);
        if (next == 0) return imageProblem(ImageFault::freeClusterInChain, cluster);
        cluster = next;
    }
}
