#pragma once
// One pass of the image reader over arbitrary bytes, as a run of the
// program makes it: the volume found, the search for the configuration,
// the file opened, read, written in place and checked. For the fuzz test
// and the random-mutation test; gives false where the reader broke one of
// its own promises (a write that changed bytes outside the file's clusters,
// a read that does not give back what was written).

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "config/disk_image/disk_layout.h"
#include "config/disk_image/fat_directory.h"
#include "config/disk_image/fat_file.h"
#include "config/disk_image/fat_volume.h"
#include "config/disk_image/image_bytes.h"

inline bool runImageReader(const std::uint8_t* data, std::size_t size) {
    MemoryImageBytes image(std::vector<std::uint8_t>(data, data + size));
    for (const int partition : {0, 1, 5}) {
        VolumePlace place;
        if (!locateVolume(image, partition, place).ok()) continue;
        FatVolume volume;
        if (!FatVolume::open(image, place, volume).ok()) continue;
        std::vector<std::string> paths;
        findInRootAndItsFolders(volume, "123.CNF", paths);
        paths.push_back("123/123.CNF");
        for (const std::string& path : paths) {
            FatFile file;
            if (!openFatFile(volume, path, file).ok() || file.entry.size == 0) continue;
            const std::size_t count = std::min<std::size_t>(file.entry.size, 600);
            std::vector<std::uint8_t> contents(count);
            if (!readFatFile(volume, file, 0, contents).ok()) return false;
            const std::vector<std::uint8_t> before = image.bytes();
            std::vector<std::uint8_t> changed = contents;
            for (std::uint8_t& byte : changed) byte = static_cast<std::uint8_t>(byte ^ 0x5A);
            if (!writeFatFile(volume, file, 0, changed).ok()) return false;
            std::vector<std::uint8_t> reread(count);
            if (!readFatFile(volume, file, 0, reread).ok() || reread != changed) return false;
            if (!checkUnchanged(volume, file).ok()) return false;
            // Only bytes inside the file's clusters may differ.
            const std::uint64_t clusterBytes = volume.geometry().clusterBytes();
            for (std::size_t at = 0; at < before.size(); ++at) {
                if (before[at] == image.bytes()[at]) continue;
                const bool inFile = std::any_of(file.clusters.begin(), file.clusters.end(), [&](std::uint32_t c) {
                    const std::uint64_t start = volume.clusterImageOffset(c);
                    return at >= start && at < start + clusterBytes;
                });
                if (!inFile) return false;
            }
        }
    }
    return true;
}
