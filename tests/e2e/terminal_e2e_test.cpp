// The text screen and keyboard on a real terminal, through the test probe.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/end_signals.h"
#include "e2e/screen_match.h"
#include "e2e/tmux_session.h"
#include "screen/probe_pattern.h"
#include "screen/scan_codes.h"
#include "screen/text_screen.h"
#include "support/checked_signal.h"
#include "support/scripted_device.h"
#include "support/temp_dir.h"

namespace {

// The probe's first screen, painted through the model alone.
ScreenImage probeModel() {
    ScriptedDevice device;
    TextScreen screen(device);
    paintProbePattern(screen);
    return screen.image();
}

// The values a PC keyboard read gives for an extended key, as the probe logs them.
std::vector<int> key(Key special, Modifier modifier = Modifier::none) {
    // An extended key arrives as two values, a 0 and then the scan code, so its expected list has
    // length two and valuesFor waits for both.
    return {0, specialKeyScanCode(special, modifier)};
}
std::vector<int> alt(char letter) { return {0, altLetterScanCode(letter)}; }

// Each test gets its own folder and log. start runs the probe in a tmux pane, and valuesFor then
// judges a key by what the probe adds to that log, so a session must be running before it is
// called.
class ProbeTest : public ::testing::Test {
protected:
    std::unique_ptr<TmuxSession> start(const std::string& term, const std::string& prefix = "",
                                       const std::string& suffix = "") {
        // The prefix stands before the TERM assignment, so it may hold further assignments or
        // whole shell commands, and must end in a space. The suffix follows the log argument
        // directly and brings its own semicolon.
        const std::string command =
            prefix + "TERM=" + term + " " + SCREEN_PROBE_BINARY + " " + shellQuote(log) + suffix;
        auto session = std::make_unique<TmuxSession>(folder.path(), command);
        // Waits for row 6 of the pattern, so that a test acts on a probe that has painted. This is
        // an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(session->waitFor([](const CapturedScreen& screen) { return screen.text(6).starts_with("X"); }))
            << "the probe did not paint";
        return session;
    }

