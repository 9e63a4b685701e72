// The editor under faults: signals in the middle of editing, files changed
// behind its back, a full disk, an unreadable backup, a terminal resized
// while keys arrive, suspension.

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "driver/messages.h"
#include "e2e/editor_model.h"
#include "e2e/end_signals.h"
#include "e2e/screen_match.h"
#include "e2e/tmux_session.h"
#include "support/editor_run.h"
#include "support/reachable_binary.h"
#include "support/temp_dir.h"

namespace {

// Root passes over file permissions, so the tests of refused access run the editor under another
// user and group, with no extra groups. The blank at the end separates this from the command that
// follows.
constexpr const char* Unprivileged = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

class FaultE2eTest : public ::testing::Test {
protected:
    // The folder is open to everyone, so the unprivileged editor can create its backup there and
    // is stopped only by the permissions a test sets on the files.
    FaultE2eTest() {
        original = withDefaultColors(arbitraryBytes(700, 33));
        writeFile(path("123.CNF"), original);
        ::chmod(folder.path().c_str(), 0777);
    }

    // An empty `in` means the test's own folder.
    void startEditor(const std::string& prefix = "", const std::string& in = "") {
        const std::string folderPath = in.empty() ? folder.path() : in;
        // Another user may not reach the build folder, but reaches a copy.
        const std::string binary = prefix.empty() ? PALETTEMASTER_BINARY : reachableCopyOf(PALETTEMASTER_BINARY);
        // TERM is set through env because the prefix runs a program, which would take a bare
        // TERM=... for the name of the command.
        session = std::make_unique<TmuxSession>(folderPath, prefix + "env TERM=xterm-256color " + binary);
    }

    bool editorShown() { return session->waitForText("Selected Area"); }

    // Takes the editor's key events, while sendKeys takes tmux names, so a test must keep the two
    // lists in step. The model starts from `original`, not from what the file holds now.
    std::string waitForModel(const Keys& typed) {
        return waitForScreen(*session, editorModelAfter(original, typed).screen, ColorDepth::twoHundredFiftySix);
    }

    std::string path(const std::string& name) const { return folder.path() + "/" + name; }

    TempDir folder;
    Bytes original;
    // Destroyed before `folder`, as it is declared after it.
    std::unique_ptr<TmuxSession> session;
};

// Checked in order of cost: being root, having a copy of the program others can reach, and a trial
// run of setpriv itself. The tests are skipped if one of them fails.
bool canRunUnprivileged() {
    return geteuid() == 0 && !reachableCopyOf(PALETTEMASTER_BINARY).empty() &&
           ::system("setpriv --reuid=65534 true 2>/dev/null") == 0;
}

}  // namespace

TEST_F(FaultE2eTest, SignalsInTheMiddleOfEditingSaveNothingAndRestoreTheTerminal) {
    for (const EndSignal& c : EndSignals) {
        // The file and the missing backup are put back, so each way of ending meets a first run.
        writeFile(path("123.CNF"), original);
        ::unlink(path("123_CNF.BK1").c_str());
        startEditor();
        ASSERT_TRUE(editorShown()) << c.name;
        session->sendKeys({"Up", "Right", "NPage", "Up"});
        // The signal must come while edits are pending. Without this wait it could arrive before
        // the keys were read, and an unchanged file would prove nothing.
        ASSERT_EQ(waitForModel(keys::up + keys::right + keys::pageDown + keys::up), "") << c.name;
        // An empty string means it was sent. Otherwise the text says why not.
        ASSERT_EQ(deliver(*session, c, PALETTEMASTER_BINARY), "") << c.name;
        // The status is 128 plus the signal's number, as a shell reports it: SIGTERM is 15, which
        // gives 143.
        EXPECT_EQ(session->waitForExit(), c.status) << c.name;
        EXPECT_EQ(session->display("#{alternate_on}"), "0") << c.name;
        EXPECT_EQ(session->display("#{cursor_flag}"), "1") << c.name;
        EXPECT_EQ(readFile(path("123.CNF")), original) << c.name;
    }
}

TEST_F(FaultE2eTest, AnotherProgramsChangesWhileTheEditorWaitsSurviveTheSave) {
    startEditor();
    ASSERT_TRUE(editorShown());
    Bytes meddled = original;  // every byte, the colour being edited included
    // Adds one to each byte, with 0xFF wrapping to 0, so no byte keeps its old value and a save
    // that wrote back the bytes read at the start would be noticed.
    for (std::uint8_t& byte : meddled) byte = static_cast<std::uint8_t>(byte + 1);
    writeFile(path("123.CNF"), meddled);
    session->sendKeys({"Up", "F4"});
    EXPECT_EQ(session->waitForExit(), 0);
    Bytes expected = meddled;
    expected[AreaTable[0].attributeOffset] = 0x31;  // the user's change wins where both changed
    EXPECT_EQ(readFile(path("123.CNF")), expected);
}

TEST_F(FaultE2eTest, AReadOnlyConfigurationIsRefusedAtStartAndAtSave) {
    if (!canRunUnprivileged()) GTEST_SKIP() << "cannot run the editor as an unprivileged user here";
    ::chmod(path("123.CNF").c_str(), 0444);
    // The file can still be read here. The missing right to write is enough to end the run at the
    // start.
    startEditor(Unprivileged);
    EXPECT_EQ(session->waitForExit(), 1);
    EXPECT_TRUE(session->capture().contains("ERROR - can't open file 123.CNF: Permission denied"));

    ::chmod(path("123.CNF").c_str(), 0666);
    // Starts with a writable file and takes the right away only once the editor is on view, so it
    // is the save that fails.
    startEditor(Unprivileged);
    ASSERT_TRUE(editorShown());
    ::chmod(path("123.CNF").c_str(), 0444);
    // Up makes a change, so that F4 has to open the file for writing.
    session->sendKeys({"Up", "F4"});
    EXPECT_EQ(session->waitForExit(), 1);
    EXPECT_TRUE(session->capture().contains("ERROR - can't open file 123.CNF: Permission denied"));
    EXPECT_FALSE(session->capture().contains("denied<<rc=1>>")) << "the message ends its line";
    EXPECT_EQ(readFile(path("123.CNF")), original);
}

