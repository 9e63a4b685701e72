// The real program on configurations inside disk images that the field's
// own tools made: every mode on FAT12, FAT16 and FAT32, whole-disk and
// partitioned, checked against the same run on a copy of the file on the
// host, read back with mtools, compared byte for byte with cmp and checked
// with fsck.fat; an image an emulator holds, and images that are damaged or
// of another kind, refused with nothing written.

#include <fcntl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "config/area_table.h"
#include "config/config_image.h"
#include "driver/messages.h"
#include "e2e/tmux_session.h"
#include "support/fat_tools.h"
#include "support/lock_holder.h"
#include "support/temp_dir.h"

namespace {

// Filled by runProgram after the program has ended. Tests print the error text beside a wrong
// status, since it usually tells why the run failed.
struct Ran {
    int status = -1;
    std::string out;
    std::string error;
};

// The program with these arguments, no terminal anywhere.
Ran runProgram(const std::string& arguments) {
    Ran ran;
    std::string status;
    // The redirections take both of the program's streams, so the only thing the shell itself
    // prints is the status from echo. As the shell parses the line, arguments may contain quotes,
    // and those with spaces or backslashes need them.
    shell(std::string(PALETTEMASTER_BINARY) + " " + arguments + " </dev/null >run.out 2>run.err; echo $?", &status);
    // stoi stops at the line end after the number and throws if the shell printed no number at
    // all.
    ran.status = std::stoi(status);
    // The files lie in the current folder, so they are read first and then removed; a later run or
    // a look at the folder does not meet them.
    const Bytes out = readFile("run.out");
    const Bytes error = readFile("run.err");
    ran.out.assign(out.begin(), out.end());
    ran.error.assign(error.begin(), error.end());
    ::unlink("run.out");
    ::unlink("run.err");
    return ran;
}

// At 2000 bytes the file needs four clusters of 512 bytes on the floppy, so the program has to
// follow a chain and cannot get by with the first cluster.
const Bytes Config = withDefaultColors(arbitraryBytes(2000, 29));

// DOS.IMG of the layout with the configuration in 123, and the same file
// on the host as HOST.CNF for the same runs to be made on.
bool makeImage(const FatLayout& layout, const Bytes& config = Config) {
    // HOST.CNF gets the same bytes as the file in the image, so a run on it gives the result to
    // expect from the image.
    writeFile("HOST.CNF", config);
    const std::string image = mtoolsImage(layout, "DOS.IMG");
    // The order of the copies decides which clusters each file gets, and the damage in the test of
    // bad images counts on it: changing it would move the configuration away from cluster 8.
    // README.TXT has a configuration's bytes too, so only its name can make the program pass it
    // over. The first step to fail makes the result false.
    return makeFatImage(layout, "DOS.IMG") && shell("mmd -i " + image + " ::123 ::UTIL") == 0 &&
           shell("mcopy -i " + image + " HOST.CNF ::UTIL/README.TXT") == 0 &&
           shell("mcopy -i " + image + " HOST.CNF ::123/123.CNF") == 0;
}

// 123/123.CNF as mtools reads it out of the image.
Bytes configInImage(const FatLayout& layout) {
    ::unlink("out.cnf");
    // When mcopy fails the result is empty, which cannot equal the 2000 bytes expected. Since
    // out.cnf was removed beforehand, an older copy cannot be taken for the new one.
    if (shell("mcopy -n -i " + mtoolsImage(layout, "DOS.IMG") + " ::123/123.CNF out.cnf") != 0) return {};
    const Bytes bytes = readFile("out.cnf");
    ::unlink("out.cnf");
    return bytes;
}

// Counts positions that differ within the common length; bytes that only the longer one has are
// not counted.
int changedBytes(const Bytes& a, const Bytes& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
    return count;
}

class DiskImageE2eTest : public ::testing::Test {
protected:
    // SetUp runs before each test of the fixture, so the check for the tools stands once here and
    // not in every test.
    void SetUp() override { SKIP_WITHOUT_FAT_TOOLS(); }
    TempDir folder;
};

}  // namespace

