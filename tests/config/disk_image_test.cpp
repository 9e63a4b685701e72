/*
 * Runs the FAT image reader against disk images built in memory, so that where each cluster and
 * directory entry lies is known to the byte. A test builds an image, may overwrite chosen bytes,
 * and then goes through the reader in its required order: locate the volume, open it, open a file
 * by path, and after that read, write or check it. The first step that fails yields the ImageFault
 * the test compares. Offsets into images are written as plain numbers from the published FAT,
 * partition table and VHD layouts, so a change in what the builder lays out can shift what a test
 * damages.
 */
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/disk_image/disk_layout.h"
#include "config/disk_image/fat_directory.h"
#include "config/disk_image/fat_file.h"
#include "config/disk_image/fat_volume.h"
#include "config/disk_image/image_bytes.h"
#include "support/fat_image_builder.h"
#include "support/image_reader_run.h"

namespace {

constexpr FatType AllTypes[] = {FatType::fat12, FatType::fat16, FatType::fat32};

const char* nameOf(FatType type) {
    return type == FatType::fat12 ? "FAT12" : type == FatType::fat16 ? "FAT16" : "FAT32";
}

// Byte i is i * 7 + seed modulo 256, so seed 3 gives 3, 10, 17 and so on. Two different seeds
// differ at every position, which makes contents read from the wrong file show up at once.
ImageData patterned(std::size_t count, std::uint8_t seed) {
    ImageData bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return bytes;
}

// A file system with 123.CNF of three clusters in the folder 123, a long
// name before it, and another file in the root.
struct SampleImage {
    // The default member values are set before this body runs, so config is already filled when it
    // is added. The entry offset must be taken straight after 123.CNF is added, because the
    // builder reports the latest entry.
    explicit SampleImage(FatType type) : builder(type) {
        builder.addFile(0, "AUTOEXEC.BAT", patterned(40, 1));
        folder = builder.addFolder(0, "123");
        builder.addLongNameEntry(folder, "123.c");
        first = builder.addFile(folder, "123.CNF", config);
        entryOffset = builder.lastEntryOffset();
    }
    FatImageBuilder builder;
    // With clusters of 512 bytes, 1300 bytes fill two clusters and 276 bytes of a third. The write
    // and chain tests depend on that count of three.
    ImageData config = patterned(1300, 3);
    std::uint32_t folder = 0;
    // The tests treat the file as lying in clusters first, first + 1 and first + 2, so nothing may
    // be added to the builder that would break up that run.
    std::uint32_t first = 0;
    // Position in the whole image of the 32-byte directory entry of 123.CNF. Tests add field
    // offsets to it: 22 for the write time, 26 for the low word of the first cluster, 28 for the
    // size.
    std::uint64_t entryOffset = 0;
};

struct Opened {
    MemoryImageBytes image;
    FatVolume volume;
    ImageProblem problem;
};

// Partition 0 leaves the choice to the reader. The volume goes on working on the caller's image,
// as the write test shows by comparing image.bytes() afterwards, so the image has to outlive the
// volume.
ImageProblem openVolume(MemoryImageBytes& image, FatVolume& volume, int partition = 0) {
    VolumePlace place;
    if (const ImageProblem problem = locateVolume(image, partition, place); !problem.ok()) return problem;
    return FatVolume::open(image, place, volume);
}

// The fault met in opening `path` on `bytes`: locating, the boot sector,
// the path and its chain.
ImageFault faultOpening(const ImageData& bytes, const std::string& path = "123/123.CNF", int partition = 0) {
    MemoryImageBytes image(bytes);
    FatVolume volume;
    // A fault here ends the attempt, so a test that expects a path or chain fault also proves that
    // the volume itself was accepted. A full success comes back as ImageFault::none.
    if (const ImageProblem problem = openVolume(image, volume, partition); !problem.ok()) return problem.fault;
    FatFile file;
    return openFatFile(volume, path, file).fault;
}

// Each step runs only if the one before succeeded, and fault receives the outcome of the last one
// run. If the file can't be opened the result is empty, so callers compare both the contents and
// the fault.
ImageData readWhole(const ImageData& bytes, const std::string& path, ImageFault& fault) {
    MemoryImageBytes image(bytes);
    FatVolume volume;
    FatFile file;
    ImageProblem problem = openVolume(image, volume);
    if (problem.ok()) problem = openFatFile(volume, path, file);
    // The length comes from the directory entry, not from the chain: 1300 bytes for the sample,
    // not the 1536 that its three clusters could hold.
    ImageData contents(problem.ok() ? file.entry.size : 0);
    if (problem.ok()) problem = readFatFile(volume, file, 0, contents);
    fault = problem.fault;
    return contents;
}

}  // namespace

