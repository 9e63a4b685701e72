#include "config/config_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

namespace {

const std::string Name = "123.cnf";

struct Loaded {
    ConfigImage image{};
    AreaColors colors{};
};

LoadResult load(Loaded& loaded, FileSystem& files = systemFileSystem()) {
    return loadColors(files, Name, loaded.image, loaded.colors);
}

// The bytes of `original` with the 22 attribute bytes of `colors` in place.
Bytes withColors(Bytes original, const AreaColors& colors) {
    for (int area = 0; area < AreaCount; ++area)
        original[AreaTable[area].attributeOffset] =
            combineAttribute(colors.foreground[area], colors.background[area]);
    return original;
}

}  // namespace

TEST(LoadColors, SplitsTheAttributeBytesOfTheFile) {
    TempDir folder;
    Bytes bytes = arbitraryBytes(429);
    bytes[AreaTable[3].attributeOffset] = 0x9F;
    bytes[AreaTable[0].attributeOffset] = 0x1E;
    writeFile(Name, bytes);
    Loaded loaded;
    ASSERT_EQ(load(loaded), LoadResult::loaded);
    EXPECT_TRUE(std::equal(loaded.image.begin(), loaded.image.end(), bytes.begin()));
    EXPECT_EQ(loaded.colors.foreground[3], -1);
    EXPECT_EQ(loaded.colors.background[3], -6);
    EXPECT_EQ(loaded.colors.foreground[0], 14);
    EXPECT_EQ(loaded.colors.background[0], 1);
}

TEST(LoadColors, RefusesWhatItCannotUseAndLeavesItAlone) {
    struct Case {
        const char* name;
        void (*make)();
        LoadResult expected;
    };
    const Case cases[] = {
        {"missing", [] {}, LoadResult::cannotOpen},
        {"directory", [] { ::mkdir(Name.c_str(), 0755); }, LoadResult::cannotOpen},
        {"fifo", [] { ::mkfifo(Name.c_str(), 0644); }, LoadResult::cannotOpen},
        {"empty", [] { writeFile(Name, {}); }, LoadResult::tooShort},
        {"428 bytes", [] { writeFile(Name, arbitraryBytes(428)); }, LoadResult::tooShort},
    };
    for (const Case& c : cases) {
        TempDir folder;
        c.make();
        Loaded loaded;
        loaded.colors.foreground.fill(9);
        EXPECT_EQ(load(loaded), c.expected) << c.name;
        EXPECT_EQ(loaded.colors.foreground[0], 9) << c.name << ": colours changed on failure";
        if (c.expected == LoadResult::tooShort) {
            EXPECT_EQ(readFile(Name).size(), c.name[0] == 'e' ? 0u : 428u) << c.name;
        }
    }
}

TEST(LoadColors, AReadErrorIsNotSuccess) {
    TempDir folder;
    writeFile(Name, arbitraryBytes(429));
    FaultyFileSystem files(Fault::readError);
    Loaded loaded;
    EXPECT_EQ(load(loaded, files), LoadResult::cannotRead);
}

TEST(LoadColors, AReadOnlyFileIsRefusedForAnUnprivilegedUser) {
    TempDir folder;
    writeFile(Name, arbitraryBytes(429), 0444);
    int status = 0;
    const bool ran = runUnprivileged(folder.path(), [] {
        Loaded loaded;
        std::_Exit(load(loaded) == LoadResult::cannotOpen ? 0 : 1);
    }, status);
    if (!ran) GTEST_SKIP() << "cannot drop privileges to user nobody here";
    EXPECT_EQ(status, 0);
}

TEST(SaveColors, AnUneditedSaveWritesTheSameBytesAndKeepsTheTail) {
    for (const std::size_t size : {std::size_t{429}, std::size_t{4000}}) {
        TempDir folder;
        Bytes bytes = arbitraryBytes(size, 7);
        bytes[AreaTable[5].attributeOffset] = 0xFF;  // a top-bit byte goes back as it was
        writeFile(Name, bytes);
        Loaded loaded;
        ASSERT_EQ(load(loaded), LoadResult::loaded);
        EXPECT_EQ(saveColors(systemFileSystem(), Name, loaded.image, loaded.colors), SaveResult::saved);
        EXPECT_EQ(readFile(Name), bytes) << size;
    }
}

TEST(SaveColors, OnlyTheAttributeBytesChangeEvenIfAnotherProgramWroteMeanwhile) {
    TempDir folder;
    const Bytes original = arbitraryBytes(600, 3);
    writeFile(Name, original);
    Loaded loaded;
    ASSERT_EQ(load(loaded), LoadResult::loaded);
    globalDefault(loaded.colors);

    Bytes meddled = original;
    for (std::size_t i = 0; i < meddled.size(); ++i) meddled[i] ^= 0x5A;
    writeFile(Name, meddled);

    ASSERT_EQ(saveColors(systemFileSystem(), Name, loaded.image, loaded.colors), SaveResult::saved);
    Bytes expected = withColors(original, loaded.colors);
    std::copy(meddled.begin() + 429, meddled.end(), expected.begin() + 429);  // the tail is not ours
    const Bytes saved = readFile(Name);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(saved[380], original[380]);
}

TEST(SaveColors, KeepsTheFilesIdentity) {
    TempDir folder;
    writeFile(Name, arbitraryBytes(500), 0640);
    ASSERT_EQ(::link(Name.c_str(), "other-name"), 0);
    struct stat before {};
    ::stat(Name.c_str(), &before);
    Loaded loaded;
    ASSERT_EQ(load(loaded), LoadResult::loaded);
    foregroundUp(loaded.colors, 0);
    ASSERT_EQ(saveColors(systemFileSystem(), Name, loaded.image, loaded.colors), SaveResult::saved);
    struct stat after {};
    ::stat(Name.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(readFile("other-name"), readFile(Name));
}

TEST(SaveColors, ReportsAFileThatWentAwayOrShrankAndNeverLengthensIt) {
    TempDir folder;
    writeFile(Name, arbitraryBytes(429));
    Loaded loaded;
    ASSERT_EQ(load(loaded), LoadResult::loaded);

    ::unlink(Name.c_str());
    EXPECT_EQ(saveColors(systemFileSystem(), Name, loaded.image, loaded.colors), SaveResult::cannotOpen);
    EXPECT_FALSE(fileExists(Name));

    writeFile(Name, arbitraryBytes(100));
    EXPECT_EQ(saveColors(systemFileSystem(), Name, loaded.image, loaded.colors), SaveResult::tooShort);
    EXPECT_EQ(readFile(Name), arbitraryBytes(100));
}

TEST(SaveColors, AFailedWriteFlushOrCloseIsAFailure) {
    for (const Fault fault : {Fault::shortWrite, Fault::writeError, Fault::fsyncError, Fault::closeError}) {
        TempDir folder;
        writeFile(Name, arbitraryBytes(429));
        Loaded loaded;
        ASSERT_EQ(load(loaded), LoadResult::loaded);
        FaultyFileSystem files(fault);
        EXPECT_EQ(saveColors(files, Name, loaded.image, loaded.colors), SaveResult::cannotWrite)
            << static_cast<int>(fault);
        EXPECT_EQ(readFile(Name).size(), 429u);
    }
}