TEST_F(DiskImageE2eTest, EveryCommandLineModeDoesInTheImageWhatItDoesToTheFile) {
    for (const FatLayout& layout : FatLayouts) {
        TempDir run;
        ASSERT_TRUE(makeImage(layout)) << layout.name;
        // This copy is the reference for the whole round: every later count of differing bytes is
        // against the image as it was before the program first ran.
        ASSERT_EQ(shell("cp DOS.IMG before.img"), 0);

        const Ran exported = runProgram("--image DOS.IMG --export");
        EXPECT_EQ(exported.status, 0) << layout.name << exported.error;
        // The two texts can be equal only because an export does not name the file it came from.
        EXPECT_EQ(exported.out, runProgram("--export HOST.CNF").out) << layout.name;

        const Ran dryRun = runProgram("--image DOS.IMG --import amber --dry-run");
        EXPECT_EQ(dryRun.status, 0) << layout.name << dryRun.error;
        EXPECT_NE(dryRun.out.find("would change in DOS.IMG:123/123.CNF; nothing written"), std::string::npos)
            << dryRun.out;
        // The whole image is compared, so a changed time in a folder entry would be noticed as
        // well as a changed colour.
        EXPECT_EQ(differingBytes("before.img", "DOS.IMG"), 0) << layout.name << ": the dry run wrote";

        const Ran shown = runProgram("--image DOS.IMG --show");
        EXPECT_EQ(shown.status, 0) << layout.name << shown.error;
        EXPECT_NE(shown.out.find("DOS.IMG:123/123.CNF"), std::string::npos) << layout.name;
        EXPECT_EQ(runProgram("--image DOS.IMG --show amber /123").status, 0) << layout.name;
        // Checked before the first real import, since that import makes this backup. The name
        // joins image, folder and file, with the dots inside DOS.IMG and 123.CNF turned into
        // underscores.
        EXPECT_FALSE(fileExists("DOS_IMG.123.123_CNF.BK1")) << layout.name << ": a read made a backup";

        const Ran imported = runProgram("--image DOS.IMG --import amber");
        EXPECT_EQ(imported.status, 0) << layout.name << imported.error;
        EXPECT_EQ(imported.out, "Backup file DOS_IMG.123.123_CNF.BK1 created\namber (built in): 22 areas changed in DOS.IMG:123/123.CNF\n")
            << layout.name;
        // The same import on the host file supplies the expected bytes, so the test needs no list
        // of amber's colours.
        ASSERT_EQ(runProgram("--import amber HOST.CNF").status, 0);
        const Bytes afterImport = readFile("HOST.CNF");
        EXPECT_EQ(configInImage(layout), afterImport) << layout.name;
        EXPECT_EQ(readFile("DOS_IMG.123.123_CNF.BK1"), Config) << layout.name;
        // As many bytes differ in the image as in the configuration, which leaves no room for a
        // write to the FAT, a folder entry or another file. The next check bounds it by one byte
        // for each area.
        EXPECT_EQ(differingBytes("before.img", "DOS.IMG"), changedBytes(Config, afterImport)) << layout.name;
        EXPECT_LE(differingBytes("before.img", "DOS.IMG"), AreaCount) << layout.name;
        EXPECT_TRUE(fsckClean(layout, "DOS.IMG")) << layout.name;

        // A DOS path with backslashes, a leading one and lower case must find 123/123.CNF. The
        // single quotes keep the shell from eating the backslashes.
        const Ran set = runProgram("--image DOS.IMG '\\123\\123.cnf' --set 'Cell Pointer = Black on Brown'");
        EXPECT_EQ(set.status, 0) << layout.name << set.error;
        ASSERT_EQ(runProgram("HOST.CNF --set 'Cell Pointer = Black on Brown'").status, 0);
        EXPECT_EQ(configInImage(layout), readFile("HOST.CNF")) << layout.name;
        // The backup still holds the bytes from before the first import. Making it again now would
        // replace the user's original with the amber colours.
        EXPECT_EQ(readFile("DOS_IMG.123.123_CNF.BK1"), Config) << layout.name << ": the backup was made again";
        EXPECT_TRUE(fsckClean(layout, "DOS.IMG")) << layout.name;
    }
}

