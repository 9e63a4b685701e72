// The editor on a real terminal beyond plain keys: the mouse, a terminal
// too small for the screen, a terminal type without an alternate screen,
// signals that the parent chose to ignore, the terminal going away, and a
// terminal that takes no output.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "driver/messages.h"
#include "e2e/editor_model.h"
#include "e2e/pty_terminal.h"
#include "e2e/screen_match.h"
#include "e2e/tmux_session.h"
#include "support/editor_run.h"
#include "support/reachable_binary.h"
#include "support/temp_dir.h"

namespace {

const std::string EditorCommand = std::string("TERM=xterm-256color ") + PALETTEMASTER_BINARY;

// The program that `user` runs: the build's own, or for user nobody a copy
// in a folder that user can enter, since the build folder may sit in a home
// folder only its owner enters. Empty where no copy could be made.
std::string programFor(PtyUser user) {
    return user == PtyUser::unprivileged ? reachableCopyOf(PALETTEMASTER_BINARY) : std::string(PALETTEMASTER_BINARY);
}

std::string sgrPress(int button, int row, int column) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

std::string sgrRelease(int row, int column) {
    return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "m";
}

std::string x10Report(int button, int row, int column) {
    return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
           static_cast<char>(32 + row);
}

std::string labelOnScreen(const CapturedScreen& screen) {
    std::string label;
    const std::string row = screen.text(7);
    for (int column = 50; column <= 78; ++column)
        label += column <= static_cast<int>(screen.rows.at(6).size()) ? screen.at(7, column).glyph : "";
    return label;
}

class TerminalModesE2eTest : public ::testing::Test {
protected:
    TerminalModesE2eTest() {
        original = withDefaultColors(arbitraryBytes(520, 41));
        writeFile(path("123.CNF"), original);
    }

    // Each run makes the backup afresh, as the screen model's run does.
    void start(const std::string& command = EditorCommand) {
        ::unlink(path("123_CNF.BK1").c_str());
        session = std::make_unique<TmuxSession>(folder.path(), command);
        ASSERT_TRUE(session->waitForText("Selected Area")) << "the editor did not start";
    }

    std::string showsModelOf(const Keys& values) {
        return waitForScreen(*session, editorModelAfter(original, values).screen, ColorDepth::twoHundredFiftySix);
    }

    bool labelBecomes(int area) {
        return session->waitFor(
            [&](const CapturedScreen& screen) { return labelOnScreen(screen) == AreaTable[area].label; },
            std::chrono::seconds(5));
    }

    std::string path(const std::string& name) const { return folder.path() + "/" + name; }

    // A fresh configuration and no backup, for a run as `user`, who may
    // then write both in the folder.
    void prepareRunAs(PtyUser user) {
        writeFile(path("123.CNF"), original, 0666);
        ::unlink(path("123_CNF.BK1").c_str());
        if (user == PtyUser::unprivileged) ::chmod(folder.path().c_str(), 0777);
    }

    TempDir folder;
    Bytes original;
    std::unique_ptr<TmuxSession> session;
};

}  // namespace

TEST_F(TerminalModesE2eTest, AClickOnTheMiniatureSelectsItsAreaAndTheWheelStepsInBothReportForms) {
    start();
    EXPECT_EQ(session->display("#{mouse_standard_flag}"), "1") << "button reporting is on with the screen";
    EXPECT_EQ(session->display("#{mouse_sgr_flag}"), "1");
    struct Case {
        const char* name;
        std::string bytes;
        int selected;
    };
    const Case cases[] = {
        {"SGR click on the cell pointer", sgrPress(0, 6, 7) + sgrRelease(6, 7), 2},
        {"SGR click on row number 1", sgrPress(0, 6, 2) + sgrRelease(6, 2), 1},
        {"X10 click on the negative value", x10Report(0, 8, 31) + x10Report(3, 8, 31), 3},
        {"a right click does nothing", sgrPress(2, 6, 7), 3},
        {"a click on the legend does nothing", sgrPress(0, 12, 60), 3},
        {"SGR wheel down", sgrPress(65, 12, 20), 4},
        {"X10 wheel down", x10Report(65, 12, 20), 5},
        {"SGR wheel up", sgrPress(64, 12, 20), 4},
        {"X10 click on a column letter", x10Report(0, 5, 18) + x10Report(3, 5, 18), 0},
        {"X10 wheel up at the first area", x10Report(64, 12, 20), 0},
    };
    for (const Case& c : cases) {
        session->sendBytes(c.bytes);
        session->sendKeys({"a"});  // a key after the report: the report was read whole
        EXPECT_TRUE(labelBecomes(c.selected)) << c.name;
    }
    // The selection reached by the mouse is the one PgUp and PgDn would
    // reach: PgDn three times and Up edit area 3 on the same screen.
    session->sendBytes(sgrPress(0, 8, 31));
    session->sendKeys({"Up"});
    EXPECT_EQ(showsModelOf(keys::pageDown * 3 + keys::up), "");
    session->sendKeys({"F4"});
    EXPECT_EQ(session->waitForExit(), 0);
    EXPECT_EQ(session->display("#{mouse_any_flag}"), "0") << "reporting is off once the terminal is given back";
    Bytes expected = original;
    expected[382] = 0x75;  // protected negative values: red (4) on light grey (7), one up: magenta (5)
    EXPECT_EQ(readFile(path("123.CNF")), expected);
}