TEST(DiskImage, ReadsAFileByAnySpellingOfItsPathOnEachFatType) {
    // These cover both separators, a leading or doubled separator, mixed case, and the dot names.
    // The one with .. climbs from 123 back to the root, which is allowed because it does not go
    // above it.
    const char* paths[] = {"123/123.CNF", "/123/123.cnf", "\\123\\123.CNF", "123\\123.Cnf", "./123/./123.CNF",
                           "123/../123/123.CNF", "//123//123.CNF"};
    for (const FatType type : AllTypes) {
        const SampleImage sample(type);
        for (const char* path : paths) {
            ImageFault fault = ImageFault::none;
            EXPECT_EQ(readWhole(sample.builder.bytes(), path, fault), sample.config) << nameOf(type) << " " << path;
            EXPECT_EQ(fault, ImageFault::none) << nameOf(type) << " " << path;
        }
        // A file directly in the root takes another route than one in a folder: FAT12 and FAT16
        // keep the root in a fixed area, while FAT32 keeps it in a cluster chain.
        ImageFault fault = ImageFault::none;
        EXPECT_EQ(readWhole(sample.builder.bytes(), "autoexec.bat", fault), patterned(40, 1)) << nameOf(type);
    }
}

TEST(DiskImage, PathsThatLeadNowhereAreToldApart) {
    struct Case {
        const char* path;
        ImageFault fault;
    };
    // A missing name gives notFound at whatever level it is missing. A file used as a folder gives
    // notAFolder, and a folder used as a file gives notAFile. Climbing above the root or naming
    // nothing is badPath, yet 123/.. does name a folder, the root, and so is notAFile. 123.CN
    // checks that a shortened name does not match.
    const Case cases[] = {
        {"123/NOTHERE.CNF", ImageFault::notFound}, {"124/123.CNF", ImageFault::notFound},
        {"123", ImageFault::notAFile},             {"123/", ImageFault::notAFile},
        {"AUTOEXEC.BAT/123.CNF", ImageFault::notAFolder}, {"../123.CNF", ImageFault::badPath},
        {"", ImageFault::badPath},                 {"/", ImageFault::badPath},
        {"123/123.CN", ImageFault::notFound},      {"123/..", ImageFault::notAFile},
    };
    const SampleImage sample(FatType::fat16);
    for (const Case& c : cases) EXPECT_EQ(faultOpening(sample.builder.bytes(), c.path), c.fault) << c.path;
}

TEST(DiskImage, WritesOnlyTheBytesGivenInTheFilesOwnClusters) {
    for (const FatType type : AllTypes) {
        const SampleImage sample(type);
        MemoryImageBytes image(sample.builder.bytes());
        FatVolume volume;
        ASSERT_TRUE(openVolume(image, volume).ok());
        FatFile file;
        ASSERT_TRUE(openFatFile(volume, "123/123.CNF", file).ok());
        ASSERT_EQ(file.clusters.size(), 3u);
        // A run across the boundary of the first two clusters, one in the last.
        const ImageData run = {0xA1, 0xA2, 0xA3, 0xA4};
        // Offsets 510 to 513 put two bytes at the end of the first cluster and two at the start of
        // the second, so the writer has to split the run.
        ASSERT_TRUE(writeFatFile(volume, file, 510, run).ok());
        // 1299 is the last valid offset of a 1300-byte file, so this write ends exactly at the end
        // of the file.
        ASSERT_TRUE(writeFatFile(volume, file, 1299, std::vector<std::uint8_t>{0xB1}).ok());

        // The whole image is compared, not just the file. A changed FAT, directory entry, write
        // time or byte in the unused tail of the last cluster would fail the test.
        ImageData expected = sample.builder.bytes();
        const std::uint64_t firstCluster = sample.builder.clusterOffset(sample.first);
        const std::uint64_t secondCluster = sample.builder.clusterOffset(sample.first + 1);
        const std::uint64_t thirdCluster = sample.builder.clusterOffset(sample.first + 2);
        expected[firstCluster + 510] = 0xA1;
        expected[firstCluster + 511] = 0xA2;
        expected[secondCluster + 0] = 0xA3;
        expected[secondCluster + 1] = 0xA4;
        // The first two clusters account for 1024 bytes, so file offset 1299 is byte 275 of the
        // third.
        expected[thirdCluster + 1299 - 1024] = 0xB1;
        EXPECT_EQ(image.bytes(), expected) << nameOf(type);
        // The program's own writes leave the entry and the chain as they were loaded, so a second
        // save through the same FatFile is not taken for a change by someone else.
        EXPECT_TRUE(checkUnchanged(volume, file).ok()) << nameOf(type);

        // Past the end of the file nothing is written, not even the part within it.
        EXPECT_EQ(writeFatFile(volume, file, 1299, run).fault, ImageFault::pastEndOfFile);
        EXPECT_EQ(image.bytes(), expected) << nameOf(type);
    }
}