TEST_F(DiskImageE2eTest, TheEditorSavesItsChangeIntoTheImageAndNamesTheBackupBesideIt) {
    for (const FatLayout& layout : FatLayouts) {
        TempDir run;
        ASSERT_TRUE(makeImage(layout)) << layout.name;
        ASSERT_EQ(shell("cp DOS.IMG before.img"), 0);
        TmuxSession session(run.path(), "TERM=xterm-256color " + std::string(PALETTEMASTER_BINARY) + " --image DOS.IMG");
        ASSERT_TRUE(session.waitForText("Backup file DOS_IMG.123.123_CNF.BK1 created")) << layout.name;
        // One press moves the background of the first area a step up; waiting for the new colours
        // makes sure the key was handled before F4 saves and ends the program.
        session.sendKeys({"Right"});
        ASSERT_TRUE(session.waitForText("Black on Red")) << layout.name;
        session.sendKeys({"F4"});
        EXPECT_EQ(session.waitForExit(), 0) << layout.name;
        EXPECT_TRUE(session.waitForText("1 area saved in DOS.IMG:123/123.CNF")) << layout.name;

        ConfigImage head{};
        // Only the head of the file is needed to read the colours, and Config must be at least
        // that long for this copy. backgroundUp then makes on the host the step that the key made
        // in the editor.
        std::copy_n(Config.begin(), head.size(), head.begin());
        AreaColors colors = imageColors(head);
        backgroundUp(colors, 0);
        Bytes expected = Config;
        expected[AreaTable[0].attributeOffset] = colors[0].byte();
        EXPECT_EQ(configInImage(layout), expected) << layout.name;
        // One area was changed, so exactly one byte of the whole disk may differ.
        EXPECT_EQ(differingBytes("before.img", "DOS.IMG"), 1) << layout.name;
        EXPECT_EQ(readFile("DOS_IMG.123.123_CNF.BK1"), Config) << layout.name;
        EXPECT_TRUE(fsckClean(layout, "DOS.IMG")) << layout.name;
    }
}

TEST_F(DiskImageE2eTest, AnImageAnEmulatorHoldsIsRefusedInEveryModeAndNothingIsWritten) {
    const FatLayout& layout = FatLayouts[0];
    ASSERT_TRUE(makeImage(layout));
    ASSERT_EQ(shell("cp DOS.IMG before.img"), 0);
    // As a running emulator locks its disk: shared locks on single bytes.
    const LockHolder emulator("DOS.IMG", F_RDLCK, 101, 1);
    // Without the lock in place the runs below would succeed and write, so the test stops here if
    // it could not be taken. The holder is a local object that lasts to the end of the test and
    // covers every run.
    ASSERT_TRUE(emulator.locked());
    const std::string busy = imageBusyError("DOS.IMG");
    // The modes that only read are refused as well, not just the import that would write.
    for (const char* arguments : {"--export", "--import amber", "--import amber --dry-run", "--show"}) {
        const Ran ran = runProgram(std::string("--image DOS.IMG ") + arguments);
        EXPECT_EQ(ran.status, 1) << arguments;
        EXPECT_EQ(ran.error, busy) << arguments;
        EXPECT_EQ(ran.out, "") << arguments;
    }
    TmuxSession session(folder.path(), "TERM=xterm-256color " + std::string(PALETTEMASTER_BINARY) + " --image DOS.IMG");
    // No key is sent: the editor has to end by itself, before it waits for input.
    EXPECT_EQ(session.waitForExit(), 1);
    EXPECT_TRUE(session.waitForText("close the emulator first"));
    EXPECT_EQ(differingBytes("before.img", "DOS.IMG"), 0);
    EXPECT_FALSE(fileExists("DOS_IMG.123.123_CNF.BK1"));
}

