/*
 * Decodes a FAT boot sector into a geometry and rejects values that contradict each other or the
 * room available. Field checks come first, because the region arithmetic divides by the sector and
 * cluster sizes they establish. The FAT size field separates FAT32 from the older types, and the
 * cluster count then tells FAT12 from FAT16. The caller's geometry is assigned only after both
 * stages succeed.
 */
#include "config/disk_image/boot_sector.h"

#include <algorithm>
#include <string_view>

#include "config/disk_image/little_endian.h"

namespace {

// Fewer clusters than these make a FAT12, then a FAT16 file system.
constexpr std::uint32_t Fat16LeastClusters = 4085;
constexpr std::uint32_t Fat32LeastClusters = 65525;
constexpr std::uint64_t LargestCluster = 64 * 1024;
constexpr std::uint32_t DirectoryEntrySize = 32;

// Subtracting one and masking clears the lowest set bit, leaving zero when there was just one;
// zero itself needs the separate test.
bool isPowerOfTwo(std::uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// The name sits at byte 3, after the jump instruction, and is padded with spaces to eight
// characters; the caller must have checked the sector's length.
bool namesItself(std::span<const std::uint8_t> sector, std::string_view name) {
    return std::equal(name.begin(), name.end(), sector.begin() + 3,
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

ImageProblem fault(ImageFault kind, std::uint64_t value) { return imageProblem(kind, value); }

// The values every FAT type shares, each one checked on its own.
ImageProblem readCommonFields(std::span<const std::uint8_t> sector, FatGeometry& g) {
    if (sector[510] != 0x55 || sector[511] != 0xAA) return fault(ImageFault::noBootSignature, 0);
    g.bytesPerSector = littleEndian16(sector, 11);
    if (!isPowerOfTwo(g.bytesPerSector) || g.bytesPerSector < 512 || g.bytesPerSector > 4096)
        return fault(ImageFault::badSectorSize, g.bytesPerSector);
    g.sectorsPerCluster = sector[13];
    // With 4096-byte sectors, 16 per cluster gives exactly 65536 bytes and passes, while 32 is
    // refused.
    if (!isPowerOfTwo(g.sectorsPerCluster) || g.clusterBytes() > LargestCluster)
        return fault(ImageFault::badClusterSize, g.sectorsPerCluster);
    g.reservedSectors = littleEndian16(sector, 14);
    if (g.reservedSectors == 0) return fault(ImageFault::noReservedSectors, 0);
    g.fatCount = sector[16];
    if (g.fatCount == 0 || g.fatCount > 4) return fault(ImageFault::badFatCount, g.fatCount);
    g.rootEntryCount = littleEndian16(sector, 17);
    const std::uint16_t sectors16 = littleEndian16(sector, 19);
    // A zero 16-bit count means that the 32-bit field holds the total.
    g.totalSectors = sectors16 != 0 ? sectors16 : littleEndian32(sector, 32);
    const std::uint8_t media = sector[21];
    if (media != 0xF0 && media < 0xF8) return fault(ImageFault::badMediaByte, media);
    const std::uint16_t fatSectors16 = littleEndian16(sector, 22);
    // Offset 36 is a FAT size only on FAT32, so it is read just when the 16-bit size is zero.
    g.fatSectors = fatSectors16 != 0 ? fatSectors16 : littleEndian32(sector, 36);
    if (g.fatSectors == 0) return fault(ImageFault::noFatSize, 0);
    g.type = fatSectors16 != 0 ? FatType::fat16 : FatType::fat32;  // FAT12 told from FAT16 by the count below
    return {};
}

// Where the regions lie: the FATs, the fixed root folder and the data area
// must fit in the sectors the file system says it has, and those in the
// room it has.
ImageProblem placeRegions(std::span<const std::uint8_t> sector, std::uint64_t volumeLength, FatGeometry& g) {
    // Rounds up to whole sectors: 224 entries take 7168 bytes, or 14 sectors of 512.
    const std::uint64_t rootSectors =
        (std::uint64_t{g.rootEntryCount} * DirectoryEntrySize + g.bytesPerSector - 1) / g.bytesPerSector;
    const std::uint64_t metaSectors = std::uint64_t{g.reservedSectors} + std::uint64_t{g.fatCount} * g.fatSectors + rootSectors;
    // Also keeps the subtraction below from wrapping around.
    if (g.totalSectors <= metaSectors) return fault(ImageFault::badSectorCount, g.totalSectors);
    if (std::uint64_t{g.totalSectors} * g.bytesPerSector > volumeLength)
        return fault(ImageFault::volumeCutShort, std::uint64_t{g.totalSectors} * g.bytesPerSector);
    // Leftover sectors too few for a cluster are dropped. A floppy with 2880 sectors, 1 reserved,
    // two 9-sector FATs and 14 root sectors has 2847 one-sector clusters, hence FAT12.
    const std::uint64_t clusters = (g.totalSectors - metaSectors) / g.sectorsPerCluster;
    if (clusters == 0) return fault(ImageFault::badSectorCount, g.totalSectors);
    // The cap makes the last cluster number 0x0FFFFFF6, just below FAT32's bad-cluster mark, and
    // lets the count fit 32 bits.
    g.clusterCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(clusters, 0x0FFFFFF5));

    if (g.type == FatType::fat32) {
        if (g.rootEntryCount != 0) return fault(ImageFault::badRootEntryCount, g.rootEntryCount);
        g.rootCluster = littleEndian32(sector, 44);
        if (g.rootCluster < 2 || g.rootCluster > g.lastCluster()) return fault(ImageFault::badRootCluster, g.rootCluster);
        const std::uint16_t flags = littleEndian16(sector, 40);
        if ((flags & 0x80) != 0) g.activeFat = flags & 0x0F;  // mirroring off: one FAT is the live one
        if (g.activeFat >= g.fatCount) return fault(ImageFault::badFatCount, g.fatCount);
    } else {
        if (g.rootEntryCount == 0) return fault(ImageFault::badRootEntryCount, 0);
        if (g.clusterCount >= Fat32LeastClusters) return fault(ImageFault::badSectorCount, g.totalSectors);
        if (g.clusterCount < Fat16LeastClusters) g.type = FatType::fat12;
    }
    const std::uint64_t entryBits = g.type == FatType::fat12 ? 12 : g.type == FatType::fat16 ? 16 : 32;
    const std::uint64_t entriesHeld = std::uint64_t{g.fatSectors} * g.bytesPerSector * 8 / entryBits;
    // The two extra entries are for numbers 0 and 1, which name no data cluster. Nine 512-byte
    // sectors hold 3072 entries of 12 bits, enough for 2847 + 2.
    if (entriesHeld < std::uint64_t{g.clusterCount} + 2) return fault(ImageFault::fatTooSmall, g.fatSectors);
    return {};
}

}  // namespace

std::uint64_t FatGeometry::dataOffset() const {
    // Needs a geometry that has been read, as a default one would divide by zero. On FAT32 the
    // root term is zero, so data starts right after the FATs.
    const std::uint64_t rootSectors = (rootFolderBytes() + bytesPerSector - 1) / bytesPerSector;
    return rootFolderOffset() + rootSectors * bytesPerSector;
}

ImageFault otherFileSystem(std::span<const std::uint8_t> sector) {
    if (sector.size() < BootSectorSize) return ImageFault::none;
    if (namesItself(sector, "EXFAT   ")) return ImageFault::exfatVolume;
    if (namesItself(sector, "NTFS    ")) return ImageFault::ntfsVolume;
    return ImageFault::none;
}

ImageProblem readBootSector(std::span<const std::uint8_t> sector, std::uint64_t volumeLength, FatGeometry& geometry) {
    if (sector.size() < BootSectorSize) return fault(ImageFault::tooSmall, sector.size());
    // Asked before the field checks, since these systems leave FAT fields zero and would otherwise
    // be reported as a FAT with bad values.
    if (const ImageFault other = otherFileSystem(sector); other != ImageFault::none) return fault(other, 0);
    FatGeometry read;
    if (const ImageProblem problem = readCommonFields(sector, read); !problem.ok()) return problem;
    if (const ImageProblem problem = placeRegions(sector, volumeLength, read); !problem.ok()) return problem;
    geometry = read;
    return {};
}
