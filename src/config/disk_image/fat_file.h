#pragma once
// One file of a FAT file system, as the bytes of the image that hold it:
// read, and written in place at offsets within its size. Nothing is
// allocated or freed and neither its directory entry nor a FAT is ever
// written, so the file's size, clusters and every other byte of the image
// stay as they were.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "config/disk_image/fat_directory.h"
#include "config/disk_image/fat_volume.h"
#include "config/disk_image/image_fault.h"

struct FatFile {
    DirectoryEntry entry;
    std::vector<std::uint32_t> clusters;  // the clusters that hold its bytes, in order
};

// Finds the file at `path` and the clusters its size needs; a chain that
// ends, loops or leaves the disk before them is refused.
ImageProblem openFatFile(const FatVolume& volume, std::string_view path, FatFile& file);

// Reads the file's bytes from `offset` on; `into` must end within its size.
ImageProblem readFatFile(const FatVolume& volume, const FatFile& file, std::uint64_t offset, std::span<std::uint8_t> into);

// Writes `from` over the file's bytes at `offset`, which must end within
// its size, in the clusters that hold them.
ImageProblem writeFatFile(const FatVolume& volume, const FatFile& file, std::uint64_t offset,
                          std::span<const std::uint8_t> from);

// Whether the file's directory entry and chain are still as they were when
// `file` was opened: `changedSinceLoad` when not.
ImageProblem checkUnchanged(const FatVolume& volume, const FatFile& file);
