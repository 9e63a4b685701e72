/*
 * Tests loading the colour bytes of a configuration file and saving edits back in place, against
 * real files in a temporary folder that is also the working directory. A load keeps an image of
 * the file and splits its attribute bytes into colours; a save writes only the colours that differ
 * from those loaded, after checking that the name still leads to the same file. Errors and
 * interference by another program come from a substitute file system, which is normally told to
 * fail only after the load has succeeded. A temporary folder must therefore exist before anything
 * is written, and a load must succeed before a save is tried.
 */
#include "config/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "config/folder_store.h"
#include "support/faulty_file_system.h"
#include "support/open_descriptors.h"
#include "support/temp_dir.h"

namespace {

const std::string Name = "123.cnf";

// Joins a store, a configuration file and a set of colours, so that a test can load, edit the
// colours directly and save. The file system can be replaced through the constructor.
struct Loaded {
    explicit Loaded(FileSystem& files = systemFileSystem()) : store(files), config(store, Name) {}
    LoadResult load() {
        const LoadResult result = config.loadColors(colors).result;
        // The start-up file is closed here, so the saves in these tests work without it. Tests
        // that ask whether a refused file stays open must call loadColors() themselves, because
        // this step would hide the answer.
        config.closeStartUpFile();
        return result;
    }
    SaveResult save() const { return config.saveColors(colors).result; }
    // Members are built in the order declared, so the store has to stand before the configuration
    // file that is constructed from it.
    FolderStore store;
    ConfigFile config;
    AreaColors colors{};
};

// Turns area numbers into file offsets through the area table, for tests that must leave out the
// bytes a save was entitled to write.
bool isEditedOffset(const std::vector<int>& areas, std::size_t offset) {
    return std::any_of(areas.begin(), areas.end(), [&](int area) { return AreaTable[area].attributeOffset == offset; });
}

}  // namespace

TEST(LoadColors, SplitsTheAttributeBytesOfTheFile) {
    TempDir folder;
    Bytes bytes = arbitraryBytes(429);
    // In 0x9F the low four bits give foreground 15, the next three give background 1 and the top
    // bit gives blinking. 0x1E below differs in having the top bit clear.
    bytes[AreaTable[3].attributeOffset] = 0x9F;
    bytes[AreaTable[0].attributeOffset] = 0x1E;
    writeFile(Name, bytes);
    Loaded loaded;
    ASSERT_EQ(loaded.load(), LoadResult::loaded);
    // The comparison runs for the length of the image, so the file's bytes must be at least that
    // many.
    EXPECT_TRUE(std::equal(loaded.config.image().begin(), loaded.config.image().end(), bytes.begin()));
    EXPECT_EQ(loaded.colors[3], (Attribute{15, 1, true}));
    EXPECT_EQ(loaded.colors[0], (Attribute{14, 1, false}));
}

TEST(LoadColors, RefusesWhatItCannotUseAndLeavesItAlone) {
    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas that capture nothing. They can still use
        // Name because it lives at namespace scope.
        void (*make)();
        LoadResult expected;
    };
    const Case cases[] = {
        {"missing", [] {}, LoadResult::cannotOpen},
        {"directory", [] { ::mkdir(Name.c_str(), 0755); }, LoadResult::cannotOpen},
        {"fifo", [] { ::mkfifo(Name.c_str(), 0644); }, LoadResult::cannotOpen},
        {"dangling link", [] { ::symlink("nowhere", Name.c_str()); }, LoadResult::cannotOpen},
        {"empty", [] { writeFile(Name, {}); }, LoadResult::tooShort},
        {"428 bytes", [] { writeFile(Name, arbitraryBytes(428)); }, LoadResult::tooShort},
    };
    for (const Case& c : cases) {
        TempDir folder;
        c.make();
        Loaded loaded;
        // Foreground 9 is a marker: if a refused load had stored colours before giving up, the
        // check on it below would most likely notice.
        loaded.colors.fill(Attribute{9, 0, false});
        EXPECT_EQ(loaded.config.loadColors(loaded.colors).result, c.expected) << c.name;
        EXPECT_FALSE(loaded.config.holdsStartUpFile()) << c.name << ": a refused file stays open";
        EXPECT_TRUE(descriptorsOf(folder.path() + "/" + Name).empty()) << c.name << ": a refused file stays open";
        EXPECT_EQ(loaded.colors[0].foreground, 9) << c.name << ": colours changed on failure";
        if (c.expected == LoadResult::tooShort) {
            // Both files that are too short share this check, and the first letter of the case
            // name tells them apart: "empty" must still have 0 bytes and the other 428.
            EXPECT_EQ(readFile(Name).size(), c.name[0] == 'e' ? 0u : 428u) << c.name;
        }
    }
}

