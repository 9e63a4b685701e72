#include "config/config_image.h"

ssize_t readConfigImage(FileSystem& files, int fd, ConfigImage& image) {
    std::size_t done = 0;
    while (done < image.size()) {
        const ssize_t got = files.pread(fd, image.data() + done, image.size() - done, static_cast<off_t>(done));
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

AttributeBytes imageAttributes(const ConfigImage& image) {
    AttributeBytes attributes{};
    for (int area = 0; area < AreaCount; ++area) attributes[area] = image[AreaTable[area].attributeOffset];
    return attributes;
}

void placeAttributes(std::span<std::uint8_t> file, const AttributeBytes& attributes) {
    for (int area = 0; area < AreaCount; ++area) file[AreaTable[area].attributeOffset] = attributes[area];
}
