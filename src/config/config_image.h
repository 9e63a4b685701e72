#pragma once
// The first 429 bytes of a configuration, which hold its colour block: the
// one reader of them from a file, and the one place that takes the areas'
// colours out of them or puts them in as attribute bytes.

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "config/area_colors.h"
#include "config/area_table.h"
#include "system/file_system.h"

constexpr std::size_t ConfigImageSize = 429;
using ConfigImage = std::array<std::uint8_t, ConfigImageSize>;

// Reads the image from the start of an open file, however many reads that
// takes. Gives the count of bytes read, fewer than ConfigImageSize only for
// a shorter file, or -1 on an error.
ssize_t readConfigImage(FileSystem& files, int fd, ConfigImage& image);

// The areas' colours in the order of the area table.
AreaColors imageColors(const ConfigImage& image);
// Puts each area's attribute byte in its place in `file`, the bytes of a
// configuration from its start (at least ConfigImageSize of them).
void placeColors(std::span<std::uint8_t> file, const AreaColors& colors);
