#include "config/disk_image/disk_layout.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "config/disk_image/boot_sector.h"
#include "config/disk_image/little_endian.h"

namespace {

using Sector = std::array<std::uint8_t, PartitionSectorSize>;

constexpr std::size_t PartitionTableOffset = 446;
constexpr std::size_t PartitionEntrySize = 16;
constexpr int PrimaryPartitions = 4;
constexpr int FirstLogicalPartition = 5;
// More logical partitions than any partitioning tool makes: a chain that
// long is taken to be broken.
constexpr int MostLogicalPartitions = 128;
constexpr std::uint8_t GptProtectiveType = 0xEE;
constexpr std::size_t VhdFooterSize = 512;
constexpr std::uint32_t VhdFixedDisk = 2;
constexpr std::size_t VhdDiskTypeOffset = 60;
constexpr std::size_t VdiSignatureOffset = 0x40;
constexpr std::uint32_t VdiSignature = 0xBEDA107F;

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
    if (at + text.size() > bytes.size()) return false;
    return std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

ImageProblem readFailure(const ImageBytes& image) {
    return {ImageFault::unreadable, 0, image.failureReason()};
}

// The container formats that tell themselves by their first bytes.
ImageFault containerFormat(std::span<const std::uint8_t> head) {
    if (startsWith(head, 0, "QFI\xfb")) return ImageFault::qcowImage;
    if (startsWith(head, 0, "conectix")) return ImageFault::vhdDynamicImage;  // a copy of the footer leads
    if (startsWith(head, 0, "vhdxfile")) return ImageFault::vhdxImage;
    if (startsWith(head, 0, "KDMV") || startsWith(head, 0, "# Disk DescriptorFile") ||
        startsWith(head, 0, "COWD"))
        return ImageFault::vmdkImage;
    if (littleEndian32(head, VdiSignatureOffset) == VdiSignature) return ImageFault::vdiImage;
    return ImageFault::none;
}

struct PartitionEntry {
    std::uint8_t status = 0;
    std::uint8_t type = 0;
    std::uint64_t start = 0;   // in partition sectors
    std::uint64_t sectors = 0;
    bool used() const { return type != 0 && sectors != 0; }
};

PartitionEntry entryOf(const Sector& sector, int slot) {
    const std::size_t at = PartitionTableOffset + PartitionEntrySize * static_cast<std::size_t>(slot);
    return {sector[at], sector[at + 4], littleEndian32(sector, at + 8), littleEndian32(sector, at + 12)};
}

bool hasBootSignature(std::span<const std::uint8_t> sector) { return sector[510] == 0x55 && sector[511] == 0xAA; }

bool isExtended(std::uint8_t type) { return type == 0x05 || type == 0x0F || type == 0x85; }

// A partition sector that holds a table: signed, and each entry's status
// a boot flag or none.
bool isPartitionTable(const Sector& sector) {
    if (!hasBootSignature(sector)) return false;
    bool anyUsed = false;
    for (int slot = 0; slot < PrimaryPartitions; ++slot) {
        const PartitionEntry entry = entryOf(sector, slot);
        if (entry.status != 0x00 && entry.status != 0x80) return false;
        anyUsed = anyUsed || entry.used();
    }
    return anyUsed;
}

struct Partition {
    int number = 0;
    PartitionEntry entry;  // its start from the start of the disk
};

// The logical partitions of the extended partition `extended`, numbered on
// from 5. Each link lies inside the extended partition and no link is
// followed twice.
ImageProblem logicalPartitions(ImageBytes& image, std::uint64_t diskLength, const PartitionEntry& extended,
                               std::vector<Partition>& partitions) {
    std::set<std::uint64_t> visited;
    std::uint64_t link = extended.start;
    for (int number = FirstLogicalPartition;; ++number) {
        if (number - FirstLogicalPartition >= MostLogicalPartitions || !visited.insert(link).second ||
            link < extended.start || link >= extended.start + extended.sectors ||
            (link + 1) * PartitionSectorSize > diskLength)
            return imageProblem(ImageFault::badExtendedChain);
        Sector sector{};
        if (!image.read(link * PartitionSectorSize, sector)) return readFailure(image);
        if (!hasBootSignature(sector)) return imageProblem(ImageFault::badExtendedChain);
        PartitionEntry logical = entryOf(sector, 0);
        if (!logical.used()) return {};
        logical.start += link;
        partitions.push_back({number, logical});
        const PartitionEntry next = entryOf(sector, 1);
        if (!next.used() || !isExtended(next.type)) return {};
        link = extended.start + next.start;
    }
}

// Every partition of the table in `first`, primary and logical, in the
// order of their numbers.
ImageProblem partitionsOf(ImageBytes& image, std::uint64_t diskLength, const Sector& first,
                          std::vector<Partition>& partitions) {
    std::vector<PartitionEntry> extended;
    for (int slot = 0; slot < PrimaryPartitions; ++slot) {
        const PartitionEntry entry = entryOf(first, slot);
        if (entry.type == GptProtectiveType) return imageProblem(ImageFault::gptDisk);
        if (!entry.used()) continue;
        if (isExtended(entry.type))
            extended.push_back(entry);
        else
            partitions.push_back({slot + 1, entry});
    }
    // One extended partition is the rule; the first is the one followed.
    if (extended.empty()) return {};
    return logicalPartitions(image, diskLength, extended.front(), partitions);
}

// What the partition holds, judged by its first sector.
ImageProblem examinePartition(ImageBytes& image, std::uint64_t diskLength, const Partition& partition,
                              VolumePlace& place) {
    const std::uint64_t offset = partition.entry.start * PartitionSectorSize;
    const std::uint64_t length = partition.entry.sectors * PartitionSectorSize;
    if (offset >= diskLength || length > diskLength - offset)
        return imageProblem(ImageFault::partitionPastEnd, static_cast<std::uint64_t>(partition.number));
    Sector sector{};
    if (!image.read(offset, sector)) return readFailure(image);
    if (const ImageFault other = otherFileSystem(sector); other != ImageFault::none) return imageProblem(other);
    if (!looksLikeVolumeBootSector(sector)) return imageProblem(ImageFault::partitionNotFat, partition.entry.type);
    place = {offset, length, partition.number};
    return {};
}

ImageProblem choosePartition(ImageBytes& image, std::uint64_t diskLength, const std::vector<Partition>& partitions,
                             int wanted, VolumePlace& place) {
    if (wanted != 0) {
        const auto found = std::find_if(partitions.begin(), partitions.end(),
                                        [&](const Partition& p) { return p.number == wanted; });
        if (found == partitions.end())
            return imageProblem(ImageFault::noSuchPartition, static_cast<std::uint64_t>(wanted));
        return examinePartition(image, diskLength, *found, place);
    }
    // The first that holds a FAT file system; where none does, what the
    // first one holds, if it is a file system that can be named.
    ImageProblem first = imageProblem(ImageFault::noFatPartition);
    for (const Partition& partition : partitions) {
        const ImageProblem problem = examinePartition(image, diskLength, partition, place);
        if (problem.ok() || problem.fault == ImageFault::unreadable) return problem;
        if (&partition == &partitions.front() &&
            (problem.fault == ImageFault::ntfsVolume || problem.fault == ImageFault::exfatVolume))
            first = problem;
    }
    return first;
}

}  // namespace