TEST_F(FaultE2eTest, AnUnreadableBackupEndsTheRunAndStaysAsItWas) {
    if (!canRunUnprivileged()) GTEST_SKIP() << "cannot run the editor as an unprivileged user here";
    ::chmod(path("123.CNF").c_str(), 0666);
    // The backup exists but has no permissions at all, so the editor can neither read it nor take
    // it for missing.
    writeFile(path("123_CNF.BK1"), {7, 7, 7}, 0000);
    startEditor(Unprivileged);
    EXPECT_EQ(session->waitForExit(), 1);
    EXPECT_TRUE(session->capture().contains("ERROR creating backup file 123_CNF.BK1: Permission denied"));
    ::chmod(path("123_CNF.BK1").c_str(), 0644);
    EXPECT_EQ(readFile(path("123_CNF.BK1")), (Bytes{7, 7, 7}));
    // Just the configuration and the backup: no temporary file is left.
    EXPECT_EQ(directoryNames(folder.path()).size(), 2u);
}

TEST_F(FaultE2eTest, AFullDiskEndsTheRunWithTheBackupMessageAndNoPartialCopy) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string small = path("small");
    ::mkdir(small.c_str(), 0777);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    // Unmounts however the test ends, a failed check included, and before the fixture's folder is
    // destroyed. MNT_DETACH lets this work while the session still has its working folder there.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    // 40 KiB fits into the 64 KiB file system once but not twice, so the space runs out while the
    // backup is being written.
    Bytes big = arbitraryBytes(40 * 1024, 4);
    std::copy(original.begin(), original.begin() + 429, big.begin());
    writeFile(small + "/123.CNF", big);
    startEditor("", small);
    EXPECT_EQ(session->waitForExit(), 1);
    EXPECT_TRUE(session->capture().contains("ERROR creating backup file 123_CNF.BK1"));
    // The part of the backup already written has to be gone.
    EXPECT_EQ(directoryNames(small), std::vector<std::string>{"123.CNF"});
    EXPECT_EQ(readFile(small + "/123.CNF"), big);
}

TEST_F(FaultE2eTest, ATerminalMadeTooSmallAndBackAgainAndAgainWhileKeysArrive) {
    startEditor();
    ASSERT_TRUE(editorShown());
    Keys typed;
    for (int round = 0; round < 4; ++round) {
        // 60 to 63 columns by 20 rows, too small both ways and a new size each round.
        session->resize(60 + round, 20);
        // The keys below must arrive while the message is shown, so it is waited for first.
        EXPECT_TRUE(session->waitForText("Please enlarge the terminal to 80 x 25")) << round;
        session->sendKeys({"Up", "NPage"});  // unseen, so dropped
        session->resize(80, 25);
        // `typed` lacks the two keys sent above. Had they been read, the colour and the selected
        // area would differ from the model.
        EXPECT_EQ(waitForModel(typed), "") << round;
        session->resize(100, 30);  // larger: the screen stays at the top left
        session->sendKeys({"Right"});
        // One step per round: background 3 reaches 7, the upper bound, in the fourth round, so
        // each press still changes the screen.
        typed = typed + keys::right;
        EXPECT_EQ(waitForModel(typed), "") << round;
        session->resize(80, 25);
    }
    session->sendKeys({"F4"});
    EXPECT_EQ(session->waitForExit(), 0);
}

TEST_F(FaultE2eTest, CtrlZSuspendsAndResumingRepaints) {
    // Suspension needs a shell with job control, as a user has.
    session = std::make_unique<TmuxSession>(folder.path(), "exec bash --norc --noprofile -i");
    // Typed into the shell as a command line, since the session runs bash here and not the editor.
    session->sendKeys({"TERM=xterm-256color " + std::string(PALETTEMASTER_BINARY), "Enter"});
    ASSERT_TRUE(editorShown());
    session->sendKeys({"Up"});
    ASSERT_EQ(waitForModel(keys::up), "");
    session->sendKeys({"C-z"});
    // Leaving the alternate screen shows that the terminal was given back before the process
    // stopped.
    EXPECT_TRUE(session->waitFor([&](const CapturedScreen&) { return session->display("#{alternate_on}") == "0"; }));
    EXPECT_TRUE(session->waitForText("Stopped"));
    EXPECT_EQ(session->display("#{mouse_any_flag}"), "0") << "mouse reporting is off while suspended";
    session->sendKeys({"fg", "Enter"});
    // No key was sent to the editor since it was stopped, so the full screen must come from its
    // own repainting.
    EXPECT_EQ(waitForModel(keys::up), "");
    EXPECT_EQ(session->display("#{mouse_any_flag}"), "1") << "and on again once resumed";
    session->sendKeys({"Up"});
    EXPECT_EQ(waitForModel(keys::up * 2), "") << "a key after resuming is read";
    session->sendKeys({"F4"});
    // The shell lives on, so there is no exit to wait for and the closing line marks the end
    // instead. Its last character, the line end, is cut off because screen text doesn't hold it.
    EXPECT_TRUE(session->waitForText(std::string(SignOffLine.substr(0, SignOffLine.size() - 1))));
    Bytes expected = original;
    expected[AreaTable[0].attributeOffset] = 0x32;  // text 0 raised twice on background 3
    EXPECT_EQ(readFile(path("123.CNF")), expected);
}