TEST(LoadColors, AReadErrorIsNotSuccess) {
    TempDir folder;
    writeFile(Name, arbitraryBytes(429));
    // The fault is in force from the start because the load itself has to fail. The file has its
    // full 429 bytes, so its length cannot be the cause.
    FaultyFileSystem files(Fault::readError);
    Loaded loaded(files);
    EXPECT_EQ(loaded.load(), LoadResult::cannotRead);
}

TEST(LoadColors, AReadOnlyFileIsRefusedForAnUnprivilegedUser) {
    TempDir folder;
    writeFile(Name, arbitraryBytes(429), 0444);
    int status = 0;
    // Permission bits do not stop the superuser, so the load is tried under an ordinary user. The
    // outcome travels back as an exit code, 0 for the expected refusal, and the parent checks it.
    const bool ran = runUnprivileged(folder.path(), [] {
        Loaded loaded;
        std::_Exit(loaded.load() == LoadResult::cannotOpen ? 0 : 1);
    }, status);
    if (!ran) GTEST_SKIP() << "cannot drop privileges to user nobody here";
    EXPECT_EQ(status, 0);
}

TEST(SaveColors, WritesTheEditedBytesAndKeepsTheRestAndTheTail) {
    // 429 bytes is the shortest length that loads, as 428 is refused; 4000 adds a long tail after
    // the colours that has to come through untouched.
    for (const std::size_t size : {std::size_t{429}, std::size_t{4000}}) {
        TempDir folder;
        Bytes bytes = arbitraryBytes(size, 7);
        bytes[AreaTable[5].attributeOffset] = 0xFF;  // a top-bit byte goes back as it was
        bytes[AreaTable[0].attributeOffset] = 0x30;
        bytes[AreaTable[21].attributeOffset] = 0x08;
        writeFile(Name, bytes);
        Loaded loaded;
        ASSERT_EQ(loaded.load(), LoadResult::loaded);
        // Area 0 goes from 0x30 to 0x31, one step in the low half of the byte, and area 21 from
        // 0x08 to 0x18, one step in the high half. These are the bytes expected at offsets 377 and
        // 392.
        foregroundUp(loaded.colors, 0);
        backgroundUp(loaded.colors, 21);
        EXPECT_EQ(loaded.save(), SaveResult::saved);
        Bytes expected = bytes;
        expected[377] = 0x31;
        expected[392] = 0x18;
        EXPECT_EQ(readFile(Name), expected) << size;
    }
}

TEST(SaveColors, AnUneditedSaveOpensAndWritesNothing) {
    TempDir folder;
    writeFile(Name, arbitraryBytes(500));
    Loaded loaded;
    ASSERT_EQ(loaded.load(), LoadResult::loaded);
    // What counts is the difference between the colours now and those loaded, not whether an edit
    // took place.
    foregroundUp(loaded.colors, 4);
    foregroundDown(loaded.colors, 4);  // changed and changed back: no change
    ::unlink(Name.c_str());
    writeFile(Name, arbitraryBytes(500, 2), 0444);  // not even the identity is asked for
    EXPECT_EQ(loaded.save(), SaveResult::saved);
    EXPECT_EQ(readFile(Name), arbitraryBytes(500, 2));
}

TEST(SaveColors, AnotherProgramsChangesSurviveAndTheUsersColoursWin) {
    TempDir folder;
    const Bytes original = arbitraryBytes(600, 3);
    writeFile(Name, original);
    Loaded loaded;
    ASSERT_EQ(loaded.load(), LoadResult::loaded);
    loaded.colors[0] = Attribute::fromByte(0x52);   // offset 377
    loaded.colors[20] = Attribute::fromByte(0x19);  // offset 399

    // In place, as another program would change it: same file, new bytes.
    Bytes meddled = original;
    // Exclusive-or with a value other than zero changes the byte whatever it held, so each of
    // these edits is a real one.
    meddled[10] ^= 0xFF;                              // outside the colour block
    meddled[380] ^= 0xFF;                             // the byte of no area
    meddled[AreaTable[5].attributeOffset] ^= 0x11;    // a colour the user left alone
    meddled[AreaTable[0].attributeOffset] ^= 0x22;    // a colour both changed
    meddled[500] ^= 0xFF;                             // the tail
    // Opening without O_TRUNC and writing the same number of bytes keeps both the inode and the
    // length, so the save still recognises the file.
    const int fd = ::open(Name.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(fd, meddled.data(), meddled.size(), 0), static_cast<ssize_t>(meddled.size()));
    ::close(fd);

    ASSERT_EQ(loaded.save(), SaveResult::saved);
    // The expected bytes start from the other program's version. A save that wrote back the image
    // taken at load time would undo the changes at offsets 10, 380 and 500.
    Bytes expected = meddled;
    expected[377] = 0x52;
    expected[399] = 0x19;
    EXPECT_EQ(readFile(Name), expected);
}