TEST_F(TerminalModesE2eTest, TooSmallDropsEditsShowsTheSizeAsksOnTheNoticeAndComesBackAsItIs) {
    start();
    session->sendKeys({"Up"});
    ASSERT_EQ(showsModelOf(keys::up), "");
    session->resize(60, 20);
    ASSERT_TRUE(session->waitForText("Please enlarge the terminal to 80 x 25"));
    EXPECT_TRUE(session->waitForText("It is 60 x 20 now."));
    EXPECT_TRUE(session->waitForText("Press Esc to leave."));
    session->sendKeys({"Right", "NPage", "M-g", "Up"});  // unseen: dropped
    session->sendBytes(sgrPress(0, 6, 7));
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText(std::string(QuitPrompt))) << "the question is asked on the notice";
    EXPECT_FALSE(session->capture().contains("Press Esc to leave."));
    session->sendKeys({"n"});
    EXPECT_TRUE(session->waitForText("Press Esc to leave."));
    session->resize(80, 25);
    EXPECT_EQ(showsModelOf(keys::up + keys::esc + keys::typed("n")), "") << "the state as it was before";

    session->resize(70, 24);
    ASSERT_TRUE(session->waitForText("It is 70 x 24 now."));
    session->sendKeys({"Escape"});
    ASSERT_TRUE(session->waitForText(std::string(QuitPrompt)));
    session->sendKeys({"y"});
    EXPECT_EQ(session->waitForExit(), 0);
    EXPECT_TRUE(session->capture().contains(std::string(SignOffLine.substr(0, SignOffLine.size() - 1))));
    EXPECT_EQ(readFile(path("123.CNF")), original);
}

TEST_F(TerminalModesE2eTest, WithoutAnAlternateScreenTheExitTextStandsAloneOnTheClearedScreen) {
    const std::string signOff(SignOffLine.substr(0, SignOffLine.size() - 1));
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // each sent once the previous one took effect
        std::vector<std::string> rows;  // the screen's text from the top, the rest blank
    };
    const Case cases[] = {
        {"F4", {"Up", "F4"}, {signOff, "1 area saved in 123.CNF", std::string(NextStartLine.substr(0, NextStartLine.size() - 1)), "<<rc=0>>"}},
        {"Esc then y", {"Up", "Escape", "y"}, {signOff, "Nothing saved", "<<rc=0>>"}},
        {"Esc with nothing changed", {"Escape"}, {signOff, "No change to save", "<<rc=0>>"}},
        {"Esc after a change undone", {"Up", "u", "Escape"}, {signOff, "No change to save", "<<rc=0>>"}},
        {"Ctrl-C", {"C-c"}, {"Nothing saved", "<<rc=130>>"}},
    };
    for (const Case& c : cases) {
        writeFile(path("123.CNF"), original);
        start(std::string("TERM=linux ") + PALETTEMASTER_BINARY);
        EXPECT_EQ(session->display("#{alternate_on}"), "0") << c.name << ": the type has no alternate screen";
        for (const std::string& key : c.keys) {
            if (key == "y") {
                ASSERT_TRUE(session->waitForText(std::string(QuitPrompt))) << c.name;
            }
            session->sendKeys({key});
        }
        session->waitForExit();
        const CapturedScreen screen = session->capture();
        for (int row = 1; row <= ScreenRows; ++row) {
            std::string text = screen.text(row);
            text.erase(text.find_last_not_of(' ') + 1);
            const std::size_t index = static_cast<std::size_t>(row - 1);
            EXPECT_EQ(text, index < c.rows.size() ? c.rows[index] : "") << c.name << ": row " << row;
        }
    }
}

