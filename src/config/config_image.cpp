/*
 * Fills the fixed-size image from an open file and converts between its attribute bytes and the
 * colour array, both ways through the offsets of the same area table.
 */
#include "config/config_image.h"

ssize_t readConfigImage(FileSystem& files, int fd, ConfigImage& image) {
    std::size_t done = 0;
    while (done < image.size()) {
        const ssize_t got = files.pread(fd, image.data() + done, image.size() - done, static_cast<off_t>(done));
        if (got < 0) return -1;
        // A short read just continues the loop; zero means end of file, so a 300-byte file returns
        // 300.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

AreaColors imageColors(const ConfigImage& image) {
    AreaColors colors{};
    for (int area = 0; area < AreaCount; ++area) colors[area] = Attribute::fromByte(image[AreaTable[area].attributeOffset]);
    return colors;
}

void placeColors(std::span<std::uint8_t> file, const AreaColors& colors) {
    for (int area = 0; area < AreaCount; ++area) file[AreaTable[area].attributeOffset] = colors[area].byte();
}
