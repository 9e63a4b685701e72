#pragma once
// The colour block of the configuration file. The editor reads the file's
// first 429 bytes once, takes the 22 attribute bytes from them, and on save
// writes the same 429 bytes back in place with only those 22 bytes changed.
// Nothing from offset 429 on is read or written, and the file's length and
// identity (owner, permissions, links) never change.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/area_colors.h"
#include "config/file_system.h"

constexpr std::size_t ConfigImageSize = 429;
using ConfigImage = std::array<std::uint8_t, ConfigImageSize>;

enum class LoadResult {
    loaded,
    cannotOpen,  // missing, not writable, or not a regular file
    tooShort,    // fewer than 429 bytes
    cannotRead,  // the read itself failed
};

enum class SaveResult {
    saved,
    cannotOpen,   // missing, not writable, or not a regular file any more
    tooShort,     // shortened by someone else: writing would lengthen it
    cannotWrite,  // a write, flush or close failed
};

// On anything but `loaded`, `image` and `colors` are left as they were.
LoadResult loadColors(FileSystem& files, const std::string& name, ConfigImage& image,
                      AreaColors& colors);

// Puts the 22 combined attribute bytes into `image` and writes it back.
SaveResult saveColors(FileSystem& files, const std::string& name, ConfigImage& image,
                      const AreaColors& colors);
