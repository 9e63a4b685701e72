#include "config/folder_store.h"
#include "driver/editor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "config/builtin_schemes.h"
#include "config/config_image.h"
#include "driver/messages.h"
#include "support/editor_run.h"
#include "support/faulty_file_system.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

// A 123.CNF at the default colours with every other byte arbitrary.
Bytes defaultConfig(std::size_t size = 512) {
    return withDefaultColors(arbitraryBytes(size, 5));
}

std::string promptShown(const ScreenImage& image) {
    return rowText(image, QuitQuestionRegion.row, QuitQuestionRegion.column,
                   QuitQuestionRegion.column + QuitQuestionRegion.width - 1);
}

// The file with every area's byte from `colors`.
Bytes withColors(Bytes file, const AreaColors& colors) {
    placeColors(file, colors);
    return file;
}

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile("123.CNF", original);
        writeFile("123_CNF.BK1", original);
    }
    TempDir folder;
    const Bytes original = defaultConfig();
};

}  // namespace

TEST_F(EditorTest, EveryEditKeyChangesTheSavedByteWithinItsBounds) {
    struct Case {
        const char* name;
        Keys keys;
        int area;
        std::uint8_t saved;
    };
    const Case cases[] = {
        {"Up once", keys::up, 0, 0x31},
        {"Up past 15", keys::up * 20, 0, 0x3F},
        {"Down past 0", keys::pageDown + keys::down * 8, 1, 0x10},
        {"Right past 7", keys::pageDown + keys::right * 9, 1, 0x77},
        {"Left past 0", keys::left * 5, 0, 0x00},
        {"Alt+D resets the selected area", keys::up + keys::left + keys::altD, 0, 0x30},
        {"PgUp at area 0 stays", keys::pageUp + keys::up, 0, 0x31},
        {"PgDn then PgUp", keys::pageDown * 2 + keys::pageUp + keys::up, 1, 0x18},
        {"25 PgDn end at area 21", keys::pageDown * 25 + keys::down, 21, 0x07},
        {"Alt+G reselects area 0", keys::pageDown * 3 + keys::left + keys::altG + keys::up, 0, 0x31},
    };
    for (const Case& c : cases) {
        writeFile("123.CNF", original);
        const EditorRun run(c.keys + keys::f4);
        Bytes expected = original;
        expected[AreaTable[c.area].attributeOffset] = c.saved;
        EXPECT_EQ(readFile("123.CNF"), expected) << c.name;
        const bool changed = c.saved != original[AreaTable[c.area].attributeOffset];
        EXPECT_EQ(run.printed, std::string(SignOffLine) + (changed ? "1 area saved in 123.CNF\n" : "No change to save\n"))
            << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_FALSE(run.device.exhausted) << c.name;
    }
}

TEST_F(EditorTest, AltGResetsEveryAreaAndAltDOnlyTheSelected) {
    Bytes edited = original;
    for (int offset = 377; offset <= 399; ++offset) edited[offset] = static_cast<std::uint8_t>(offset);
    writeFile("123.CNF", edited);
    EditorRun(keys::pageDown + keys::altD + keys::f4);
    Bytes expected = edited;
    expected[378] = 0x17;
    EXPECT_EQ(readFile("123.CNF"), expected);

    writeFile("123.CNF", edited);
    const EditorRun run(keys::pageDown * 4 + keys::altG + keys::f4);
    expected = original;
    expected[380] = edited[380];
    EXPECT_EQ(readFile("123.CNF"), expected);
    EXPECT_EQ(labelShown(run.device.shown.back()), AreaTable[0].label);
}

TEST_F(EditorTest, F2StepsThroughTheBuiltInSchemesAndBackToTheColoursBefore) {
    Bytes edited = original;
    for (int offset = 377; offset <= 399; ++offset) edited[offset] = static_cast<std::uint8_t>(offset & 0x7F);
    const auto scheme = [&](std::string_view name) { return withColors(edited, findBuiltinScheme(name)->colors); };
    Bytes pointerUp = scheme("amber");
    pointerUp[AreaTable[2].attributeOffset] = 0x6F;  // amber's cell pointer, text one up
    struct Case {
        const char* name;
        Keys keys;
        Bytes saved;
    };
    const Case cases[] = {
        {"F2 once: the first in the list", keys::f2, scheme(BuiltinSchemes[0].name)},
        {"F2 five times", keys::f2 * 5, scheme("amber")},
        {"F2 after the last: the colours as loaded", keys::f2 * static_cast<int>(BuiltinSchemes.size() + 1), edited},
        {"selection keys keep the stepping", keys::f2 + keys::pageDown * 3 + keys::f2 * 4, scheme("amber")},
        {"an edit goes on from the scheme", keys::f2 * 5 + keys::pageDown * 2 + keys::up, pointerUp},
        {"after an edit F2 starts again", keys::f2 * 5 + keys::up + keys::f2 * 5, scheme("amber")},
        {"the colours before include edits", keys::up + keys::f2 * 8,
         [&] {
             Bytes up = edited;
             ++up[AreaTable[0].attributeOffset];
             return up;
         }()},
    };
    for (const Case& c : cases) {
        writeFile("123.CNF", edited);
        const EditorRun run(c.keys + keys::f4);
        EXPECT_EQ(readFile("123.CNF"), c.saved) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }

    // The status line names the scheme until an edit; the selection stays.
    const struct {
        Keys keys;
        const char* status;
    } screens[] = {
        {keys::pageDown * 2 + keys::f2 * 5, "Scheme: amber (F2 for the next)"},
        {keys::pageDown * 2 + keys::f2 * 5 + keys::up, "Backup file 123_CNF.BK1 exists"},
        {keys::pageDown * 2 + keys::f2 * 5 + keys::up + keys::f2 * 3, "Scheme: monochrome (F2 for the next)"},
    };
    for (const auto& c : screens) {
        writeFile("123.CNF", edited);
        const EditorRun run(c.keys + keys::f4);
        const ScreenImage& last = run.device.shown.back();  // as the F4 came
        EXPECT_EQ(statusShown(last), c.status);
        EXPECT_EQ(labelShown(last), AreaTable[2].label);
    }
    writeFile("123.CNF", edited);
    const EditorRun amber(keys::f2 * 5 + keys::f4);
    EXPECT_EQ(amber.device.shown.back().at(6, 5).background, 6) << "the cell pointer repainted in amber";
}

