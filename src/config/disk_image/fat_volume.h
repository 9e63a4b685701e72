#pragma once
// A FAT file system in an image: its layout, its FAT read entry by entry
// and the cluster chains it gives, every link checked to stay on the disk
// and never to come back on itself. It only reads; nothing here writes a
// FAT.

#include <cstdint>
#include <span>
#include <vector>

#include "config/disk_image/boot_sector.h"
#include "config/disk_image/disk_layout.h"
#include "config/disk_image/image_bytes.h"
#include "config/disk_image/image_fault.h"

class FatVolume {
public:
    // Reads and checks the boot sector of the file system at `place`.
    static ImageProblem open(ImageBytes& image, const VolumePlace& place, FatVolume& volume);

    const FatGeometry& geometry() const { return geometry_; }
    const VolumePlace& place() const { return place_; }
    ImageBytes& image() const { return *image_; }

    // Where a cluster's bytes start in the image.
    std::uint64_t clusterImageOffset(std::uint32_t cluster) const {
        return place_.offset + geometry_.clusterOffset(cluster);
    }
    bool isCluster(std::uint32_t cluster) const { return cluster >= 2 && cluster <= geometry_.lastCluster(); }

    // The chain from `first` to its end, or to its first `wanted` clusters
    // when `wanted` is not 0: whatever follows those is not looked at. A
    // chain longer than `limit` is refused as `tooLong`.
    ImageProblem chain(std::uint32_t first, std::size_t wanted, std::size_t limit, ImageFault tooLong,
                       std::vector<std::uint32_t>& clusters) const;

    // Reads bytes of the image, at an offset from its start.
    ImageProblem read(std::uint64_t imageOffset, std::span<std::uint8_t> into) const;

private:
    // The FAT entry of `cluster`: the next cluster, or a mark.
    ImageProblem fatEntry(std::uint32_t cluster, std::uint32_t& entry) const;

    ImageBytes* image_ = nullptr;
    VolumePlace place_;
    FatGeometry geometry_;
};