TEST(DiskImage, ASaveNoticesADirectoryEntryOrChainChangedSinceTheLoad) {
    struct Change {
        const char* what;
        // A change may edit the copied bytes directly or go through the sample's builder. The loop
        // below accepts either, but a single change should not mix them.
        void (*apply)(SampleImage&, ImageData&);
    };
    const Change changes[] = {
        {"size", [](SampleImage& s, ImageData& b) { b[s.entryOffset + 28] = 0x10; }},
        {"write time", [](SampleImage& s, ImageData& b) { b[s.entryOffset + 22] ^= 1; }},
        {"first cluster", [](SampleImage& s, ImageData& b) { b[s.entryOffset + 26] += 1; }},
        {"entry deleted", [](SampleImage& s, ImageData& b) { b[s.entryOffset] = 0xE5; }},
        {"chain moved", [](SampleImage& s, ImageData&) {
             // The chain becomes first, first + 5, first + 2. The directory entry, the number of
             // clusters and both ends stay the same, so the difference can be found only by
             // comparing the chain link by link.
             s.builder.setFatEntry(s.first, s.first + 5);
             s.builder.setFatEntry(s.first + 5, s.first + 2);
         }},
    };
    for (const Change& change : changes) {
        SampleImage sample(FatType::fat12);
        MemoryImageBytes image(sample.builder.bytes());
        FatVolume volume;
        ASSERT_TRUE(openVolume(image, volume).ok());
        FatFile file;
        ASSERT_TRUE(openFatFile(volume, "123/123.CNF", file).ok());
        ImageData changed = sample.builder.bytes();
        change.apply(sample, changed);
        // The copy was made before the change was applied, so an edit made through the builder is
        // not in it. An unchanged copy is therefore replaced with the builder's current bytes.
        if (changed == image.bytes()) changed = sample.builder.bytes();
        ASSERT_NE(changed, image.bytes()) << change.what;
        // The new bytes go in underneath the volume that is already open, as when another program
        // writes to the disk. The check has to look at the image again to see them.
        ASSERT_TRUE(image.write(0, changed));
        EXPECT_EQ(checkUnchanged(volume, file).fault, ImageFault::changedSinceLoad) << change.what;
    }
}

