#pragma once
// Small FAT file systems made in memory, byte by byte, for tests that need
// an image the formatting tools cannot make: chains that loop or leave the
// disk, folders inside themselves, long-name entries placed just so. Every
// file and folder gets the next free clusters in order; folders take one
// cluster each.

#include <cstdint>
#include <string>
#include <vector>

#include "config/disk_image/boot_sector.h"

using ImageData = std::vector<std::uint8_t>;

class FatImageBuilder {
public:
    explicit FatImageBuilder(FatType type);

    // A folder in the folder starting at `parent` (0: the root); gives its cluster.
    std::uint32_t addFolder(std::uint32_t parent, const std::string& name);
    // A file of these bytes; gives its first cluster (0 for an empty file).
    std::uint32_t addFile(std::uint32_t parent, const std::string& name, const ImageData& contents);
    // A long-name entry, as another system puts before a short one.
    void addLongNameEntry(std::uint32_t parent, const std::string& part);
    void setFatEntry(std::uint32_t cluster, std::uint32_t value);
    // Where the entry named last was put, in the image.
    std::uint64_t lastEntryOffset() const { return lastEntry_; }
    std::uint64_t clusterOffset(std::uint32_t cluster) const;

    const ImageData& bytes() const { return bytes_; }
    ImageData& bytes() { return bytes_; }
    FatType type() const { return type_; }

private:
    std::uint64_t folderSlot(std::uint32_t parent);
    void putEntry(std::uint32_t parent, const std::string& name, std::uint8_t attributes, std::uint32_t cluster,
                  std::uint32_t size);

    FatType type_;
    FatGeometry geometry_;
    ImageData bytes_;
    std::uint32_t nextCluster_ = 2;
    std::uint64_t lastEntry_ = 0;
};

// The 11 bytes of a short name: "123.CNF" gives "123     CNF".
std::string shortName(const std::string& name);

// A disk with an MBR whose partitions hold these file systems, each at the
// given start sector, of the given type byte, as primary partitions.
struct PartitionSpec {
    std::uint32_t startSector = 0;
    std::uint8_t type = 0;
    ImageData volume;
    bool logical = false;  // in an extended partition that starts where the first logical one is put
};
ImageData partitionedDisk(const std::vector<PartitionSpec>& partitions);
