// The image reader against the field's own tools: file systems made by
// mkfs.fat, partitioned by sfdisk, filled and read back by mtools, and
// checked by fsck.fat after every write. Skipped where the tools are not
// installed.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/area_table.h"
#include "config/disk_image/disk_layout.h"
#include "config/disk_image/fat_directory.h"
#include "config/disk_image/fat_file.h"
#include "config/disk_image/fat_volume.h"
#include "config/disk_image/image_bytes.h"
#include "support/fat_tools.h"
#include "support/temp_dir.h"

namespace {

// The configuration, fragmented where the tools allow: a file copied in
// before it and removed leaves a gap it fills first.
void fillImage(const FatLayout& layout, const Bytes& config) {
    const std::string image = mtoolsImage(layout);
    writeFile("filler.a", arbitraryBytes(1500, 5));
    writeFile("filler.b", arbitraryBytes(700, 6));
    writeFile("config.in", config);
    // ASSERT_EQ in a helper returns from the helper alone, so the calling test carries on after a
    // failed command here. The :: is how mtools names the root of the image.
    ASSERT_EQ(shell("mmd -i " + image + " ::123 ::DOS"), 0);
    ASSERT_EQ(shell("mcopy -i " + image + " filler.a ::123/A.TMP"), 0);
    ASSERT_EQ(shell("mcopy -i " + image + " filler.b ::123/B.DAT"), 0);
    // B.DAT stays behind the gap left by A.TMP. With small clusters the 5000-byte configuration
    // fills the 1500-byte gap and continues after B.DAT, which gives a chain that is not one run.
    ASSERT_EQ(shell("mdel -i " + image + " ::123/A.TMP"), 0);
    ASSERT_EQ(shell("mcopy -i " + image + " config.in ::123/123.CNF"), 0);
    ASSERT_EQ(shell("mcopy -i " + image + " filler.b ::DOS/LONG_NAMED_FILE.TXT"), 0);
}

// Owns the descriptor and closes it on every way out of a test, including a failed ASSERT. It must
// not be copied, as both copies would close the same descriptor. Declaring it before the
// FileImageBytes that uses it keeps it open until that one is gone.
struct OpenImage {
    int fd = -1;
    ~OpenImage() {
        if (fd >= 0) ::close(fd);
    }
};

std::uint64_t sizeOf(int fd) {
    struct stat status {};
    ::fstat(fd, &status);
    return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace

TEST(DiskImageTools, ReadsAndWritesInPlaceWhatTheToolsMadeAndTheToolsAgree) {
    SKIP_WITHOUT_FAT_TOOLS();
    for (const FatLayout& layout : FatLayouts) {
        // A new folder for each layout, since the same file names are used every time round.
        TempDir folder;
        const Bytes config = withDefaultColors(arbitraryBytes(5000, 29));
        ASSERT_TRUE(makeFatImage(layout)) << layout.name;
        fillImage(layout, config);
        ASSERT_TRUE(fsckClean(layout)) << layout.name << ": the tools' own image is not clean";
        // Taken after the tools have finished and before the reader writes, so the comparison at
        // the end counts the reader's changes alone.
        ASSERT_EQ(shell("cp disk.img before.img"), 0);

        OpenImage open{::open("disk.img", O_RDWR)};
        ASSERT_GE(open.fd, 0);
        FileImageBytes image(systemFileSystem(), open.fd, sizeOf(open.fd));
        VolumePlace place;
        ASSERT_TRUE(locateVolume(image, 0, place).ok()) << layout.name;
        EXPECT_EQ(place.partition, layout.partitioned ? 1 : 0) << layout.name;
        FatVolume volume;
        ASSERT_TRUE(FatVolume::open(image, place, volume).ok()) << layout.name;
        // Relies on the order of the FatType values: FAT12 as 0, FAT16 as 1 and FAT32 as 2.
        EXPECT_EQ(static_cast<int>(volume.geometry().type), layout.fatBits == 12 ? 0 : layout.fatBits == 16 ? 1 : 2)
            << layout.name;

        std::vector<std::string> paths;
        ASSERT_TRUE(findInRootAndItsFolders(volume, "123.cnf", paths).ok());
        EXPECT_EQ(paths, std::vector<std::string>{"123/123.CNF"}) << layout.name;

        FatFile file;
        ASSERT_TRUE(openFatFile(volume, "\\123\\123.cnf", file).ok()) << layout.name;
        Bytes contents(file.entry.size);
        ASSERT_TRUE(readFatFile(volume, file, 0, contents).ok());
        EXPECT_EQ(contents, config) << layout.name;

        // Every colour byte changed, one write each, as a save of all 22 areas.
        Bytes expected = config;
        for (const ScreenArea& area : AreaTable) {
            // Exclusive or with 0x11 flips two bits, so the new value differs from the old one
            // whatever it was, and each area adds one to the count of differing bytes.
            const std::uint8_t changed = static_cast<std::uint8_t>(expected[area.attributeOffset] ^ 0x11);
            expected[area.attributeOffset] = changed;
            ASSERT_TRUE(writeFatFile(volume, file, area.attributeOffset, std::vector<std::uint8_t>{changed}).ok());
        }
        // And bytes across a cluster's end, far into the file.
        const std::uint64_t boundary = volume.geometry().clusterBytes() * (file.clusters.size() - 1) - 2;
        const Bytes across = {0xC1, 0xC2, 0xC3, 0xC4};
        std::copy(across.begin(), across.end(), expected.begin() + static_cast<std::ptrdiff_t>(boundary));
        ASSERT_TRUE(writeFatFile(volume, file, boundary, across).ok());
        EXPECT_TRUE(checkUnchanged(volume, file).ok());

        // Mtools reads the image file while the descriptor is still open, so the writes have to
        // have reached the file by now.
        ASSERT_EQ(shell("mcopy -n -i " + mtoolsImage(layout) + " ::123/123.CNF config.out"), 0);
        EXPECT_EQ(readFile("config.out"), expected) << layout.name;
        // 22 areas and the 4 boundary bytes make 26. The count holds as long as the four new
        // values differ from the old bytes there and miss the colour bytes, so another seed or
        // size for the configuration could alter it.
        EXPECT_EQ(differingBytes("before.img", "disk.img"), static_cast<int>(AreaCount) + 4) << layout.name;
        EXPECT_TRUE(fsckClean(layout)) << layout.name << ": not clean after the writes";
    }
}

TEST(DiskImageTools, ChosenPartitionsAndLogicalOnesAreFound) {
    SKIP_WITHOUT_FAT_TOOLS();
    TempDir folder;
    // A Linux partition first, then a FAT16 primary, then two logical FAT12.
    ASSERT_EQ(shell("truncate -s 40M disk.img"), 0);
    // Starts and sizes are in sectors of 512 bytes. The extended partition at 26624 has no size
    // and takes the rest of the disk, and the gaps before 28672 and 38912 leave room for the
    // logical links.
    ASSERT_EQ(shell("printf 'label: dos\\nstart=2048, size=4096, type=83\\nstart=8192, size=16384, type=6\\n"
                    "start=26624, type=5\\nstart=28672, size=8192, type=1\\nstart=38912, size=8192, type=1\\n' | "
                    "sfdisk -q disk.img"),
              0);
    struct Part {
        int number;
        int startSector;
        // mkfs.fat takes its size in units of 1024 bytes, half the number of sectors: 16384
        // sectors are 8192 here.
        int kibibytes;
        int fatBits;
    };
    const Part parts[] = {{2, 8192, 8192, 16}, {5, 28672, 4096, 12}, {6, 38912, 4096, 12}};
    for (const Part& part : parts) {
        // FAT16 in 8 MiB needs clusters of one sector.
        const std::string clusters = part.fatBits == 16 ? " -s 1" : "";
        ASSERT_EQ(shell("mkfs.fat" + clusters + " -F " + std::to_string(part.fatBits) + " --offset " + std::to_string(part.startSector) +
                        " disk.img " + std::to_string(part.kibibytes)),
                  0);
        // Mtools takes a byte offset after @@, so sector 8192 becomes 4194304.
        const std::string image = "disk.img@@" + std::to_string(part.startSector * 512);
        // Seeding with the partition number gives each volume different contents under the same
        // name, so opening the wrong partition shows in the comparison below.
        writeFile("config.in", arbitraryBytes(600, static_cast<std::uint32_t>(part.number)));
        ASSERT_EQ(shell("mcopy -i " + image + " config.in ::123.CNF"), 0);
    }
    OpenImage open{::open("disk.img", O_RDONLY)};
    ASSERT_GE(open.fd, 0);
    FileImageBytes image(systemFileSystem(), open.fd, sizeOf(open.fd));
    for (const int wanted : {0, 2, 5, 6}) {
        VolumePlace place;
        ASSERT_TRUE(locateVolume(image, wanted, place).ok()) << wanted;
        // Partition 1 has the Linux type, so the automatic choice has to pass over it to 2.
        const int number = wanted == 0 ? 2 : wanted;
        EXPECT_EQ(place.partition, number);
        FatVolume volume;
        ASSERT_TRUE(FatVolume::open(image, place, volume).ok()) << wanted;
        FatFile file;
        ASSERT_TRUE(openFatFile(volume, "123.CNF", file).ok()) << wanted;
        Bytes contents(file.entry.size);
        ASSERT_TRUE(readFatFile(volume, file, 0, contents).ok());
        EXPECT_EQ(contents, arbitraryBytes(600, static_cast<std::uint32_t>(number))) << wanted;
    }
    VolumePlace place;
    EXPECT_EQ(locateVolume(image, 1, place).fault, ImageFault::partitionNotFat);
    EXPECT_EQ(locateVolume(image, 7, place).fault, ImageFault::noSuchPartition);
}

TEST(DiskImageTools, WhatTheToolsCallDamagedOrForeignIsRefused) {
    SKIP_WITHOUT_FAT_TOOLS();
    struct Case {
        const char* what;
        const char* damage;  // a shell command on the FAT12 floppy disk.img
        ImageFault fault;
        // Whether fsck.fat must find fault as well. The GPT disk is a foreign layout and not a
        // damaged FAT volume, so it is not asked there.
        bool fsckObjects;
    };
    // The floppy's first FAT is at 512; 123.CNF's chain starts at cluster 3
    // (cluster 2 holds the folder), whose FAT12 entry is the top half of
    // byte 516 and byte 517: set to 3, it leads back to itself.
    const Case cases[] = {
        {"a chain looping back", "printf '\\077\\000' | dd of=disk.img bs=1 seek=516 conv=notrunc status=none",
         ImageFault::chainLoop, true},
        {"cut short", "truncate -s 700000 disk.img", ImageFault::volumeCutShort, true},
        {"a GPT disk", "printf 'label: gpt\\nstart=2048, type=L\\n' | sfdisk -q disk.img", ImageFault::gptDisk, false},
    };
    for (const Case& c : cases) {
        TempDir folder;
        ASSERT_EQ(shell("mkfs.fat -C -F 12 disk.img 1440"), 0);
        writeFile("config.in", arbitraryBytes(2000, 3));
        ASSERT_EQ(shell("mmd -i disk.img ::123 && mcopy -i disk.img config.in ::123/123.CNF"), 0);
        if (c.fault == ImageFault::gptDisk) {
            // A floppy has 2880 sectors. The larger file leaves room for a partition from sector
            // 2048 and the second copy of the GPT at the end.
            ASSERT_EQ(shell("truncate -s 8M disk.img"), 0);
        }
        ASSERT_EQ(shell(c.damage), 0) << c.what;
        if (c.fsckObjects) {
            // With -n fsck.fat changes nothing, so the reader gets the image with its damage
            // intact.
            EXPECT_NE(shell("fsck.fat -n disk.img"), 0) << c.what << ": fsck.fat found nothing wrong";
        }
        OpenImage open{::open("disk.img", O_RDONLY)};
        ASSERT_GE(open.fd, 0);
        FileImageBytes image(systemFileSystem(), open.fd, sizeOf(open.fd));
        VolumePlace place;
        FatVolume volume;
        FatFile file;
        // Later steps are skipped after a fault, so the one compared is the first that was met.
        ImageProblem problem = locateVolume(image, 0, place);
        if (problem.ok()) problem = FatVolume::open(image, place, volume);
        if (problem.ok()) problem = openFatFile(volume, "123/123.CNF", file);
        EXPECT_EQ(problem.fault, c.fault) << c.what;
    }
}