TEST(SaveColors, WritesTheChangedBytesAloneNotWhatLiesBetween) {
    // Notes the offset and length of each write and then passes it on, so the file is still really
    // changed.
    struct RecordingFileSystem : FileSystem {
        ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
            writes.emplace_back(offset, count);
            return FileSystem::pwrite(fd, buffer, count, offset);
        }
        std::vector<std::pair<off_t, std::size_t>> writes;
    };
    TempDir folder;
    writeFile(Name, arbitraryBytes(600, 3));
    RecordingFileSystem files;
    Loaded loaded(files);
    ASSERT_EQ(loaded.load(), LoadResult::loaded);
    foregroundUp(loaded.colors, 0);   // offset 377
    foregroundUp(loaded.colors, 1);   // offset 378
    foregroundUp(loaded.colors, 20);  // offset 399
    ASSERT_EQ(loaded.save(), SaveResult::saved);
    // Offsets 377 and 378 are neighbours and go out as one write of two bytes. Offset 399 gets its
    // own, since a single write from 377 to 399 would also put back the unedited bytes between
    // them.
    EXPECT_EQ(files.writes, (std::vector<std::pair<off_t, std::size_t>>{{377, 2}, {399, 1}}));
}

TEST(SaveColors, TheNameMustStillLeadToTheFileLoaded) {
    struct Case {
        // Each case changes what the name leads to between the load and the save. A different
        // regular file gives replaced, while a name that no longer opens as a regular file gives
        // cannotOpen.
        const char* name;
        void (*swap)();
        SaveResult expected;
    };
    const Case cases[] = {
        {"another file renamed into place",
         [] {
             writeFile("other", arbitraryBytes(429, 9));
             ::rename("other", Name.c_str());
         },
         SaveResult::replaced},
        {"a link to another file swapped in",
         [] {
             writeFile("elsewhere", arbitraryBytes(429, 9));
             ::unlink(Name.c_str());
             ::symlink("elsewhere", Name.c_str());
         },
         SaveResult::replaced},
        {"removed and made anew under the same name",
         [] {
             ::unlink(Name.c_str());
             // A freed inode number may be handed straight to a new file. The object under test
             // still holds the old file, which keeps the two numbers different and lets the save
             // tell them apart.
             writeFile(Name, arbitraryBytes(429, 9));
         },
         SaveResult::replaced},
        {"a FIFO swapped in",
         [] {
             ::unlink(Name.c_str());
             ::mkfifo(Name.c_str(), 0644);
         },
         SaveResult::cannotOpen},
        {"removed", [] { ::unlink(Name.c_str()); }, SaveResult::cannotOpen},
        {"shrunk", [] { ::truncate(Name.c_str(), 100); }, SaveResult::tooShort},
    };
    for (const Case& c : cases) {
        TempDir folder;
        writeFile(Name, arbitraryBytes(429));
        Loaded loaded;
        ASSERT_EQ(loaded.load(), LoadResult::loaded);
        foregroundUp(loaded.colors, 0);
        c.swap();
        struct stat swapped {};
        // Only a regular file is read for comparison: reading the FIFO could wait for a writer,
        // and the removed file is not there. stat() follows links, so in the link case this looks
        // at the file behind it.
        const bool regular = ::stat(Name.c_str(), &swapped) == 0 && S_ISREG(swapped.st_mode);
        // Taken after the swap, so it records what the refused save found and must leave
        // unchanged.
        const Bytes before = regular ? readFile(Name) : Bytes{};
        EXPECT_EQ(loaded.save(), c.expected) << c.name;
        struct stat status {};
        if (::stat(Name.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            EXPECT_EQ(readFile(Name), before) << c.name << ": written anyway";
        }
    }
}

TEST(SaveColors, ALinkAtStartUpLeadsToTheFileEdited) {
    TempDir folder;
    ::mkdir("real", 0755);
    writeFile("real/target", arbitraryBytes(429));
    ASSERT_EQ(::symlink("real/target", Name.c_str()), 0);
    Loaded loaded;
    ASSERT_EQ(loaded.load(), LoadResult::loaded);
    foregroundUp(loaded.colors, 0);
    ASSERT_EQ(loaded.save(), SaveResult::saved);
    Bytes expected = arbitraryBytes(429);
    // The expected byte comes from the edited colour, because the value at this offset is whatever
    // the generated contents held.
    expected[377] = loaded.colors[0].byte();
    EXPECT_EQ(readFile("real/target"), expected);
    struct stat status {};
    // lstat() looks at the link itself; stat() would follow it and report a regular file even with
    // the link intact.
    ASSERT_EQ(::lstat(Name.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
}

TEST(SaveColors, KeepsTheFilesIdentity) {
    TempDir folder;
    writeFile(Name, arbitraryBytes(500), 0640);
    // The second hard link reveals a save that writes a new file and renames it over the old one:
    // the inode would change, the link count would fall to 1 and "other-name" would keep the old
    // bytes.
    ASSERT_EQ(::link(Name.c_str(), "other-name"), 0);
    struct stat before {};
    ::stat(Name.c_str(), &before);
    Loaded loaded;
    ASSERT_EQ(loaded.load(), LoadResult::loaded);
    foregroundUp(loaded.colors, 0);
    ASSERT_EQ(loaded.save(), SaveResult::saved);
    struct stat after {};
    ::stat(Name.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(readFile("other-name"), readFile(Name));
}

TEST(SaveColors, AFailedReadWriteFlushOrCloseIsAFailureWithTheSystemsReason) {
    struct Case {
        Fault fault;
        SaveResult expected;
    };
    // A failed flush or close counts as a failed write, because the system may report only then
    // that data accepted earlier did not reach the disk.
    for (const Case c : {Case{Fault::readError, SaveResult::cannotRead},
                         Case{Fault::writeError, SaveResult::cannotWrite},
                         Case{Fault::fsyncError, SaveResult::cannotWrite},
                         Case{Fault::closeError, SaveResult::cannotWrite}}) {
        TempDir folder;
        writeFile(Name, arbitraryBytes(429));
        FaultyFileSystem files;
        Loaded loaded(files);
        ASSERT_EQ(loaded.load(), LoadResult::loaded);
        foregroundUp(loaded.colors, 0);
        // Set after the load, which reads the file too and would otherwise fail first.
        files.setFault(c.fault);
        // Calls saveColors() directly because the helper's save() passes on the result but drops
        // the reason.
        const SaveOutcome saved = loaded.config.saveColors(loaded.colors);
        EXPECT_EQ(saved.result, c.expected) << static_cast<int>(c.fault);
        EXPECT_EQ(saved.reason, EIO) << static_cast<int>(c.fault);
        // Only the length is checked: when the flush or the close fails, the new byte may already
        // be in the file.
        EXPECT_EQ(readFile(Name).size(), 429u);
    }
}

TEST(SaveColors, AFileShortenedDuringTheSaveIsNeitherLengthenedNorCutAndTheSaveSaysSo) {
    struct Case {
        const char* when;
        Fault fault;
        off_t shortenedTo;
        std::vector<int> editedAreas;
    };
    // Cut before the colour block, inside it between two changed bytes,
    // and one byte short; just after the save read the file, or at the
    // very moment of each write.
    const Case cases[] = {
        {"after the read", Fault::shortenedAfterRead, 300, {0}},
        {"after the read", Fault::shortenedAfterRead, 390, {0, 20}},
        {"after the read", Fault::shortenedAfterRead, 428, {0, 20}},
        {"at each write", Fault::shortenedBeforeWrite, 300, {0}},
        {"at each write", Fault::shortenedBeforeWrite, 390, {0, 20}},
        {"at each write", Fault::shortenedBeforeWrite, 428, {0, 20}},
    };
    for (const Case& c : cases) {
        TempDir folder;
        Bytes bytes = arbitraryBytes(600, 9);
        // The zero is inside the part that survives the cut. A save that repaired the length by
        // trimming zeros from the end would remove it, and the length check below would fail.
        bytes[c.shortenedTo - 1] = 0;  // ends in a zero, as the other program left it
        writeFile(Name, bytes);
        FaultyFileSystem files;
        Loaded loaded(files);
        ASSERT_EQ(loaded.load(), LoadResult::loaded);
        for (const int area : c.editedAreas) foregroundUp(loaded.colors, area);
        files.setShortenedLength(c.shortenedTo);
        files.setFault(c.fault);
        EXPECT_EQ(loaded.save(), SaveResult::changedDuringSave) << c.when << " " << c.shortenedTo;
        const Bytes left = readFile(Name);
        // Only a lower bound holds for both faults, since a write past the new end makes the file
        // grow again. It also has to stop the test, as the loop below reads the remaining bytes up
        // to that length.
        ASSERT_GE(left.size(), static_cast<std::size_t>(c.shortenedTo)) << c.when << ": cut below the other's length";
        const Bytes kept(bytes.begin(), bytes.begin() + c.shortenedTo);
        if (c.fault == Fault::shortenedAfterRead) {
            // Seen before any write: nothing is written into it at all.
            EXPECT_EQ(left, kept) << c.when << " " << c.shortenedTo;
            continue;
        }
        // Cut at the instant of a write, which may then have gone past
        // the new end: what the other program left is all there still.
        for (std::size_t offset = 0; offset < kept.size(); ++offset) {
            // Edited offsets are skipped because the save may have put its own byte there before
            // it noticed the change.
            if (!isEditedOffset(c.editedAreas, offset)) {
                EXPECT_EQ(left[offset], kept[offset]) << c.when << " " << c.shortenedTo << " at " << offset;
            }
        }
    }
}

// Another program rewrites the file in place, as a shorter file that ends
// in zeros, just as the save writes: its bytes, zeros and all, stay.
TEST(SaveColors, AFileRewrittenShorterDuringTheSaveKeepsAllTheOtherProgramWrote) {
    Bytes rewrite = arbitraryBytes(400, 6);
    // The zeros fill offsets 370 to 399, which takes in the edited offsets 377, 392 and 399 seen
    // in the tests above, so a byte written by the save can have zeros on both sides.
    std::fill(rewrite.end() - 30, rewrite.end(), 0);
    std::vector<std::vector<int>> edits = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}};
    // The first round edits all the areas together; the later rounds edit one each, so that the
    // outcome does not depend on which byte is written first or last.
    for (int area = 0; area < AreaCount; ++area) edits.push_back({area});
    for (const std::vector<int>& edited : edits) {
        TempDir folder;
        writeFile(Name, arbitraryBytes(600, 4));
        FaultyFileSystem files;
        Loaded loaded(files);
        ASSERT_EQ(loaded.load(), LoadResult::loaded);
        // Flipping the lowest bit gives a different byte for any starting value, so each listed
        // area is certain to need a write.
        for (const int area : edited)
            loaded.colors[area] = Attribute::fromByte(static_cast<std::uint8_t>(loaded.colors[area].byte() ^ 1));
        files.setRewrite(rewrite);
        files.setFault(Fault::rewrittenBeforeWrite);
        EXPECT_EQ(loaded.save(), SaveResult::changedDuringSave) << edited.front() << " of " << edited.size();
        const Bytes left = readFile(Name);
        // The length must match exactly here, unlike in the test before: the last byte of the 400
        // is at offset 399, and no area lies beyond it, so no write can lengthen the file.
        ASSERT_EQ(left.size(), rewrite.size()) << edited.front() << " of " << edited.size();
        for (std::size_t offset = 0; offset < rewrite.size(); ++offset) {
            if (!isEditedOffset(edited, offset)) {
                EXPECT_EQ(left[offset], rewrite[offset]) << "area " << edited.front() << ", offset " << offset;
            }
        }
    }
}

// The loaded file is held by a descriptor that can neither read nor write
// it, so that its inode number cannot pass to a new file while the editor
// runs, on any file system; it goes with the configuration object.
TEST(LoadColors, TheFileLoadedIsHeldOpenForNeitherReadingNorWriting) {
    TempDir folder;
    writeFile(Name, arbitraryBytes(429));
    const std::string path = folder.path() + "/" + Name;
    {
        // The inner block ends the object's life before the last check, which shows that the
        // descriptor goes with it.
        Loaded loaded;
        ASSERT_EQ(loaded.load(), LoadResult::loaded);
        const std::vector<OpenDescriptor> held = descriptorsOf(path);
        // The load helper has already closed the start-up file, so the one descriptor left is the
        // one that merely holds the file in place.
        ASSERT_EQ(held.size(), 1u);
        EXPECT_TRUE(held.front().pathOnly()) << std::oct << held.front().flags;
    }
    EXPECT_TRUE(descriptorsOf(path).empty());
}