bool looksLikeVolumeBootSector(std::span<const std::uint8_t> sector) {
    if (sector.size() < PartitionSectorSize) return false;
    const bool jumps = sector[0] == 0xEB || sector[0] == 0xE9;
    const std::uint16_t sectorSize = littleEndian16(sector, 11);
    const std::uint8_t sectorsPerCluster = sector[13];
    const bool sizes = sectorSize >= 512 && sectorSize <= 4096 && (sectorSize & (sectorSize - 1)) == 0 &&
                       sectorsPerCluster != 0 && (sectorsPerCluster & (sectorsPerCluster - 1)) == 0;
    return jumps && sizes;
}

ImageProblem rawDiskLength(ImageBytes& image, std::uint64_t& length) {
    const std::uint64_t size = image.size();
    if (size < PartitionSectorSize) return imageProblem(ImageFault::tooSmall);
    Sector head{};
    if (!image.read(0, head)) return readFailure(image);
    if (const ImageFault container = containerFormat(head); container != ImageFault::none)
        return imageProblem(container);
    length = size;
    if (size < PartitionSectorSize + VhdFooterSize) return {};
    std::array<std::uint8_t, VhdFooterSize> footer{};
    if (!image.read(size - VhdFooterSize, footer)) return readFailure(image);
    if (!startsWith(footer, 0, "conectix")) return {};
    if (bigEndian32(footer, VhdDiskTypeOffset) != VhdFixedDisk) return imageProblem(ImageFault::vhdDynamicImage);
    length = size - VhdFooterSize;
    return {};
}

ImageProblem locateVolume(ImageBytes& image, int partition, VolumePlace& place) {
    std::uint64_t diskLength = 0;
    if (const ImageProblem problem = rawDiskLength(image, diskLength); !problem.ok()) return problem;
    Sector first{};
    if (!image.read(0, first)) return readFailure(image);
    // A GPT header in the second sector decides, whatever an older boot
    // sector left in the first.
    Sector second{};
    if (diskLength >= 2 * PartitionSectorSize && !image.read(PartitionSectorSize, second)) return readFailure(image);
    if (startsWith(second, 0, "EFI PART")) return imageProblem(ImageFault::gptDisk);
    if (const ImageFault other = otherFileSystem(first); other != ImageFault::none) return imageProblem(other);
    // A first sector that jumps and holds no partition table is a file
    // system's boot sector, whatever its values; they are checked next.
    const bool jumps = first[0] == 0xEB || first[0] == 0xE9;
    if (looksLikeVolumeBootSector(first) || (jumps && !isPartitionTable(first))) {
        if (partition != 0) return imageProblem(ImageFault::noSuchPartition, static_cast<std::uint64_t>(partition));
        place = {0, diskLength, 0};
        return {};
    }
    if (!isPartitionTable(first)) return imageProblem(ImageFault::unknownLayout);
    std::vector<Partition> partitions;
    if (const ImageProblem problem = partitionsOf(image, diskLength, first, partitions); !problem.ok())
        return problem;
    return choosePartition(image, diskLength, partitions, partition, place);
}