    // Sends keys and waits until the probe has logged `count` more values.
    std::vector<int> valuesFor(const std::function<void()>& send, std::size_t count) {
        // New values are told from old ones by their position in the log alone, so it must be
        // quiet here: a late value from an earlier key would count as this one's.
        const std::size_t before = loggedValues(log).size();
        send();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<int> values;
        while ((values = loggedValues(log)).size() < before + count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // nothing more may follow
        // Read again after the pause, so that a surplus value makes the result longer than
        // expected and fails the caller's comparison. After a timeout the result is short and
        // fails in the same way.
        values = loggedValues(log);
        return std::vector<int>(values.begin() + static_cast<long>(std::min(before, values.size())), values.end());
    }

    // Must stay declared before log, whose initial value is built from this folder's path; members
    // are initialised in the order of declaration.
    TempDir folder;
    const std::string log = folder.path() + "/keys.log";
};

}  // namespace

TEST_F(ProbeTest, EveryByteAndColourPairShowsExactlyAtEachColourDepth) {
    struct Case {
        const char* term;
        ColorDepth depth;
    };
    const Case cases[] = {
        {"xterm-256color", ColorDepth::twoHundredFiftySix},
        {"tmux-256color", ColorDepth::twoHundredFiftySix},
        {"pm16", ColorDepth::sixteen},
        {"pmdirect", ColorDepth::direct},
        {"xterm", ColorDepth::eight},
        {"screen", ColorDepth::eight},
    };
    // A 16-colour and a direct-colour terminal described here, since a
    // fresh machine has neither.
    const std::string terminfo = folder.path() + "/terminfo";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // tic reads it. In pmdirect, a colour number below 8 is sent as a palette index, 4 giving
    // \E[34m, and a larger one is split into three bytes: 0x5555FF gives \E[38;2;85;85;255m.
    std::ofstream(folder.path() + "/terminals.src")
        << "pm16|terminal with 16 colours,\n"
           "\tcolors#16, pairs#256, use=xterm-256color,\n"
           "pmdirect|terminal with direct colour,\n"
           "\tRGB, colors#0x1000000, pairs#0x10000,\n"
           "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%d%;m,\n"
           "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%d%;m,\n"
           "\tuse=xterm-256color,\n";
    // The -x option keeps RGB, which is not a standard capability and would otherwise be dropped.
    // Both entries take the rest from xterm-256color, which the machine must already have.
    ASSERT_EQ(::system(("tic -x -o " + terminfo + " " + folder.path() + "/terminals.src").c_str()), 0);
    const ScreenImage model = probeModel();
    for (const Case& c : cases) {
        auto session = start(c.term, "TERMINFO=" + terminfo + " ");
        std::string differences;
        // The text is kept outside the lambda, so after a timeout it still holds the last
        // comparison and the failure names the differing cells.
        session->waitFor([&](const CapturedScreen& screen) {
            differences = screenDifferences(screen, model, c.depth);
            return differences.empty();
        }, std::chrono::seconds(3));
        EXPECT_EQ(differences, "") << c.term;
        ASSERT_EQ(session->signalCommand(SIGTERM, SCREEN_PROBE_BINARY), "") << c.term;
        session->waitForExit();
    }
}

TEST_F(ProbeTest, KeysGiveTheirPcKeyboardValues) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<int> values;
    };
    const std::vector<Case> cases = {
        {{"a"}, {'a'}},
        {{"Y"}, {'Y'}},
        {{"Enter"}, {13}},
        {{"BSpace"}, {8}},
        {{"Tab"}, {9}},
        {{"F1"}, key(Key::f1)},
        {{"F2"}, key(Key::f2)},
        {{"F3"}, key(Key::f3)},
        {{"F4"}, key(Key::f4)},
        {{"F5"}, key(Key::f5)},
        {{"F6"}, key(Key::f6)},
        {{"F7"}, key(Key::f7)},
        {{"F8"}, key(Key::f8)},
        {{"F9"}, key(Key::f9)},
        {{"F10"}, key(Key::f10)},
        {{"F11"}, key(Key::f11)},
        {{"F12"}, key(Key::f12)},
        {{"S-F1"}, key(Key::f1, Modifier::shift)},
        {{"S-F4"}, key(Key::f4, Modifier::shift)},
        {{"S-F5"}, key(Key::f5, Modifier::shift)},
        {{"S-F10"}, key(Key::f10, Modifier::shift)},
        {{"Home"}, key(Key::home)},
        {{"Up"}, key(Key::up)},
        {{"PPage"}, key(Key::pageUp)},
        {{"Left"}, key(Key::left)},
        {{"Right"}, key(Key::right)},
        {{"End"}, key(Key::end)},
        {{"Down"}, key(Key::down)},
        {{"NPage"}, key(Key::pageDown)},
        {{"IC"}, key(Key::insert)},
        {{"DC"}, key(Key::del)},
        {{"M-d"}, alt('d')},
        {{"M-g"}, alt('g')},
        {{"M-a"}, alt('a')},
        {{"M-z"}, alt('z')},
        {{"M-q"}, alt('q')},
    };
    auto session = start("xterm-256color");
    for (const Case& c : cases)
        EXPECT_EQ(valuesFor([&] { session->sendKeys(c.keys); }, c.values.size()), c.values)
            << c.keys[0];
    // The same keys in the other forms terminals send.
    const std::vector<std::pair<std::string, std::vector<int>>> raw = {
        {"\x1bOA", key(Key::up)},   {"\x1b[D", key(Key::left)},
        {"\x1bOH", key(Key::home)}, {"\x1b[4~", key(Key::end)},
        {"\x1b[[D", key(Key::f4)},  {"\x1b[14~", key(Key::f4)},
        {"\xe4", alt('d')},                {"\xc7", alt('g')},
    };
    // These bytes go in raw, not as tmux key names. The last two are letters with the top bit set:
    // 0x64, 'd', becomes 0xe4, and 0x47, a capital 'G', becomes 0xc7 yet must give the same values
    // as Alt with a small g.
    for (const auto& entry : raw)
        EXPECT_EQ(valuesFor([&] { session->sendBytes(entry.first); }, entry.second.size()), entry.second)
            << entry.first.substr(1);
}

