/*
 * Takes a store rooted at a relative folder path through real files in a temporary directory,
 * checking both what the calls return and what lies on disk afterwards. The first test runs one
 * configuration through the whole sequence: list, load, back up, change a colour, save. A file of
 * the same name outside the folder is a decoy, so a step that lost the folder prefix would show.
 * The second test covers the plain read, which needs no ConfigFile.
 */
#include "config/folder_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "config/config_file.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

namespace {

std::string currentDirectory() {
    char path[PATH_MAX];
    // The array is copied into the returned string before it goes out of scope; a failed getcwd
    // gives an empty string.
    return ::getcwd(path, sizeof path) != nullptr ? path : "";
}

// Directory order is unspecified, so names are sorted bytewise: 123.CNF comes before 123_CNF.BK1,
// as '.' is 0x2E and '_' is 0x5F.
std::vector<std::string> sortedNames(const std::string& folder) {
    std::vector<std::string> names = directoryNames(folder);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The store reaches its files by the folder's path, from wherever the run
// is: the load, the backup with its temporaries and the save all happen in
// that folder, and the current directory is neither used nor changed.
TEST(FolderStore, EveryStepHappensInItsFolderWhateverTheCurrentDirectory) {
    for (const std::string& folder : {std::string("dos/"), std::string("a/b/")}) {
        TempDir scratch;
        ASSERT_EQ(::mkdir("a", 0755), 0);
        // mkdir makes one level at a time, so the parent has to exist first; "a/b/" loses its last
        // slash here.
        ASSERT_EQ(::mkdir(folder.substr(0, folder.size() - 1).c_str(), 0755), 0);
        const Bytes original = arbitraryBytes(700, 2);
        writeFile(folder + "123.CNF", original);
        writeFile(folder + "123_CNF.BK1.partAbCdEf", {1, 2, 3});  // left by a killed copy
        writeFile("123.CNF", arbitraryBytes(700, 9));              // another configuration, here
        const std::string before = currentDirectory();

        FaultyFileSystem files;
        FolderStore store(files, folder);
        const std::vector<std::string> listed = store.folderNames();
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "123.CNF"), 1) << folder;
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "."), 0) << folder;
        ConfigFile config(store, "123.CNF");
        AreaColors colors{};
        ASSERT_EQ(config.loadColors(colors).result, LoadResult::loaded) << folder;
        EXPECT_TRUE(std::equal(config.image().begin(), config.image().end(), original.begin())) << folder;
        EXPECT_EQ(config.ensureBackup().outcome, BackupOutcome::created) << folder;
        config.closeStartUpFile();
        foregroundUp(colors, 0);
        EXPECT_EQ(config.saveColors(colors).result, SaveResult::saved) << folder;

        EXPECT_EQ(currentDirectory(), before);
        EXPECT_EQ(readFile(folder + "123_CNF.BK1"), original) << folder;
        // One step of area 0 may change one byte of the file; the other 699 must stay as they
        // were.
        Bytes saved = original;
        saved[AreaTable[0].attributeOffset] = colors[0].byte();
        EXPECT_EQ(readFile(folder + "123.CNF"), saved) << folder;
        // The exact listing also shows that the killed copy's temporary is gone and that the save
        // left none.
        EXPECT_EQ(sortedNames(folder), (std::vector<std::string>{"123.CNF", "123_CNF.BK1"})) << folder;
        EXPECT_EQ(readFile("123.CNF"), arbitraryBytes(700, 9)) << folder;
        EXPECT_FALSE(fileExists("123_CNF.BK1")) << folder;
    }
}

TEST(FolderStore, TheReadOnlyReadGivesTheImageOrWhyNot) {
    TempDir scratch;
    ASSERT_EQ(::mkdir("dos", 0755), 0);
    ASSERT_EQ(::mkdir("dos/folder.cnf", 0755), 0);
    writeFile("dos/123.CNF", arbitraryBytes(500, 4), 0444);
    writeFile("dos/short.cnf", arbitraryBytes(428, 4));
    FolderStore store(systemFileSystem(), "dos/");
    struct Case {
        const char* name;
        LoadResult result;
        int reason;
    };
    // A plain read-only open of a directory succeeds on Linux, so EISDIR has to come from a later
    // step. The short file was opened without a system error, hence its reason of 0.
    for (const Case c : {Case{"123.CNF", LoadResult::loaded, 0}, Case{"short.cnf", LoadResult::tooShort, 0},
                         Case{"folder.cnf", LoadResult::cannotOpen, EISDIR},
                         Case{"missing.cnf", LoadResult::cannotOpen, ENOENT}}) {
        ConfigImage image{};
        const LoadOutcome read = store.read(c.name, image);
        EXPECT_EQ(read.result, c.result) << c.name;
        EXPECT_EQ(read.reason, c.reason) << c.name;
        if (c.result == LoadResult::loaded) {
            EXPECT_TRUE(std::equal(image.begin(), image.end(), arbitraryBytes(500, 4).begin()));
        }
    }
}
