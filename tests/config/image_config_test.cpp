/*
 * Builds FAT disk images in a temporary directory and loads, backs up and saves configurations
 * inside them. A load finds the file, by path or by search, and takes a lock on the image that
 * lasts as long as the ImageConfig; the backup and the save then work on the file it found. Saves
 * are checked by comparing the whole image with expected bytes, patched at the file's cluster
 * offset plus an area's attribute offset, so a stray write anywhere in the image fails the test.
 */
#include "config/disk_image/image_config.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/area_table.h"
#include "support/fat_image_builder.h"
#include "support/lock_holder.h"
#include "support/temp_dir.h"

namespace {

// Longer than a ConfigImage, so comparing a backup with it also covers the bytes after the part
// that holds the colours.
const Bytes Config = withDefaultColors(arbitraryBytes(1500, 29));

// DOS.IMG: a FAT16 file system with 123/123.CNF.
FatImageBuilder sampleImage(const Bytes& config = Config) {
    FatImageBuilder builder(FatType::fat16);
    // The folder is added first and so gets cluster 2, the first data cluster, and the file starts
    // at cluster 3. The offsets worked out in the tests depend on this order.
    const std::uint32_t folder = builder.addFolder(0, "123");
    builder.addFile(folder, "123.CNF", config);
    writeFile("DOS.IMG", builder.bytes());
    return builder;
}

// XOR with 0x21 flips one bit in each half of the byte, for example 0x07 to 0x26, so each listed
// area is sure to get a different byte. The colours are taken by value, and the caller's set stays
// as loaded.
AreaColors changedColors(AreaColors colors, std::initializer_list<int> areas) {
    for (const int area : areas) colors[area] = Attribute::fromByte(static_cast<std::uint8_t>(colors[area].byte() ^ 0x21));
    return colors;
}

}  // namespace

TEST(ImageConfig, LoadsBacksUpBesideTheImageAndSavesOnlyTheChangedBytes) {
    TempDir folder;
    const FatImageBuilder builder = sampleImage();
    // With an empty path the load searches the image; path() then tells which file it found.
    ImageConfig config(systemFileSystem(), "DOS.IMG", 0, "");
    AreaColors colors{};
    ASSERT_TRUE(config.load(colors, true).ok());
    EXPECT_EQ(config.path(), "123/123.CNF");
    EXPECT_EQ(colors, imageColors([] {
                  ConfigImage head{};
                  std::copy_n(Config.begin(), head.size(), head.begin());
                  return head;
              }()));
    EXPECT_EQ(config.ensureBackup("").outcome, BackupOutcome::created);
    EXPECT_EQ(readFile("DOS_IMG.123.123_CNF.BK1"), Config);
    EXPECT_EQ(config.ensureBackup("").outcome, BackupOutcome::existed);

    const AreaColors saved = changedColors(colors, {0, 1, 21});
    ASSERT_TRUE(config.save(saved).ok());
    // Starts from the image as built, so the save may not alter the FAT or the directory entry
    // either, not even its time.
    Bytes expected = builder.bytes();
    const std::uint64_t fileStart = builder.clusterOffset(3);  // after the folder's cluster
    for (const int area : {0, 1, 21}) expected[fileStart + AreaTable[area].attributeOffset] = saved[area].byte();
    EXPECT_EQ(readFile("DOS.IMG"), expected);
    EXPECT_EQ(readFile("DOS_IMG.123.123_CNF.BK1"), Config) << "the backup keeps the colours from before";
}

