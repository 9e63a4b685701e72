/*
 * Writes FAT volumes straight into a byte vector and can wrap finished volumes in a disk with a
 * partition table. The constructor fills the boot sector and the first table entries from one
 * fixed geometry, and the later offsets come from that same geometry, so the two must agree.
 * Adding a file or folder takes clusters from a counter that only rises, links them through
 * setFatEntry and claims a 32-byte slot in the parent. A parent is named by the cluster addFolder
 * returned, so it has to be added before what goes in it.
 */
#include "support/fat_image_builder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Little-endian, as FAT and the MBR store numbers: 0x1234 becomes 34 12. Bits above the low 16 are
// dropped.
void put16(ImageData& bytes, std::uint64_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(ImageData& bytes, std::uint64_t at, std::uint32_t value) {
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// Layouts small enough for many copies in one test, each of its type by the
// count of its clusters (FAT32 by its layout alone).
FatGeometry geometryFor(FatType type) {
    FatGeometry g;
    g.type = type;
    g.bytesPerSector = 512;
    g.sectorsPerCluster = 1;
    g.reservedSectors = type == FatType::fat32 ? 32 : 1;
    g.fatCount = 2;
    switch (type) {
    // One sector per cluster leaves 128 - 1 - 2 - 2 = 123 clusters here, and 4200 - 1 - 34 - 2 =
    // 4163 for FAT16, just over the 4085 at which a volume stops being FAT12. Changing a total
    // means checking that count and that the table still has an entry for each cluster.
    case FatType::fat12: g.fatSectors = 1; g.rootEntryCount = 32; g.totalSectors = 128; break;
    case FatType::fat16: g.fatSectors = 17; g.rootEntryCount = 32; g.totalSectors = 4200; break;
    case FatType::fat32: g.fatSectors = 3; g.rootEntryCount = 0; g.totalSectors = 300; break;
    }
    g.rootCluster = type == FatType::fat32 ? 2 : 0;
    return g;
}

}  // namespace

// Splits at the first dot and cuts what exceeds eight and three characters. Without a dot the
// whole name is the base. Letter case is kept as given.
std::string shortName(const std::string& name) {
    std::string result(11, ' ');
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::copy_n(base.begin(), std::min<std::size_t>(base.size(), 8), result.begin());
    std::copy_n(extension.begin(), std::min<std::size_t>(extension.size(), 3), result.begin() + 8);
    return result;
}

FatImageBuilder::FatImageBuilder(FatType type) : type_(type), geometry_(geometryFor(type)) {
    const FatGeometry& g = geometry_;
    // The zeros matter later: folderSlot takes a zero first byte as a free slot, and a zero table
    // entry means a free cluster.
    bytes_.assign(std::uint64_t{g.totalSectors} * g.bytesPerSector, 0);
    bytes_[0] = 0xEB;
    bytes_[1] = 0x3C;
    bytes_[2] = 0x90;
    std::memcpy(bytes_.data() + 3, "TESTFAT ", 8);
    put16(bytes_, 11, g.bytesPerSector);
    bytes_[13] = static_cast<std::uint8_t>(g.sectorsPerCluster);
    put16(bytes_, 14, g.reservedSectors);
    bytes_[16] = static_cast<std::uint8_t>(g.fatCount);
    put16(bytes_, 17, g.rootEntryCount);
    put16(bytes_, 19, g.totalSectors);
    bytes_[21] = 0xF8;
    // FAT32 keeps its table size in a 32-bit field at 36. The 16-bit field at 22 stays zero, which
    // is how readers recognise FAT32.
    if (type == FatType::fat32) {
        put32(bytes_, 36, g.fatSectors);
        put32(bytes_, 44, g.rootCluster);
    } else {
        put16(bytes_, 22, g.fatSectors);
    }
    bytes_[510] = 0x55;
    bytes_[511] = 0xAA;
    // setFatEntry trims the value to the entry width, so this is 0xFF8 on FAT12 and 0xFFF8 on
    // FAT16. Its low byte repeats the media byte at 21.
    setFatEntry(0, 0x0FFFFFF8);
    setFatEntry(1, 0x0FFFFFFF);
    if (type == FatType::fat32) {
        // The FAT32 root folder occupies cluster 2 as a chain of one, so files and folders start
        // at 3.
        setFatEntry(2, 0x0FFFFFFF);
        nextCluster_ = 3;
    }
}

std::uint64_t FatImageBuilder::clusterOffset(std::uint32_t cluster) const { return geometry_.clusterOffset(cluster); }

// Writes the same value to each copy of the table, so the copies stay alike. The old entry is
// replaced without any check of the chain, which lets a test build loops or links off the disk.
void FatImageBuilder::setFatEntry(std::uint32_t cluster, std::uint32_t value) {
    for (std::uint32_t fat = 0; fat < geometry_.fatCount; ++fat) {
        const std::uint64_t base = geometry_.fatOffset(fat);
        switch (type_) {
        case FatType::fat12: {
            // Two FAT12 entries share three bytes. Cluster 2 starts at byte 3 and takes the low 12
            // bits of the pair; cluster 3 starts at byte 4 and takes the high 12. The mask keeps
            // the neighbour's four bits in the shared byte.
            const std::uint64_t at = base + cluster + cluster / 2;
            std::uint32_t pair = bytes_[at] | (bytes_[at + 1] << 8);
            pair = (cluster % 2 == 0) ? (pair & 0xF000) | (value & 0x0FFF) : (pair & 0x000F) | ((value & 0x0FFF) << 4);
            put16(bytes_, at, pair);
            break;
        }
        case FatType::fat16: put16(bytes_, base + std::uint64_t{cluster} * 2, value & 0xFFFF); break;
        case FatType::fat32: put32(bytes_, base + std::uint64_t{cluster} * 4, value & 0x0FFFFFFF); break;
        }
    }
}

// A parent of 0 means the root, which is a fixed area on FAT12 and FAT16 but an ordinary cluster
// on FAT32. Folders never grow: a 512-byte cluster has 16 slots and the fixed root 32, and a full
// one throws.
std::uint64_t FatImageBuilder::folderSlot(std::uint32_t parent) {
    const bool fixedRoot = parent == 0 && type_ != FatType::fat32;
    const std::uint64_t start = fixedRoot ? geometry_.rootFolderOffset()
                                          : geometry_.clusterOffset(parent == 0 ? geometry_.rootCluster : parent);
    const std::uint64_t length = fixedRoot ? geometry_.rootFolderBytes() : geometry_.clusterBytes();
    for (std::uint64_t at = start; at < start + length; at += 32)
        if (bytes_[at] == 0) return at;
    throw std::runtime_error("test image folder is full");
}

void FatImageBuilder::putEntry(std::uint32_t parent, const std::string& name, std::uint8_t attributes,
                               std::uint32_t cluster, std::uint32_t size) {
    const std::uint64_t at = folderSlot(parent);
    const std::string stored = shortName(name);
    std::copy(stored.begin(), stored.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    bytes_[at + 11] = attributes;
    // The first cluster is split in two, its high half at 20 and its low half at 26.
    put16(bytes_, at + 20, cluster >> 16);
    put16(bytes_, at + 26, cluster & 0xFFFF);
    put32(bytes_, at + 28, size);
    lastEntry_ = at;
}

std::uint32_t FatImageBuilder::addFolder(std::uint32_t parent, const std::string& name) {
    const std::uint32_t cluster = nextCluster_++;
    setFatEntry(cluster, 0x0FFFFFFF);
    putEntry(cluster, ".", 0x10, cluster, 0);
    putEntry(cluster, "..", 0x10, parent, 0);
    // The parent's entry goes in last, so lastEntryOffset then points at it and not at one inside
    // the new cluster.
    putEntry(parent, name, 0x10, cluster, 0);
    return cluster;
}

std::uint32_t FatImageBuilder::addFile(std::uint32_t parent, const std::string& name, const ImageData& contents) {
    const std::uint64_t clusterBytes = geometry_.clusterBytes();
    // Rounds up: 513 bytes need 2 clusters. Empty contents need none, so the entry gets first
    // cluster 0.
    const auto count = static_cast<std::uint32_t>((contents.size() + clusterBytes - 1) / clusterBytes);
    const std::uint32_t first = count == 0 ? 0 : nextCluster_;
    for (std::uint32_t index = 0; index < count; ++index) {
        const std::uint32_t cluster = nextCluster_++;
        // Clusters are consecutive, so 1025 bytes starting at 3 link 3 to 4 and 4 to 5, and 5 ends
        // the chain.
        setFatEntry(cluster, index + 1 == count ? 0x0FFFFFFF : cluster + 1);
        const std::size_t from = index * clusterBytes;
        const std::size_t length = std::min<std::size_t>(clusterBytes, contents.size() - from);
        std::copy_n(contents.begin() + static_cast<std::ptrdiff_t>(from), length,
                    bytes_.begin() + static_cast<std::ptrdiff_t>(geometry_.clusterOffset(cluster)));
    }
    putEntry(parent, name, 0x20, first, static_cast<std::uint32_t>(contents.size()));
    return first;
}

// Slots are handed out in order, so call this just before adding the short entry it belongs to.
// The offset lastEntryOffset gives is left unchanged.
void FatImageBuilder::addLongNameEntry(std::uint32_t parent, const std::string& part) {
    const std::uint64_t at = folderSlot(parent);
    bytes_[at] = 0x41;  // the last (and only) piece of a long name
    for (std::size_t index = 0; index < 5 && index < part.size(); ++index) bytes_[at + 1 + 2 * index] = static_cast<std::uint8_t>(part[index]);
    bytes_[at + 11] = 0x0F;
}

ImageData partitionedDisk(const std::vector<PartitionSpec>& partitions) {
    std::uint64_t end = 512;
    for (const PartitionSpec& p : partitions) end = std::max<std::uint64_t>(end, std::uint64_t{p.startSector} * 512 + p.volume.size());
    ImageData disk(end, 0);
    disk[510] = 0x55;
    disk[511] = 0xAA;
    int slot = 0;
    std::uint64_t extendedStart = 0;
    std::uint64_t previousLink = 0;
    for (const PartitionSpec& p : partitions) {
        std::copy(p.volume.begin(), p.volume.end(), disk.begin() + static_cast<std::ptrdiff_t>(std::uint64_t{p.startSector} * 512));
        const auto sectors = static_cast<std::uint32_t>(p.volume.size() / 512);
        if (!p.logical) {
            // Primary partitions and the one extended partition share this counter, and the table
            // has room for four records in total.
            const std::uint64_t at = 446 + 16 * static_cast<std::uint64_t>(slot++);
            disk[at + 4] = p.type;
            put32(disk, at + 8, p.startSector);
            put32(disk, at + 12, sectors);
            continue;
        }
        // A logical partition: its link sector just before it.
        const std::uint64_t link = p.startSector - 1;
        // The first logical partition opens the extended one, which runs from its link sector to
        // the end of the disk.
        if (extendedStart == 0) {
            extendedStart = link;
            const std::uint64_t at = 446 + 16 * static_cast<std::uint64_t>(slot++);
            disk[at + 4] = 0x05;
            put32(disk, at + 8, static_cast<std::uint32_t>(link));
            put32(disk, at + 12, static_cast<std::uint32_t>(end / 512 - link));
        } else {
            // Chains the previous link sector to this one through its second record, counted from
            // the extended start. With logical partitions at 64 and 200 the links are 63 and 199,
            // so the start is 136. Logical partitions must therefore be listed in rising order.
            const std::uint64_t at = previousLink * 512 + 446 + 16;
            disk[at + 4] = 0x05;
            put32(disk, at + 8, static_cast<std::uint32_t>(link - extendedStart));
            put32(disk, at + 12, sectors + 1);
        }
        const std::uint64_t at = link * 512 + 446;
        disk[at + 4] = p.type;
        // This start counts from the link sector itself, so it is 1 for each logical partition.
        put32(disk, at + 8, 1);
        put32(disk, at + 12, sectors);
        disk[link * 512 + 510] = 0x55;
        disk[link * 512 + 511] = 0xAA;
        previousLink = link;
    }
    return disk;
}
