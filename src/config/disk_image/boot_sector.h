#pragma once
// The boot sector of a FAT file system: its layout values, checked to make
// sense together and to fit in the space the file system has, and the FAT
// type they give.

#include <cstdint>
#include <span>

#include "config/disk_image/image_fault.h"

enum class FatType : std::uint8_t { fat12, fat16, fat32 };

constexpr std::size_t BootSectorSize = 512;

struct FatGeometry {
    FatType type = FatType::fat12;
    std::uint32_t bytesPerSector = 0;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t reservedSectors = 0;
    std::uint32_t fatCount = 0;
    std::uint32_t fatSectors = 0;     // of one FAT
    std::uint32_t rootEntryCount = 0; // FAT12 and FAT16: the fixed root folder's entries
    std::uint32_t totalSectors = 0;
    std::uint32_t rootCluster = 0;    // FAT32: the root folder's first cluster
    std::uint32_t activeFat = 0;      // the FAT that is read (FAT32 may name one)
    std::uint32_t clusterCount = 0;   // data clusters, numbered 2 to clusterCount + 1

    std::uint64_t clusterBytes() const { return std::uint64_t{bytesPerSector} * sectorsPerCluster; }
    // Offsets from the start of the file system.
    std::uint64_t fatOffset(std::uint32_t fat) const {
        return (std::uint64_t{reservedSectors} + std::uint64_t{fat} * fatSectors) * bytesPerSector;
    }
    std::uint64_t rootFolderOffset() const { return fatOffset(fatCount); }
    std::uint64_t rootFolderBytes() const { return std::uint64_t{rootEntryCount} * 32; }
    std::uint64_t dataOffset() const;
    std::uint64_t clusterOffset(std::uint32_t cluster) const {
        return dataOffset() + std::uint64_t{cluster - 2} * clusterBytes();
    }
    std::uint32_t lastCluster() const { return clusterCount + 1; }
};

// Reads the layout from the first 512 bytes of a file system that has
// `volumeLength` bytes of room.
ImageProblem readBootSector(std::span<const std::uint8_t> sector, std::uint64_t volumeLength, FatGeometry& geometry);

// exFAT or NTFS, which name themselves in their boot sector, or none.
ImageFault otherFileSystem(std::span<const std::uint8_t> sector);