TEST(DiskImage, BrokenChainsAndFoldersAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* what;
        ImageFault fault;
        void (*damage)(SampleImage&);
    };
    // Each case makes one thing wrong in an otherwise good image and must give the same fault on
    // all three types. The 28-bit constants suit the narrower FATs too: the low 12 bits of
    // 0x0FFFFFF7 are 0xFF7 and the low 16 are 0xFFF7, the bad-cluster marks there.
    const Case cases[] = {
        {"a loop", ImageFault::chainLoop, [](SampleImage& s) { s.builder.setFatEntry(s.first + 1, s.first); }},
        {"a link off the disk", ImageFault::clusterOutOfRange,
         [](SampleImage& s) { s.builder.setFatEntry(s.first + 1, 0x0FFFFFF0); }},
        {"a link to cluster 1", ImageFault::clusterOutOfRange, [](SampleImage& s) { s.builder.setFatEntry(s.first, 1); }},
        {"a free cluster", ImageFault::freeClusterInChain, [](SampleImage& s) { s.builder.setFatEntry(s.first + 1, 0); }},
        {"a bad cluster", ImageFault::badClusterInChain,
         [](SampleImage& s) { s.builder.setFatEntry(s.first, 0x0FFFFFF7); }},
        {"a size beyond the chain", ImageFault::chainShorterThanSize,
         [](SampleImage& s) { s.builder.setFatEntry(s.first + 1, 0x0FFFFFFF); }},
        {"a first cluster off the disk", ImageFault::clusterOutOfRange,
         [](SampleImage& s) { s.builder.bytes()[s.entryOffset + 27] = 0xFF; }},
        {"a size with no cluster", ImageFault::chainShorterThanSize, [](SampleImage& s) {
             // First cluster 0 is how FAT marks a file without data, which contradicts the size of
             // 1300 still in the entry.
             s.builder.bytes()[s.entryOffset + 26] = 0;
             s.builder.bytes()[s.entryOffset + 27] = 0;
         }},
        {"a folder's chain looping", ImageFault::chainLoop,
         [](SampleImage& s) { s.builder.setFatEntry(s.folder, s.folder); }},
        {"a file through its own folder", ImageFault::crossLinked, [](SampleImage& s) {
             // The file now starts in the cluster that holds its own folder. The size is cut to
             // fit that one cluster, so the length agrees with the chain and the cross link is
             // what remains to be found.
             s.builder.bytes()[s.entryOffset + 26] = static_cast<std::uint8_t>(s.folder);
             s.builder.bytes()[s.entryOffset + 29] = 0x02;  // one cluster: 512 bytes
             s.builder.bytes()[s.entryOffset + 28] = 0x00;
         }},
    };
    for (const FatType type : AllTypes) {
        for (const Case& c : cases) {
            SampleImage sample(type);
            c.damage(sample);
            EXPECT_EQ(faultOpening(sample.builder.bytes()), c.fault) << nameOf(type) << ": " << c.what;
        }
    }
}

TEST(DiskImage, AFolderThatHoldsItselfOrTheRootIsALoop) {
    for (const FatType type : AllTypes) {
        FatImageBuilder builder(type);
        const std::uint32_t folder = builder.addFolder(0, "A");
        const std::uint32_t inner = builder.addFolder(folder, "B");
        builder.addFile(inner, "123.CNF", patterned(500, 2));
        builder.addFolder(0, "LOOP");
        // LOOP's entry in the root leads back to the root; A/B/UP back to A.
        const std::uint64_t loopEntry = builder.lastEntryOffset();
        // A first cluster of 0 stands for the root on FAT12 and FAT16, which have no root cluster.
        // On FAT32 the root is an ordinary chain, here starting at cluster 2.
        const std::uint32_t root = type == FatType::fat32 ? 2 : 0;
        builder.bytes()[loopEntry + 26] = static_cast<std::uint8_t>(root);
        builder.bytes()[loopEntry + 27] = 0;
        const std::uint32_t up = builder.addFolder(inner, "UP");
        const std::uint64_t upEntry = builder.lastEntryOffset();
        // UP was given a cluster of its own when it was added. Redirecting its entry to A makes a
        // ring of folders although each cluster chain by itself is sound.
        builder.bytes()[upEntry + 26] = static_cast<std::uint8_t>(folder);
        (void)up;
        // Loops elsewhere on the disk do not spoil a path that stays clear of them. The next two
        // paths come back to a folder they have already passed through, A and the root.
        EXPECT_EQ(faultOpening(builder.bytes(), "A/B/123.CNF"), ImageFault::none) << nameOf(type);
        EXPECT_EQ(faultOpening(builder.bytes(), "A/B/UP/B/123.CNF"), ImageFault::directoryLoop) << nameOf(type);
        EXPECT_EQ(faultOpening(builder.bytes(), "LOOP/A/B/123.CNF"), ImageFault::directoryLoop) << nameOf(type);
        MemoryImageBytes image(builder.bytes());
        FatVolume volume;
        ASSERT_TRUE(openVolume(image, volume).ok());
        std::vector<std::string> paths;
        // The search enters the folders of the root, so it meets LOOP and reports it. UP lies
        // deeper than the search goes.
        EXPECT_EQ(findInRootAndItsFolders(volume, "123.CNF", paths).fault, ImageFault::directoryLoop) << nameOf(type);
    }
}