TEST_F(EditorTest, OtherKeysChangeNeitherTheFileNorTheScreen) {
    const EditorRun run(keys::typed("a7") + keys::enter + keys::backspace + keys::tab + keys::f1 + keys::home + keys::shiftF4 + keys::f4);
    EXPECT_EQ(readFile("123.CNF"), original);
    EXPECT_EQ(run.printed, std::string(SignOffLine) + "No change to save\n");
    ASSERT_FALSE(run.device.shown.empty());
    for (const ScreenImage& image : run.device.shown) EXPECT_EQ(image.cells, run.device.shown.front().cells);
}

TEST_F(EditorTest, TheSelectedAreasLabelShowsInItsCurrentColours) {
    const EditorRun run(keys::pageDown + keys::up + keys::right + keys::f4);
    const ScreenImage& last = run.device.shown.back();
    EXPECT_EQ(labelShown(last), AreaTable[1].label);
    EXPECT_EQ(last.at(7, 50), (Cell{' ', 8, 2}));
    EXPECT_EQ(last.at(6, 1).foreground, 8) << "the row number 1 belongs to area 1";
    EXPECT_EQ(last.at(6, 1).background, 2);
    EXPECT_EQ(last.at(7, 49).glyph, 0xDB) << "the panel edge stays";
}

TEST_F(EditorTest, TheQuitPromptAnswersKeepEditingUnlessY) {
    struct Case {
        const char* name;
        Keys answer;
    };
    const Case cases[] = {
        {"n", keys::typed("n")}, {"Enter", keys::enter}, {"Esc", keys::esc}, {"F4", keys::f4}, {"Up", keys::up},
    };
    for (const Case& c : cases) {
        writeFile("123.CNF", original);
        const EditorRun run(keys::up + keys::esc + c.answer + keys::f4);
        const std::size_t promptRead = 2;  // the reads: Up, Esc, then the answer
        ASSERT_GT(run.device.shown.size(), promptRead + 1) << c.name;
        EXPECT_EQ(promptShown(run.device.shown[promptRead]), QuitPrompt) << c.name;
        EXPECT_EQ(run.device.shown[promptRead].at(22, 51), (Cell{' ', 15, 4})) << c.name;
        EXPECT_EQ(promptShown(run.device.shown[promptRead + 1]), std::string(QuitPrompt.size(), ' ')) << c.name;
        EXPECT_EQ(run.device.shown[promptRead + 1].at(22, 51), (Cell{' ', 0, 0})) << c.name;
        Bytes expected = original;
        expected[377] = 0x31;
        EXPECT_EQ(readFile("123.CNF"), expected) << c.name << ": the edit is kept and saved";
        EXPECT_EQ(run.printed, std::string(SignOffLine) + "1 area saved in 123.CNF\n") << c.name;
    }
}

TEST_F(EditorTest, EscThenYLeavesTheFileUntouched) {
    for (const char* yes : {"y", "Y"}) {
        writeFile("123.CNF", original);
        ::chmod("123.CNF", 0644);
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
        EXPECT_EQ(readFile(c.backup), c.status.ends_with("exists") ? *c.before : original) << c.status;
        EXPECT_EQ(directoryNames().size(), 2u) << c.status;
        ::unlink(c.backup);
    }
}

TEST_F(EditorTest, StartUpFailuresEndBeforeTheScreenIsTouched) {
    struct Case {
        const char* name;
        void (*make)();
        std::string message;
        Fault fault = Fault::none;
    };
    const Case cases[] = {
        {"missing", [] { ::unlink("123.CNF"); }, "ERROR - can't open file 123.CNF: No such file or directory\n"},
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
        TempDir other;
        writeFile("123.CNF", original);
        writeFile("123_CNF.BK1", original);
        c.make();
        FaultyFileSystem files(c.fault);
        const EditorRun run(Keys{}, true, files);
        EXPECT_EQ(run.printedError, c.message) << c.name;
        EXPECT_EQ(run.printed, "") << c.name;
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.device.opened, 0) << c.name;
        EXPECT_TRUE(run.device.shown.empty()) << c.name;
    }
    ::unlink("123_CNF.BK1");
    ::unlink("123.CNF");
    EditorRun(Keys{});
    EXPECT_FALSE(fileExists("123_CNF.BK1")) << "no backup without a configuration";
}

TEST_F(EditorTest, AScreenThatCannotStartEndsTheRunWithItsMessage) {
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
    struct MeddlingDevice : ScriptedDevice {
        MeddlingDevice(const Case& c, FaultyFileSystem& files)
            : ScriptedDevice(keys::up + keys::f4), meddle(c.meddle), files(files) {}
        InputEvent nextEvent(int timeoutMs) override {
            if (shown.empty()) meddle(files);
            return ScriptedDevice::nextEvent(timeoutMs);
        }
        void (*meddle)(FaultyFileSystem&);
        FaultyFileSystem& files;
    };
    for (const Case& c : cases) {
        writeFile("123.CNF", original);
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
        EXPECT_EQ(fileExists("123.CNF") ? readFile("123.CNF") : Bytes{}, c.left) << c.name;
    }
}