// Timed from the write of the Esc byte into the probe's pseudo-terminal, as
// a terminal sends it, to the value in the log; a tmux client started per
// key would time its own start as well.
TEST_F(ProbeTest, ALoneEscArrivesWithin50Milliseconds) {
    // A new pseudo-terminal has no rows or columns, so the size is handed to forkpty and is in
    // place before the probe starts.
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int terminal = -1;
    const pid_t probe = forkpty(&terminal, nullptr, nullptr, &size);
    ASSERT_GE(probe, 0);
    if (probe == 0) {
        setenv("TERM", "xterm-256color", 1);
        execl(SCREEN_PROBE_BINARY, SCREEN_PROBE_BINARY, log.c_str(), static_cast<char*>(nullptr));
        // If execl fails, the child must leave here without running destructors; otherwise it
        // would go on through the test as a second copy and remove the shared folder.
        _exit(127);
    }
    // Ended however the test ends, and its terminal closed.
    struct EndProbe {
        pid_t pid;
        int terminal;
        ~EndProbe() {
            // The probe is ended before its terminal is closed, since closing this side first
            // would hang it up.
            endOwnChild(pid);
            close(terminal);
        }
    } endProbe{probe, terminal};
    // Keeps the probe's output flowing so that it never blocks on a full terminal.
    const auto drain = [&](std::chrono::milliseconds wait) {
        pollfd watched{terminal, POLLIN, 0};
        char buffer[65536];
        bool got = false;
        // Only the first poll waits; after a read the wait drops to 0, so the rest is taken as far
        // as it is ready. A closed terminal also wakes poll, and the failing read then ends the
        // loop.
        while (poll(&watched, 1, static_cast<int>(wait.count())) > 0 && read(terminal, buffer, sizeof buffer) > 0) {
            got = true;
            wait = std::chrono::milliseconds(0);
        }
        return got;
    };
    ASSERT_TRUE(drain(std::chrono::milliseconds(5000))) << "the probe wrote nothing";
    drain(std::chrono::milliseconds(100));
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::size_t before = loggedValues(log).size();
        const auto sent = std::chrono::steady_clock::now();
        // An Esc byte also begins sequences such as the one for Left, so the reader has to wait a
        // little before taking it as a key. That wait is what is measured here.
        ASSERT_EQ(write(terminal, "\x1b", 1), 1);
        // The drain of up to 1 ms serves as the pause between looks at the log. A lost Esc ends
        // the loop after 2 seconds and fails the limit below instead of hanging.
        while (loggedValues(log).size() == before &&
               std::chrono::steady_clock::now() - sent < std::chrono::seconds(2))
            drain(std::chrono::milliseconds(1));
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
        EXPECT_LT(elapsed.count(), 50) << "attempt " << attempt;
        ASSERT_FALSE(loggedValues(log).empty());
        EXPECT_EQ(loggedValues(log).back(), 27);
        drain(std::chrono::milliseconds(20));
    }
}

TEST_F(ProbeTest, EverySignalThatEndsTheRunGivesTheTerminalBackExactlyAndEndsByThatSignal) {
    std::vector<EndSignal> cases = EndSignals;
    // A shell reports death by a signal as 128 plus its number: 128 + 11 = 139 here and 128 + 6 =
    // 134 for the abort. An ordinary exit after catching the signal would give another status.
    cases.push_back({"a crash, SIGSEGV", SIGSEGV, 139});
    cases.push_back({"an abort, SIGABRT", SIGABRT, 134});
    for (const EndSignal& c : cases) {
        // No core file is left by the crash cases. The status is saved in rc before the second
        // stty overwrites it, and the closing subshell hands it on as the status of the whole
        // command.
        auto session = start("xterm-256color", "ulimit -c 0; stty -g > before; ",
                             "; rc=$?; stty -g > after; (exit $rc)");
        // Shows that the probe really changed these three states; without this, the checks after
        // its end would pass for a probe that had left the terminal alone.
        ASSERT_EQ(session->display("#{alternate_on}"), "1") << c.name;
        ASSERT_EQ(session->display("#{cursor_flag}"), "0") << c.name;
        ASSERT_EQ(session->display("#{mouse_any_flag}"), "1") << c.name;
        ASSERT_EQ(deliver(*session, c, SCREEN_PROBE_BINARY), "") << c.name;
        // Must come before the files are read, because the second stty runs only after the probe
        // has ended.
        EXPECT_EQ(session->waitForExit(), c.status) << c.name;
        EXPECT_EQ(session->display("#{alternate_on}"), "0") << c.name;
        EXPECT_EQ(session->display("#{cursor_flag}"), "1") << c.name;
        EXPECT_EQ(session->display("#{mouse_any_flag}"), "0") << c.name;
        std::ifstream before(folder.path() + "/before"), after(folder.path() + "/after");
        std::stringstream modesBefore, modesAfter;
        modesBefore << before.rdbuf();
        modesAfter << after.rdbuf();
        // Two missing or empty files would compare as equal, so the saved modes must hold
        // something first.
        EXPECT_FALSE(modesBefore.str().empty()) << c.name;
        EXPECT_EQ(modesAfter.str(), modesBefore.str()) << c.name;
    }
}