TEST(DiskImage, FindsTheConfigurationInTheRootAndTheRootsFoldersOnly) {
    FatImageBuilder builder(FatType::fat16);
    builder.addFile(0, "123.CNF", patterned(430, 1));
    const std::uint32_t dos = builder.addFolder(0, "DOS");
    builder.addFile(dos, "README.TXT", patterned(10, 1));
    const std::uint32_t lotus = builder.addFolder(0, "LOTUS");
    builder.addLongNameEntry(lotus, "123.c");
    builder.addFile(lotus, "123.cnf", patterned(430, 2));
    const std::uint32_t deep = builder.addFolder(lotus, "OLD");
    // Two levels below the root, so it must be missing from the result.
    builder.addFile(deep, "123.CNF", patterned(430, 3));
    builder.addFolder(0, "123.CNF");  // a folder of that name is no configuration
    MemoryImageBytes image(builder.bytes());
    FatVolume volume;
    ASSERT_TRUE(openVolume(image, volume).ok());
    std::vector<std::string> paths;
    ASSERT_TRUE(findInRootAndItsFolders(volume, "123.cnf", paths).ok());
    // Each as its entry spells it.
    EXPECT_EQ(paths, (std::vector<std::string>{"123.CNF", "LOTUS/123.cnf"}));
}

TEST(DiskImage, BootSectorValuesThatMakeNoSenseAreRefused) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
        ImageFault fault;
    };
    // Offsets count from the start of the image, which is the boot sector because the sample has
    // no partition table. Multi-byte fields are little-endian: a 3 at offset 12 turns the sector
    // size 0x0200 into 0x0300, which is 768, and 0x40 at offset 20 claims at least 16384 sectors.
    const Case cases[] = {
        {"no signature", 511, 0x00, ImageFault::noBootSignature},
        {"sector size 768", 12, 0x03, ImageFault::badSectorSize},
        {"3 sectors a cluster", 13, 3, ImageFault::badClusterSize},
        {"no reserved sector", 14, 0, ImageFault::noReservedSectors},
        {"no FAT", 16, 0, ImageFault::badFatCount},
        {"nine FATs", 16, 9, ImageFault::badFatCount},
        {"media byte 0x12", 21, 0x12, ImageFault::badMediaByte},
        {"more sectors than the image", 20, 0x40, ImageFault::volumeCutShort},
        {"too few sectors for the FATs", 19, 4, ImageFault::badSectorCount},
    };
    for (const Case& c : cases) {
        SampleImage sample(FatType::fat12);
        sample.builder.bytes()[c.offset] = c.value;
        // The sector count spans bytes 19 and 20. Without clearing the high byte the total would
        // not be 4.
        if (c.offset == 19) sample.builder.bytes()[20] = 0;
        EXPECT_EQ(faultOpening(sample.builder.bytes()), c.fault) << c.what;
    }
    struct Fat32Case {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
        ImageFault fault;
    };
    // Clusters are numbered from 2, so root cluster 1 can't exist. FAT32 requires a fixed root
    // entry count of 0. In 0x83 the top bit turns mirroring off and the low four bits name FAT 3
    // as the live one.
    const Fat32Case fat32Cases[] = {
        {"root cluster 1", 44, 1, ImageFault::badRootCluster},
        {"root cluster off the disk", 45, 0x40, ImageFault::badRootCluster},
        {"a fixed root folder as well", 17, 16, ImageFault::badRootEntryCount},
        {"a FAT too small for the clusters", 36, 1, ImageFault::fatTooSmall},
        {"a live FAT that is not there", 40, 0x83, ImageFault::badFatCount},
    };
    for (const Fat32Case& c : fat32Cases) {
        SampleImage sample(FatType::fat32);
        sample.builder.bytes()[c.offset] = c.value;
        EXPECT_EQ(faultOpening(sample.builder.bytes()), c.fault) << c.what;
    }
    SampleImage cut(FatType::fat16);
    // With the last sector gone, the boot sector claims one sector more than the image holds.
    cut.builder.bytes().resize(cut.builder.bytes().size() - 512);
    EXPECT_EQ(faultOpening(cut.builder.bytes()), ImageFault::volumeCutShort);
    EXPECT_EQ(faultOpening(ImageData(300, 0)), ImageFault::tooSmall);
}