TEST(ImageConfig, TheBackupIsNamedFromTheImageThePartitionTheFoldersAndTheFile) {
    struct Case {
        const char* image;
        int partition;
        const char* folder;
        // The backup's own name is made from this one by turning its last dot into an underscore
        // and adding .BK1: DOS_IMG.123.123.CNF gives DOS_IMG.123.123_CNF.BK1.
        const char* source;
    };
    // The image loses its directory but keeps its case, while folder names go to upper case; dots
    // inside either become underscores, and slashes at the ends of the folder are dropped.
    // Partitions 0 and 1 add nothing to the name, later ones add .p and their number: partition 2
    // with /old.v2/ gives DOS_IMG.p2.OLD_V2.123.CNF.
    const Case cases[] = {
        {"DOS.IMG", 0, "", "DOS_IMG.123.CNF"},
        {"vm/dos.img", 1, "123", "dos_img.123.123.CNF"},
        {"DOS.IMG", 2, "/old.v2/", "DOS_IMG.p2.OLD_V2.123.CNF"},
        {"DOS.IMG", 5, "A/b", "DOS_IMG.p5.A.B.123.CNF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageBackupSource(c.image, c.partition, c.folder, "123.CNF"), c.source) << c.image << " " << c.folder;
}

// Two configurations of one image, in its root and in a folder, each get a
// backup of their own: the second is never told that the first's backup is
// its own, which would leave it with none.
TEST(ImageConfig, EachConfigurationOfAnImageHasABackupOfItsOwn) {
    TempDir folder;
    // Differs from Config in length and content, so a backup taken from the wrong file cannot
    // compare equal.
    const Bytes other = withDefaultColors(arbitraryBytes(700, 31));
    FatImageBuilder builder(FatType::fat12);
    builder.addFile(0, "123.CNF", Config);
    builder.addFile(builder.addFolder(0, "OLD.V2"), "123.CNF", other);
    writeFile("TWO.IMG", builder.bytes());
    AreaColors colors{};
    struct Case {
        const char* path;
        const char* backup;
        const Bytes& contents;
    };
    const Case cases[] = {
        {"123.CNF", "TWO_IMG.123_CNF.BK1", Config},
        {"\\old.v2\\123.cnf", "TWO_IMG.OLD_V2.123_CNF.BK1", other},
    };
    for (const Case& c : cases) {
        // Made anew in each round: the lock of the one before is gone by then, or this load would
        // find the image busy.
        ImageConfig config(systemFileSystem(), "TWO.IMG", 0, c.path);
        ASSERT_TRUE(config.load(colors, true).ok()) << c.path;
        EXPECT_EQ(config.ensureBackup("").outcome, BackupOutcome::created) << c.path;
        EXPECT_EQ(readFile(c.backup), c.contents) << c.path;
    }
}

TEST(ImageConfig, ASaveMergesIntoTheFileAsItIsAndRefusesOneWhoseEntryChanged) {
    TempDir folder;
    const FatImageBuilder builder = sampleImage();
    ImageConfig config(systemFileSystem(), "DOS.IMG", 0, "\\123\\123.cnf");
    AreaColors colors{};
    ASSERT_TRUE(config.load(colors, true).ok());
    // Another colour changed in the image meanwhile is kept.
    const std::uint64_t fileStart = builder.clusterOffset(3);
    Bytes now = readFile("DOS.IMG");
    now[fileStart + AreaTable[5].attributeOffset] ^= 0x44;
    writeFile("DOS.IMG", now);
    // These colours still hold area 5 as it was loaded. The save must write only what differs from
    // the load, area 2, or it would put the old area 5 back.
    const AreaColors saved = changedColors(colors, {2});
    ASSERT_TRUE(config.save(saved).ok());
    Bytes expected = now;
    expected[fileStart + AreaTable[2].attributeOffset] = saved[2].byte();
    EXPECT_EQ(readFile("DOS.IMG"), expected);

    // The entry's time changed: the file was written by someone else.
    Bytes touched = readFile("DOS.IMG");
    // Directory entries are 32 bytes long, so the third starts at 64; byte 22 of an entry is the
    // low byte of its write time, here byte 86 of the folder's cluster.
    const std::uint64_t entry = builder.clusterOffset(2) + 2 * 32;  // after "." and ".."
    touched[entry + 22] ^= 0x01;
    writeFile("DOS.IMG", touched);
    // The refusal has to come before the first write, as the image is then compared with the
    // touched bytes.
    EXPECT_EQ(config.save(changedColors(colors, {3})).step, ImageStep::changed);
    EXPECT_EQ(readFile("DOS.IMG"), touched);
}

TEST(ImageConfig, AnImageAnotherProgramHoldsIsRefusedAndOneRunLocksOutTheNext) {
    struct Lock {
        const char* what;
        short type;
        off_t start;
        // As in fcntl, a length of 0 reaches to the end of the file.
        off_t length;
    };
    // The first as an emulator takes it: shared locks on single bytes.
    const Lock locks[] = {{"a shared byte", F_RDLCK, 101, 1}, {"the whole image", F_WRLCK, 0, 0}};
    for (const Lock& lock : locks) {
        TempDir folder;
        sampleImage();
        const LockHolder holder("DOS.IMG", lock.type, lock.start, lock.length);
        ASSERT_TRUE(holder.locked()) << lock.what;
        // A load that only reads is refused as well, even where the other program's lock is a
        // shared one.
        for (const bool forWriting : {true, false}) {
            ImageConfig config(systemFileSystem(), "DOS.IMG", 0, "");
            AreaColors colors{};
            EXPECT_EQ(config.load(colors, forWriting).step, ImageStep::busy) << lock.what;
        }
    }
    TempDir folder;
    sampleImage();
    ImageConfig first(systemFileSystem(), "DOS.IMG", 0, "");
    AreaColors colors{};
    ASSERT_TRUE(first.load(colors, true).ok());
    // Both objects live in one process, where ordinary fcntl record locks would not conflict; the
    // second must be refused all the same, though it only wants to read.
    ImageConfig second(systemFileSystem(), "DOS.IMG", 0, "");
    EXPECT_EQ(second.load(colors, false).step, ImageStep::busy);
}

TEST(ImageConfig, TheSearchFindsOneOrAsksWhichAndShortFilesAreRefused) {
    TempDir folder;
    FatImageBuilder builder(FatType::fat12);
    builder.addFile(0, "123.CNF", Config);
    const std::uint32_t folderCluster = builder.addFolder(0, "OLD");
    builder.addFile(folderCluster, "123.CNF", Config);
    builder.addFile(folderCluster, "SHORT.CNF", arbitraryBytes(428, 1));
    writeFile("TWO.IMG", builder.bytes());
    AreaColors colors{};
    {
        ImageConfig two(systemFileSystem(), "TWO.IMG", 0, "");
        EXPECT_EQ(two.load(colors, false).step, ImageStep::ambiguous);
        // SHORT.CNF lies in OLD too but is no candidate; it is reached only by naming its path, as
        // below.
        EXPECT_EQ(two.candidates(), (std::vector<std::string>{"123.CNF", "OLD/123.CNF"}));
    }  // its lock goes with it

    ImageConfig shortFile(systemFileSystem(), "TWO.IMG", 0, "old/short.cnf");
    EXPECT_EQ(shortFile.load(colors, false).step, ImageStep::tooShort);

    writeFile("EMPTY.IMG", FatImageBuilder(FatType::fat32).bytes());
    ImageConfig none(systemFileSystem(), "EMPTY.IMG", 0, "");
    const ImageOutcome outcome = none.load(colors, false);
    // A sound but empty file system also ends as badImage; only the fault tells it from a damaged
    // one.
    EXPECT_EQ(outcome.step, ImageStep::badImage);
    EXPECT_EQ(outcome.problem.fault, ImageFault::notFound);
}