TEST_F(TerminalModesE2eTest, ASignalIgnoredWhenTheEditorStartsStaysIgnored) {
    struct Case {
        const char* name;
        std::string prefix;
        int signal;  // 0: Ctrl-C typed
    };
    const Case cases[] = {
        {"trap '' INT, Ctrl-C", "trap '' INT; ", 0},
        {"trap '' QUIT, SIGQUIT", "trap '' QUIT; ", SIGQUIT},
        {"nohup, SIGHUP", "trap '' HUP; ", SIGHUP},
    };
    for (const Case& c : cases) {
        writeFile(path("123.CNF"), original);
        // The subshell ignores the signal and becomes the editor, the
        // pane's shell's own child.
        start("(" + c.prefix + "exec env " + EditorCommand + ")");
        session->sendKeys({"Up"});
        ASSERT_EQ(showsModelOf(keys::up), "") << c.name;
        if (c.signal == 0) {
            session->sendKeys({"C-c"});
        } else {
            ASSERT_EQ(session->signalCommand(c.signal, PALETTEMASTER_BINARY), "") << c.name;
        }
        session->sendKeys({"Up"});
        EXPECT_EQ(showsModelOf(keys::up * 2), "") << c.name << ": still editing";
        session->sendKeys({"F4"});
        EXPECT_EQ(session->waitForExit(), 0) << c.name;
        Bytes expected = original;
        expected[AreaTable[0].attributeOffset] = 0x32;
        EXPECT_EQ(readFile(path("123.CNF")), expected) << c.name;
    }
}

// The editor itself is the session leader of a terminal of the test's own,
// so the hang-up's SIGHUP reaches it and no shell stands between. With
// SIGHUP ignored from the start (nohup), the lost terminal ends the run
// with status 1 instead, not by the signal it was told to ignore, and says
// why. Where the editor cannot open its terminal again by name, it writes
// through the description it shares, and the hang-up ends it the same way.
TEST_F(TerminalModesE2eTest, TheTerminalGoingAwayEndsTheRunByTheHangUpOrUnderNohupWithStatus1) {
    const std::string editor = "env TERM=xterm-256color " + shellQuote(PALETTEMASTER_BINARY);
    const std::string reachableEditor = "env TERM=xterm-256color " + shellQuote(programFor(PtyUser::unprivileged));
    struct Case {
        const char* name;
        std::string command;
        int signal;  // 0: ends with status 1 and says so in gone.txt
        PtyUser user = PtyUser::own;
    };
    const Case cases[] = {
        {"hang-up", editor, SIGHUP},
        {"hang-up, terminal unreachable by name", reachableEditor, SIGHUP, PtyUser::unprivileged},
        {"nohup", "nohup sh -c " + shellQuote("exec " + editor + " </dev/tty >/dev/tty 2>gone.txt"), 0},
    };
    for (const Case& c : cases) {
        if (c.user == PtyUser::unprivileged && !PtyTerminal::unprivilegedRunPossible()) continue;
        prepareRunAs(c.user);
        ::unlink(path("gone.txt").c_str());
        PtyTerminal terminal(folder.path(), c.command, c.user);
        ASSERT_TRUE(terminal.readUntil("Selected Area")) << c.name;
        terminal.type("\x1b[A");
        EXPECT_FALSE(terminal.readChange().empty()) << c.name << ": Up was shown";
        terminal.hangUp();
        const std::optional<int> status = terminal.waitForEnd(std::chrono::seconds(10));
        ASSERT_TRUE(status.has_value()) << c.name << ": still running after the hang-up";
        if (c.signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << c.name << ": wait status " << *status;
        } else {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << c.name << ": wait status " << *status;
            const Bytes said = readFile(path("gone.txt"));
            EXPECT_EQ(std::string(said.begin(), said.end()), TerminalGoneError) << c.name;
        }
        EXPECT_EQ(readFile(path("123.CNF")), original) << c.name;
    }
}

