/*
 * Runs the whole editor against real files in a temporary folder, with a scripted device in place
 * of keyboard and display. A script of inputs drives each run, and the tests then compare the
 * bytes left on disk, the text printed, the exit status and the screens the device recorded. A
 * script has to end the run itself, by F4, Esc and y, or an end request, unless the run fails
 * before reading a key. The fixture lays down a configuration and its backup first; tests that
 * loop over cases put the files back for each case.
 */
#include "config/folder_store.h"
#include "driver/editor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "config/builtin_schemes.h"
#include "driver/edit_view.h"
#include "driver/messages.h"
#include "support/editor_run.h"
#include "support/faulty_file_system.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

// A 123.CNF at the default colours with every other byte arbitrary.
Bytes defaultConfig(std::size_t size = 512) {
    // The arbitrary bytes around the colours let a comparison of the whole file catch a write to a
    // wrong offset.
    return withDefaultColors(arbitraryBytes(size, 5));
}

class EditorTest : public ::testing::Test {
protected:
    // Runs once the members exist, so both files land in the temporary folder. With a full backup
    // already there, start-up reports that it exists.
    void SetUp() override {
        writeFile("123.CNF", original);
        writeFile("123_CNF.BK1", original);
    }
    TempDir folder;
    const Bytes original = defaultConfig();
};

}  // namespace

// Each input goes to the edit, and before every read the screen shows the
// edit as the inputs before it left it.
TEST_F(EditorTest, EachReadShowsTheEditAsTheInputBeforeItLeftIt) {
    // Up answers the second Esc and closes the question without an edit. F4 then saves and ends
    // the run; with the question still open it would only have closed it.
    const Keys script = keys::pageDown + keys::up + keys::f2 * 2 + keys::right + keys::esc + keys::typed("n") +
                        Keys{InputEvent::click(6, 7), InputEvent::timeOut()} + keys::altG + keys::up + keys::esc +
                        keys::up + keys::f4;
    const EditorRun run(script);
    // One screen is recorded for each read. This must hold before the loop below indexes the
    // recorded screens by read.
    ASSERT_EQ(run.device.shown.size(), script.size());
    // The session needs the same colours and status text as the editor got from the fixture's
    // files, or every screen would differ.
    EditSession session(DefaultScheme.colors, "Backup file 123_CNF.BK1 exists");
    session.begin();
    for (std::size_t read = 0; read < script.size(); ++read) {
        // A new screen for each read holds nothing from earlier drawings, so anything the editor
        // failed to redraw on its own screen shows up as a difference.
        ScriptedDevice scratch;
        TextScreen drawn(scratch);
        drawEditSession(drawn, session);
        EXPECT_EQ(run.device.shown[read].cells, drawn.image().cells) << "read " << read;
        // Handled only after the comparison: read 0 shows the edit before any input, and read 1
        // the edit after the first.
        session.handle(script[read]);
    }
}

TEST_F(EditorTest, F4SavesTheEditsColoursAndSaysHowManyAreasChanged) {
    struct Case {
        const char* name;
        Keys keys;
        std::vector<std::pair<int, std::uint8_t>> changed;  // area, byte saved
        std::string said;
    };
    // A saved byte holds the background in its high digit and the text colour in its low one, so
    // 0x27 is 7 on 2. In the last case Alt+G drops the edit to area 3 and selects area 0 again,
    // which is why the Up after it changes area 0 to 0x31.
    const Case cases[] = {
        {"Up once", keys::up, {{0, 0x31}}, areasSavedLine(1, "123.CNF")},
        {"two areas", keys::up + keys::pageDown + keys::right, {{0, 0x31}, {1, 0x27}}, areasSavedLine(2, "123.CNF")},
        {"Up then Down", keys::up + keys::down, {}, "No change to save\n"},
        {"Alt+G after edits", keys::pageDown * 3 + keys::left + keys::altG + keys::up, {{0, 0x31}},
         areasSavedLine(1, "123.CNF")},
    };
    for (const Case& c : cases) {
        writeFile("123.CNF", original);
        const EditorRun run(c.keys + keys::f4);
        Bytes expected = original;
        for (const auto& [area, byte] : c.changed) expected[AreaTable[area].attributeOffset] = byte;
        EXPECT_EQ(readFile("123.CNF"), expected) << c.name;
        EXPECT_EQ(run.printed, std::string(SignOffLine) + c.said) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_FALSE(run.device.exhausted) << c.name;
    }
}