TEST(DiskImage, OtherFormatsAreNamed) {
    struct Case {
        const char* what;
        std::size_t offset;
        std::string bytes;
        ImageFault fault;
    };
    // The strings with zero bytes in them are given a length, since a plain literal would end at
    // the first zero and leave part of the signature unwritten.
    const Case cases[] = {
        {"qcow2", 0, std::string("QFI\xfb\0\0\0\3", 8), ImageFault::qcowImage},
        {"dynamic VHD", 0, "conectix", ImageFault::vhdDynamicImage},
        {"VHDX", 0, "vhdxfile", ImageFault::vhdxImage},
        {"sparse VMDK", 0, "KDMV", ImageFault::vmdkImage},
        {"VMDK descriptor", 0, "# Disk DescriptorFile", ImageFault::vmdkImage},
        {"VDI", 0x40, std::string("\x7f\x10\xda\xbe", 4), ImageFault::vdiImage},
        {"NTFS", 3, "NTFS    ", ImageFault::ntfsVolume},
        {"exFAT", 3, "EXFAT   ", ImageFault::exfatVolume},
    };
    for (const Case& c : cases) {
        SampleImage sample(FatType::fat12);
        // The rest of the FAT12 image stays in place, so the foreign signature has to win over
        // boot sector fields that still look plausible.
        std::memcpy(sample.builder.bytes().data() + c.offset, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(faultOpening(sample.builder.bytes()), c.fault) << c.what;
    }
    // Long enough not to be tooSmall, but with nothing recognisable in it. Clearing just byte 511
    // of a real boot sector gives noBootSignature instead.
    ImageData zeros(4096, 0);
    EXPECT_EQ(faultOpening(zeros), ImageFault::unknownLayout);
}

TEST(DiskImage, AFixedVhdIsReadAsTheRawDiskBeforeItsFooter) {
    for (const std::uint8_t diskType : {2, 3, 4}) {
        SampleImage sample(FatType::fat12);
        ImageData vhd = sample.builder.bytes();
        ImageData footer(512, 0);
        std::memcpy(footer.data(), "conectix", 8);
        // The disk type is a big-endian number in footer bytes 60 to 63, so its value sits in the
        // last one. 2 is a fixed disk, 3 a dynamic one and 4 a differencing one.
        footer[63] = diskType;
        // The footer follows the data, so every offset within the raw disk stays the same.
        vhd.insert(vhd.end(), footer.begin(), footer.end());
        ImageFault fault = ImageFault::none;
        const ImageData contents = readWhole(vhd, "123/123.CNF", fault);
        if (diskType == 2) {
            EXPECT_EQ(fault, ImageFault::none);
            EXPECT_EQ(contents, sample.config);
        } else {
            EXPECT_EQ(fault, ImageFault::vhdDynamicImage) << int{diskType};
        }
    }
}

TEST(DiskImage, PartitionsArePrimaryOrLogicalAndTheFirstFatOneIsTaken) {
    SampleImage first(FatType::fat12);
    SampleImage second(FatType::fat16);
    SampleImage logical(FatType::fat32);
    second.config[0] = 0x22;
    FatImageBuilder second16(FatType::fat16);
    second16.addFolder(0, "123");
    // The 2 is the cluster of the folder just added, the first one a volume has to give out.
    second16.addFile(2, "123.CNF", patterned(700, 9));
    ImageData notFat(64 * 512, 0x6D);
    // Partition 2 has type 0x06 but holds a FAT12 volume, so the type byte marks it as FAT without
    // settling the width.
    const ImageData disk = partitionedDisk({
        {2048, 0x83, notFat, false},
        {4096, 0x06, first.builder.bytes(), false},
        {8193, 0x0B, logical.builder.bytes(), true},
        {9000, 0x06, second16.bytes(), true},
    });
    struct Case {
        int partition;
        ImageFault fault;
        ImageData contents;
    };
    // Partition 0 skips the foreign partition 1 and takes 2. Logical partitions count from 5 even
    // though fewer than four primary ones hold volumes, so 3 is not a partition that can be
    // opened.
    const Case cases[] = {
        {0, ImageFault::none, first.config},     {2, ImageFault::none, first.config},
        {5, ImageFault::none, logical.config},   {6, ImageFault::none, patterned(700, 9)},
        {1, ImageFault::partitionNotFat, {}},    {3, ImageFault::noSuchPartition, {}},
        {7, ImageFault::noSuchPartition, {}},
    };
    for (const Case& c : cases) {
        MemoryImageBytes image(disk);
        FatVolume volume;
        ImageProblem problem = openVolume(image, volume, c.partition);
        FatFile file;
        if (problem.ok()) problem = openFatFile(volume, "123/123.CNF", file);
        EXPECT_EQ(problem.fault, c.fault) << "partition " << c.partition;
        if (!problem.ok()) continue;
        EXPECT_EQ(volume.place().partition, c.partition == 0 ? 2 : c.partition);
        ImageData contents(file.entry.size);
        ASSERT_TRUE(readFatFile(volume, file, 0, contents).ok());
        EXPECT_EQ(contents, c.contents) << "partition " << c.partition;
    }
    // A whole-disk file system has no partitions.
    EXPECT_EQ(faultOpening(first.builder.bytes(), "123/123.CNF", 1), ImageFault::noSuchPartition);
}

TEST(DiskImage, BrokenPartitionTablesAreRefused) {
    SampleImage sample(FatType::fat12);
    struct Case {
        const char* what;
        int partition;
        ImageFault fault;
        void (*damage)(ImageData&);
    };
    // The table starts at byte 446 with 16 bytes an entry: type at 4, start at 8, sector count at
    // 12. A 0x10 in byte 14 thus claims at least 1048576 sectors, and 0x70 in byte 10 of the
    // second entry starts the extended partition at sector 7340032 or later.
    const Case cases[] = {
        {"GPT", 0, ImageFault::gptDisk, [](ImageData& d) { d[446 + 4] = 0xEE; }},
        {"past the end", 1, ImageFault::partitionPastEnd, [](ImageData& d) { d[446 + 14] = 0x10; }},
        {"no FAT partition", 0, ImageFault::noFatPartition,
         [](ImageData& d) {
             // Clears the boot sector of both volumes while the table still lists them as FAT.
             std::fill(d.begin() + 2048 * 512, d.begin() + 2049 * 512, 0);
             std::fill(d.begin() + 4096 * 512, d.begin() + 4097 * 512, 0);
         }},
        {"a logical link to itself", 6, ImageFault::badExtendedChain, [](ImageData& d) {
             // The first link's next link points back at itself.
             const std::size_t at = 4095 * 512 + 446 + 16;
             d[at + 4] = 0x05;
             d[at + 8] = 0;
             d[at + 12] = 1;
         }},
        {"a logical link off the disk", 5, ImageFault::badExtendedChain,
         [](ImageData& d) { d[446 + 16 + 10] = 0x70; }},
        {"no signature", 0, ImageFault::unknownLayout, [](ImageData& d) { d[510] = 0; }},
    };
    for (const Case& c : cases) {
        ImageData disk = partitionedDisk({{2048, 0x01, sample.builder.bytes(), false},
                                          {4096, 0x01, sample.builder.bytes(), true}});
        // The undamaged disk has to open first, so that the fault below can be put down to the
        // damage.
        ASSERT_EQ(faultOpening(disk, "123/123.CNF", 5), ImageFault::none);
        c.damage(disk);
        EXPECT_EQ(faultOpening(disk, "123/123.CNF", c.partition), c.fault) << c.what;
    }
}

TEST(DiskImage, RandomDamageNeverLeadsTheReaderOutsideTheFile) {
    // A fixed seed makes each run damage the same bytes, so the type and round in a failure
    // message are enough to repeat it.
    std::mt19937 random(29);
    for (const FatType type : AllTypes) {
        const SampleImage sample(type);
        // Starting the volume at sector 1, right behind the partition table, brings its tables
        // into the damaged range.
        const ImageData pristine = partitionedDisk({{1, 0x0C, sample.builder.bytes(), false}});
        ASSERT_TRUE(runImageReader(pristine.data(), pristine.size()));
        for (int round = 0; round < 400; ++round) {
            ImageData bytes = pristine;
            // The tables live near the start: the partition table, the boot
            // sector, the FATs, the root folder and the first clusters.
            const std::size_t near = std::min<std::size_t>(bytes.size(), 512 + 40 * 512);
            const int changes = 1 + static_cast<int>(random() % 6);
            for (int change = 0; change < changes; ++change)
                bytes[random() % near] = static_cast<std::uint8_t>(random());
            // Rounds 0, 50, 100 and so on also cut the image at a random length, which may be 0.
            if (round % 50 == 0) bytes.resize(random() % bytes.size());
            ASSERT_TRUE(runImageReader(bytes.data(), bytes.size())) << nameOf(type) << " round " << round;
        }
    }
}