// Output stopped with Ctrl-S while a frame is to be written: the frame
// waits, yet a request to end acts at once, and the terminal's modes are
// given back though its output is still stopped.
TEST_F(TerminalModesE2eTest, ARequestToEndActsAtOnceWhileTheTerminalTakesNoOutput) {
    // (Ctrl-C is no case: typed, it starts the output again by itself.)
    // Where the terminal cannot be opened again by name, the frame waits in
    // a blocking write, which the signal must still cut short.
    struct Case {
        const char* name;
        int signal;
        PtyUser user = PtyUser::own;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM},
        {"SIGHUP", SIGHUP},
        {"SIGTERM, terminal unreachable by name", SIGTERM, PtyUser::unprivileged},
        {"SIGHUP, terminal unreachable by name", SIGHUP, PtyUser::unprivileged},
        {"SIGQUIT, terminal unreachable by name", SIGQUIT, PtyUser::unprivileged},
    };
    for (const Case& c : cases) {
        if (c.user == PtyUser::unprivileged && !PtyTerminal::unprivilegedRunPossible()) continue;
        prepareRunAs(c.user);
        const std::string program = programFor(c.user);
        ASSERT_FALSE(program.empty()) << c.name << ": no copy of the program that user nobody can reach";
        PtyTerminal terminal(folder.path(), "env TERM=xterm-256color " + shellQuote(program), c.user);
        ASSERT_TRUE(terminal.readUntil("Selected Area")) << c.name;
        EXPECT_EQ(terminal.ownDescriptions(), c.user == PtyUser::own ? 1 : 0) << c.name;
        terminal.type("\x13");  // Ctrl-S
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!terminal.outputStopped() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(terminal.outputStopped()) << c.name;
        // Up, read by the editor: its frame now waits for the terminal.
        const long before = terminal.bytesRead();
        if (before < 0) GTEST_SKIP() << "no count of the bytes a process read here";
        terminal.type("\x1b[A");
        while (terminal.bytesRead() < before + 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(terminal.bytesRead(), before + 3) << c.name << ": the editor did not read the key";
        ASSERT_EQ(terminal.signal(c.signal, program), "") << c.name;
        std::optional<int> status = terminal.waitForEnd(std::chrono::seconds(3));
        EXPECT_TRUE(status.has_value()) << c.name << ": it waited for the output to resume";
        EXPECT_NE(terminal.localModes() & ICANON, 0u) << c.name << ": line editing given back";
        EXPECT_NE(terminal.localModes() & ECHO, 0u) << c.name << ": echo given back";
        if (!status) {
            terminal.type("\x11");  // Ctrl-Q
            status = terminal.waitForEnd(std::chrono::seconds(5));
        }
        ASSERT_TRUE(status.has_value()) << c.name;
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signal) << c.name << ": wait status " << *status;
        EXPECT_EQ(terminal.sharedFlags() & O_NONBLOCK, 0) << c.name;
        EXPECT_EQ(readFile(path("123.CNF")), original) << c.name;
    }
}

// The file description that the editor shares with the shell keeps its
// flags while the editor repaints and after it ends, however it ends, both
// where the editor opens the terminal again by name for a non-blocking
// description of its own and where it cannot: another program reading the
// terminal next (a shell, cat) would otherwise find it non-blocking.
TEST_F(TerminalModesE2eTest, TheDescriptionSharedWithTheShellIsNeverMadeNonBlocking) {
    enum class Ending { save, killedAmidRepaints };
    struct Case {
        const char* name;
        PtyUser user;
        Ending ending;
    };
    const Case cases[] = {
        {"opened again by name, F4", PtyUser::own, Ending::save},
        {"opened again by name, SIGKILL amid repaints", PtyUser::own, Ending::killedAmidRepaints},
        {"unreachable by name, F4", PtyUser::unprivileged, Ending::save},
        {"unreachable by name, SIGKILL amid repaints", PtyUser::unprivileged, Ending::killedAmidRepaints},
    };
    for (const Case& c : cases) {
        if (c.user == PtyUser::unprivileged && !PtyTerminal::unprivilegedRunPossible()) continue;
        prepareRunAs(c.user);
        const std::string program = programFor(c.user);
        ASSERT_FALSE(program.empty()) << c.name << ": no copy of the program that user nobody can reach";
        PtyTerminal terminal(folder.path(), "env TERM=xterm-256color " + shellQuote(program), c.user);
        ASSERT_TRUE(terminal.readUntil("Selected Area")) << c.name;
        EXPECT_EQ(terminal.ownDescriptions(), c.user == PtyUser::own ? 1 : 0) << c.name << ": the path taken";
        EXPECT_EQ(terminal.sharedFlags() & O_NONBLOCK, 0) << c.name << ": before the run";
        // Each new size is a whole repaint; the flags are read all the while.
        bool everNonBlocking = false;
        for (int repaint = 0; repaint < 100 && !everNonBlocking; ++repaint) {
            terminal.resize(repaint % 2 == 0 ? 30 : 25, repaint % 2 == 0 ? 100 : 80);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            bool shown = false;
            while (std::chrono::steady_clock::now() < deadline) {
                everNonBlocking = everNonBlocking || (terminal.sharedFlags() & O_NONBLOCK) != 0;
                const bool more = terminal.readWaiting();
                if (shown && !more) break;
                shown = shown || more;
            }
        }
        EXPECT_FALSE(everNonBlocking) << c.name << ": made non-blocking during a repaint";
        if (c.ending == Ending::save) {
            terminal.type("\x1b[A\x1bOS");  // Up, F4
        } else {
            terminal.resize(25, 80);
            ASSERT_EQ(terminal.signal(SIGKILL, program), "") << c.name;
        }
        const std::optional<int> status = terminal.waitForEnd(std::chrono::seconds(10));
        ASSERT_TRUE(status.has_value()) << c.name;
        if (c.ending == Ending::save) {
            EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.name << ": wait status " << *status;
            EXPECT_NE(readFile(path("123.CNF")), original) << c.name << ": Up saved";
        } else {
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << c.name << ": wait status " << *status;
        }
        EXPECT_EQ(terminal.sharedFlags() & O_NONBLOCK, 0) << c.name << ": after the run";
    }
}
