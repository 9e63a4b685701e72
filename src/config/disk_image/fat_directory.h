#pragma once
// The folders of a FAT file system: their entries, a path looked up in them
// (DOS or Unix separators, names in any letter case), and the search for a
// file by name in the root folder and the folders of the root. Long-name
// entries, deleted entries, the volume label and the dot entries are
// passed over; a folder that contains itself or an ancestor is refused.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/disk_image/fat_volume.h"
#include "config/disk_image/image_fault.h"

constexpr std::size_t DirectoryEntrySize = 32;
using RawDirectoryEntry = std::array<std::uint8_t, DirectoryEntrySize>;

struct DirectoryEntry {
    std::string name;            // "123.CNF": the short name as stored, with its dot
    std::uint8_t attributes = 0;
    std::uint32_t firstCluster = 0;
    std::uint32_t size = 0;
    std::uint64_t imageOffset = 0;  // where the entry's 32 bytes lie in the image
    RawDirectoryEntry raw{};

    bool isFolder() const { return (attributes & 0x10) != 0; }
};

// The entry found in `raw`, at `imageOffset`.
DirectoryEntry directoryEntryOf(const RawDirectoryEntry& raw, std::uint64_t imageOffset);

// The entries of the root folder, or of the folder starting at `firstCluster`.
ImageProblem rootEntries(const FatVolume& volume, std::vector<DirectoryEntry>& entries);
ImageProblem folderEntries(const FatVolume& volume, std::uint32_t firstCluster, std::vector<DirectoryEntry>& entries);

// The entry of the file at `path`; "/" and "\" both separate, a leading one
// is optional, "." stays and ".." goes up.
ImageProblem findFile(const FatVolume& volume, std::string_view path, DirectoryEntry& found);

// The entries of the folder at `path` ("" or "/" the root).
ImageProblem entriesAtPath(const FatVolume& volume, std::string_view path, std::vector<DirectoryEntry>& entries);

// The paths, "NAME" or "FOLDER/NAME", of the files named `name` in any
// letter case in the root folder and in the folders of the root.
ImageProblem findInRootAndItsFolders(const FatVolume& volume, std::string_view name, std::vector<std::string>& paths);