TEST_F(DiskImageE2eTest, BadImagesAndPathsAreRefusedWithWhatIsWrongAndNothingIsWritten) {
    struct Case {
        const char* what;
        // A shell command on the FAT12 floppy DOS.IMG. Its clusters: 2 the
        // folder 123, 3 UTIL, 4 to 7 UTIL/README.TXT, 8 to 11 123/123.CNF,
        // whose first FAT entry is byte 524 and the low half of byte 525.
        const char* damage;
        const char* arguments;
        int status;
        const char* message;
    };
    // The looping chain, worked out: an entry of FAT12 takes 12 bits, so that of cluster 8 starts
    // at byte 12 of the FAT, which is byte 524 of the image. It held 9, the next cluster; octal
    // 010 makes it 8, and the cluster follows itself. In the damage made with dd, conv=notrunc
    // keeps the rest of the image, which would otherwise be cut off.
    const Case cases[] = {
        {"a QEMU image", "printf 'QFI\\373\\000\\000\\000\\003' | dd of=DOS.IMG conv=notrunc status=none", "--export", 1,
         "ERROR - can't use DOS.IMG: it is a QEMU copy-on-write image, not a raw disk; make one with: "
         "qemu-img convert -O raw DOS.IMG DOS-raw.img\n"},
        {"NTFS", "printf 'NTFS    ' | dd of=DOS.IMG bs=1 seek=3 conv=notrunc status=none", "--import amber", 1,
         "ERROR - can't use DOS.IMG: it holds an NTFS file system, not FAT\n"},
        {"a GPT disk", "truncate -s 8M DOS.IMG && printf 'label: gpt\\nstart=2048, type=L\\n' | sfdisk -q DOS.IMG",
         "--export", 1, "ERROR - can't use DOS.IMG: it has a GPT partition table; only MBR partition tables are read\n"},
        {"cut short", "truncate -s 700000 DOS.IMG", "--export", 1,
         "ERROR - can't use DOS.IMG: it is cut short: its file system needs 1474560 bytes\n"},
        {"a chain looping back", "printf '\\010' | dd of=DOS.IMG bs=1 seek=524 conv=notrunc status=none",
         "--import amber", 1, "ERROR - can't use DOS.IMG: a chain loops back to cluster 8\n"},
        {"no such partition", "true", "--partition 3 --export", 1, "ERROR - can't use DOS.IMG: it has no partition 3\n"},
        {"no such file", "true", "OLD/123.CNF --import amber", 1,
         "ERROR - can't open file DOS.IMG:OLD/123.CNF: No such file\n"},
        {"two configurations", "mcopy -i DOS.IMG HOST.CNF ::123.CNF", "--import amber", 2,
         "palettemaster: DOS.IMG:123.CNF and DOS.IMG:123/123.CNF are all configurations; "
         "name the one to use as the argument\n"},
        {"no configuration's name", "true", "UTIL/README.TXT --import amber", 2,
         "palettemaster: DOS.IMG:UTIL/README.TXT: does not look like a 123 configuration file "
         "(use --force to edit it anyway)\n"},
        {"not an image", "true", "--image . --export", 1, "ERROR - can't open file .: Is a directory\n"},
    };
    for (const Case& c : cases) {
        TempDir run;
        ASSERT_TRUE(makeImage(FatLayouts[0])) << c.what;
        // The damage comes before the copy, so before.img is the damaged image and the comparison
        // below shows only what the program wrote.
        ASSERT_EQ(shell(c.damage), 0) << c.what;
        ASSERT_EQ(shell("cp DOS.IMG before.img"), 0);
        // A case may name its own image by starting with --image; the others get DOS.IMG put in
        // front.
        const std::string arguments = std::string(c.arguments).starts_with("--image") ? c.arguments
                                                                                      : std::string("--image DOS.IMG ") + c.arguments;
        const Ran ran = runProgram(arguments);
        EXPECT_EQ(ran.status, c.status) << c.what;
        // Cuts off a hint that begins with "Try", together with the line end just before it.
        // Without such a hint find gives npos, and substr keeps the whole text.
        EXPECT_EQ(ran.error.substr(0, ran.error.find("\nTry")), c.message) << c.what;
        EXPECT_EQ(differingBytes("before.img", "DOS.IMG"), 0) << c.what;
        EXPECT_FALSE(fileExists("DOS_IMG.123.123_CNF.BK1")) << c.what;
    }
}