TEST_F(EditorTest, EscThenYLeavesTheFileUntouched) {
    for (const char* yes : {"y", "Y"}) {
        writeFile("123.CNF", original);
        ::chmod("123.CNF", 0644);
        // The three Ups leave a change that F4 would have saved, so an untouched file shows that
        // it was dropped.
        const EditorRun run(keys::up * 3 + keys::esc + keys::typed(yes));
        EXPECT_EQ(readFile("123.CNF"), original);
        EXPECT_EQ(run.printed, std::string(SignOffLine) + "Nothing saved\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_FALSE(run.device.exhausted);
    }
}

// Every way out gives the display back once, showing the cleared screen
// (what the device showed, not what the model holds: a cleared screen never
// presented would leave the editor on view).
TEST_F(EditorTest, TheExitSequenceGivesTheScreenBackOnce) {
    const auto events = [](const Keys& values, std::optional<InputEvent> last = std::nullopt) {
        Keys events = values;
        if (last) events.push_back(*last);
        return events;
    };
    const std::pair<const char*, Keys> ways[] = {
        {"F4", events(keys::up + keys::f4)},
        {"Esc and y", events(keys::up + keys::esc + keys::typed("y"))},
        {"an end request", events(keys::up, InputEvent::endBy(SIGTERM))},
    };
    for (const auto& [way, script] : ways) {
        const EditorRun run(script);
        EXPECT_EQ(run.device.opened, 1) << way;
        EXPECT_EQ(run.device.closed, 1) << way;
        const ScreenImage& shown = run.device.shownAtClose;
        // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them, but it
        // also skips the ways still to be tried.
        for (const Cell& cell : shown.cells) ASSERT_EQ(cell, (Cell{' ', 7, 0})) << way;
        EXPECT_TRUE(shown.cursorVisible) << way;
        EXPECT_EQ(shown.cursorRow, 1) << way;
        EXPECT_EQ(shown.cursorColumn, 1) << way;
    }
}

TEST_F(EditorTest, TheStatusLineTellsWhetherTheBackupWasMade) {
    struct Case {
        const char* backup;
        std::optional<Bytes> before;  // none: no backup yet
        std::string status;
    };
    // 429 bytes is the shortest backup that is kept; 428 is too short. The last case also shows
    // that a backup named in lower case is found and remade under that same name.
    const Case cases[] = {
        {"123_CNF.BK1", arbitraryBytes(429, 4), "Backup file 123_CNF.BK1 exists"},
        {"123_CNF.BK1", std::nullopt, "Backup file 123_CNF.BK1 created"},
        // No copy of a configuration, so no backup: a copy replaces it.
        {"123_CNF.BK1", Bytes{}, "Backup file 123_CNF.BK1 was empty; made anew"},
        {"123_cnf.bk1", arbitraryBytes(428, 4), "Backup file 123_cnf.bk1 was too short; made anew"},
    };
    for (const Case& c : cases) {
        ::unlink("123_CNF.BK1");
        if (c.before) writeFile(c.backup, *c.before);
        EXPECT_EQ(statusShown(EditorRun(keys::esc + keys::typed("y")).device.shown.at(0)), c.status);
        // The wording of the status picks the expected content: a backup that exists keeps its own
        // bytes, any other becomes a copy of the configuration.
        EXPECT_EQ(readFile(c.backup), c.status.ends_with("exists") ? *c.before : original) << c.status;
        // The configuration and one backup, so no second backup in capitals stands beside a
        // lower-case one.
        EXPECT_EQ(directoryNames().size(), 2u) << c.status;
        ::unlink(c.backup);
    }
}

TEST_F(EditorTest, StartUpFailuresEndBeforeTheScreenIsTouched) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas given here can capture nothing.
        void (*make)();
        std::string message;
        Fault fault = Fault::none;
    };
    const Case cases[] = {
        {"missing", [] { ::unlink("123.CNF"); }, startOpenError("123.CNF", ENOENT)},
        {"too short", [] { writeFile("123.CNF", arbitraryBytes(428)); }, TooShortError},
        {"backup name taken by a directory",
         [] {
             ::unlink("123_CNF.BK1");
             ::mkdir("123_CNF.BK1", 0755);
         },
         "ERROR creating backup file 123_CNF.BK1: it is a folder\n"},
        {"a read error", [] {}, "ERROR - can't read file 123.CNF: Input/output error\n", Fault::readError},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, because one of them leaves a directory under the backup's
        // name, where the next could not write its file.
        TempDir other;
        writeFile("123.CNF", original);
        writeFile("123_CNF.BK1", original);
        c.make();
        FaultyFileSystem files(c.fault);
        // The script is empty since the run must end before it reads a key. The second argument
        // lets the screen start, so the failure comes from the files alone.
        const EditorRun run(Keys{}, true, files);
        EXPECT_EQ(run.printedError, c.message) << c.name;
        EXPECT_EQ(run.printed, "") << c.name;
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.device.opened, 0) << c.name;
        EXPECT_TRUE(run.device.shown.empty()) << c.name;
    }
    ::unlink("123_CNF.BK1");
    ::unlink("123.CNF");
    // Back in the fixture's folder, now without either file; the run matters only for what it
    // leaves on disk.
    EditorRun(Keys{});
    EXPECT_FALSE(fileExists("123_CNF.BK1")) << "no backup without a configuration";
}

