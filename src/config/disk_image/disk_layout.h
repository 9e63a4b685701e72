#pragma once
// Where the FAT file system lies in a disk image: the whole image (a floppy
// or superfloppy), or a partition of an MBR partition table, primary or
// logical. Container formats whose bytes are not the disk's sectors are
// told apart and refused; a fixed VHD is a raw disk with a footer, which is
// left out.

#include <cstdint>
#include <span>

#include "config/disk_image/image_bytes.h"
#include "config/disk_image/image_fault.h"

// Partition tables count in sectors of this size whatever the disk's own.
constexpr std::uint64_t PartitionSectorSize = 512;

struct VolumePlace {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    int partition = 0;  // 0: the file system is the whole image
};

// The length of the disk's own bytes, from the start of the image: all of
// it, or all but a fixed VHD's footer. A container format is refused.
ImageProblem rawDiskLength(ImageBytes& image, std::uint64_t& length);

// The file system to use: with `partition` 0 the whole image when it is one,
// else the first partition that holds a FAT file system; with a number, that
// partition (1 to 4 the primary ones, 5 on the logical ones in order).
ImageProblem locateVolume(ImageBytes& image, int partition, VolumePlace& place);

// Whether a first sector starts like the boot sector of a file system (a
// jump and a plausible sector size) rather than a partition table.
bool looksLikeVolumeBootSector(std::span<const std::uint8_t> sector);