TEST_F(EditorTest, AScreenThatCannotStartEndsTheRunWithItsMessage) {
    // The fixture's files are in order here; false makes the screen fail to start.
    const EditorRun run({}, false);
    EXPECT_EQ(run.printedError, ScreenError);
    EXPECT_EQ(run.status, 1);
}

TEST_F(EditorTest, EachSaveFailureEndsWithItsOwnTextAndWritesNothing) {
    struct Case {
        const char* name;
        void (*meddle)(FaultyFileSystem& files);  // while the editor waits for a key
        std::string message;
        Bytes left;  // 123.CNF afterwards; empty when it is gone
    };
    // Must be built with the same arguments as the bytes in the "replaced" case, whose lambda
    // cannot capture this variable. At 512 bytes the new file is long enough, so only the
    // replacement can stop the save.
    const Bytes other = arbitraryBytes(512, 8);
    const Case cases[] = {
        {"removed", [](FaultyFileSystem&) { ::unlink("123.CNF"); },
         "ERROR - can't open file 123.CNF: No such file or directory\n", {}},
        {"replaced",
         [](FaultyFileSystem&) {
             writeFile("other", arbitraryBytes(512, 8));
             ::rename("other", "123.CNF");
         },
         std::string(ReplacedError), other},
        {"shrunk", [](FaultyFileSystem&) { ::truncate("123.CNF", 428); }, TooShortError,
         Bytes(original.begin(), original.begin() + 428)},
        {"read error", [](FaultyFileSystem& files) { files.setFault(Fault::readError); },
         "ERROR - can't read file 123.CNF: Input/output error\n", original},
        {"write error", [](FaultyFileSystem& files) { files.setFault(Fault::writeError); },
         "ERROR writing file 123.CNF: Input/output error - its backup is 123_CNF.BK1\n", original},
    };
    // Spoils the file or the file system between start-up and save: start-up has already read a
    // good configuration when the first key is asked for. Up gives F4 a change to write.
    struct MeddlingDevice : ScriptedDevice {
        MeddlingDevice(const Case& c, FaultyFileSystem& files)
            : ScriptedDevice(keys::up + keys::f4), meddle(c.meddle), files(files) {}
        InputEvent nextEvent(int timeoutMs) override {
            // No screen is recorded before the first read, so the meddling happens once.
            if (shown.empty()) meddle(files);
            return ScriptedDevice::nextEvent(timeoutMs);
        }
        void (*meddle)(FaultyFileSystem&);
        FaultyFileSystem& files;
    };
    for (const Case& c : cases) {
        writeFile("123.CNF", original);
        // Starts without a fault, so that start-up succeeds, and is declared before the device,
        // which keeps a reference to it.
        FaultyFileSystem files;
        MeddlingDevice device(c, files);
        TextScreen screen(device);
        std::string printed, printedError;
        FolderStore store(files);
        Editor editor(screen, store, [&](std::string_view text) { printed += text; },
                      [&](std::string_view text) { printedError += text; });
        EXPECT_EQ(editor.run(), 1) << c.name;
        EXPECT_EQ(printedError, c.message) << c.name;
        EXPECT_EQ(printed, "") << c.name;
        // A missing file counts as empty bytes, as in the "removed" case. After a write error the
        // file still has to hold its original bytes.
        EXPECT_EQ(fileExists("123.CNF") ? readFile("123.CNF") : Bytes{}, c.left) << c.name;
    }
}
