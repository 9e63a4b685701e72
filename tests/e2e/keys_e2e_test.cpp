// Keys as real terminals send them, acting in the real programs: Alt as a
// UTF-8 character, a key the terminal's own description names, and the
// short wait that joins the bytes of a key split across reads.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "driver/messages.h"
#include "e2e/editor_model.h"
#include "e2e/screen_match.h"
#include "e2e/tmux_session.h"
#include "support/checked_signal.h"
#include "support/editor_run.h"
#include "support/key_gaps.h"
#include "support/pc_key_values.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// A 123.CNF whose 22 colour bytes are the defaults, the rest arbitrary.
Bytes configWithDefaultColors() { return withDefaultColors(arbitraryBytes(500, 7)); }

// The screen probe in an 80 x 25 pseudo-terminal of its own, so that the
// test decides to the millisecond when each byte reaches it.
class ProbeInPty {
public:
    explicit ProbeInPty(const std::string& log) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty");
        if (pid_ == 0) {
            setenv("TERM", "xterm-256color", 1);
            execl(SCREEN_PROBE_BINARY, SCREEN_PROBE_BINARY, log.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~ProbeInPty() {
        endOwnChild(pid_);
        close(master_);
    }
    ProbeInPty(const ProbeInPty&) = delete;
    ProbeInPty& operator=(const ProbeInPty&) = delete;

    void send(const std::string& bytes) {
        if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("write to the pseudo-terminal");
    }

    // Reads what the probe has written, so that it never blocks on output.
    void drain() {
        pollfd watched{master_, POLLIN, 0};
        while (poll(&watched, 1, 1) > 0 && (watched.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) return;
            output_.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Polls until `ready` holds or the deadline passes, reading the output meanwhile.
    bool waitFor(const std::function<bool()>& ready,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            drain();
            if (ready()) return true;
            if (Clock::now() > deadline) return false;
        }
    }

    const std::string& output() const { return output_; }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
};

}  // namespace

TEST(KeysE2e, TheUtf8FormOfAltActsInTheEditor) {
    TempDir folder;
    const Bytes original = configWithDefaultColors();
    writeFile(folder.path() + "/123.CNF", original);
    TmuxSession session(folder.path(), "TERM=xterm-256color " + std::string(PALETTEMASTER_BINARY));
    struct Step {
        const char* name;
        std::vector<std::string> keys;  // by tmux's names
        std::string bytes;              // then these, as the terminal sends them
        Keys values;
    };
    const Step steps[] = {
        {"two areas edited", {"Right", "Right", "NPage", "Up", "Left"}, "",
         keys::right * 2 + keys::pageDown + keys::up + keys::left},
        {"Alt+D as C3 A4 resets the selected area", {}, "\xc3\xa4", keys::altD},
        {"Alt+G as C3 87 resets every area", {"NPage"}, "\xc3\x87", keys::pageDown + keys::altG},
    };
    Keys typed;
    for (const Step& step : steps) {
        // Each step starts from a screen the last one changed, so a key
        // that did nothing leaves a difference.
        session.sendKeys(step.keys);
        if (!step.bytes.empty()) session.sendBytes(step.bytes);
        typed = typed + step.values;
        const ScreenImage model = editorModelAfter(original, typed).screen;
        EXPECT_EQ(waitForScreen(session, model, ColorDepth::twoHundredFiftySix), "") << step.name;
        session.sendKeys({"Right"});
        typed = typed + keys::right;
    }
}

TEST(KeysE2e, AKeyOfTheTerminalsOwnDescriptionActs) {
    TempDir folder;
    const std::string terminfo = folder.path() + "/terminfo";
    // A terminal type whose F4 sends what no built-in form knows.
    std::ofstream(folder.path() + "/keys.src") << "pmkeys|terminal with an unusual F4,\n"
                                                  "\tkf4=\\E[44~, use=xterm-256color,\n";
    ASSERT_EQ(std::system(("tic -x -o " + terminfo + " " + folder.path() + "/keys.src").c_str()), 0);
    const Bytes original = configWithDefaultColors();
    writeFile(folder.path() + "/123.CNF", original);
    TmuxSession session(folder.path(),
                        "TERMINFO=" + terminfo + " TERM=pmkeys " + std::string(PALETTEMASTER_BINARY));
    ASSERT_TRUE(session.waitForText("Selected Area"));
    session.sendKeys({"Up"});
    session.sendBytes("\x1b[44~");
    EXPECT_EQ(session.waitForExit(), 0);
    EXPECT_TRUE(session.waitForText(std::string(SignOffLine.substr(0, SignOffLine.size() - 1))));
    // Up raised the Worksheet Frame's text colour from black to blue: 0x30 became 0x31.
    Bytes saved = original;
    saved.at(377) = 0x31;
    EXPECT_EQ(original.at(377), 0x30);
    EXPECT_EQ(readFile(folder.path() + "/123.CNF"), saved);
}

// Within the wait for the rest of a sequence (5 ms) the bytes are one key,
// past it (40 ms) the keys of its bytes.
TEST(KeysE2e, AKeySplitBy5MillisecondsIsOneKeyBy40ItIsTheKeysOfItsBytes) {
    TempDir folder;
    const std::string log = folder.path() + "/keys.log";
    ProbeInPty probe(log);
    ASSERT_TRUE(probe.waitFor([&] { return probe.output().find('X') != std::string::npos; }))
        << "the probe did not paint";
    struct Case {
        std::string first, rest;
        int gapMs;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"\x1b[", "A", GapWithinTheWaitMs, {0, ExtendedKey::Up}},
        {"\x1b[", "A", GapPastTheWaitMs, {EscapeValue, '[', 'A'}},
        {"\xc3", "\xa4", GapWithinTheWaitMs, {0, ExtendedKey::AltD}},
        {"\xc3", "\xa4", GapPastTheWaitMs, {0, altLetterScanCode('c')}},
    };
    // Each case ends with a plain key, which marks where its values end.
    constexpr int Marker = 'z';
    // A busy machine can hold the sender up past the wait; a case whose gap
    // must stay within it is then run again, a few times at most.
    constexpr int MostAttempts = 20;
    for (const Case& c : cases) {
        for (int attempt = 1;; ++attempt) {
            const std::size_t before = loggedValues(log).size();
            probe.send(c.first);
            const auto sent = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
            probe.send(c.rest + static_cast<char>(Marker));
            const auto gap = std::chrono::steady_clock::now() - sent;
            std::vector<int> values;
            ASSERT_TRUE(probe.waitFor([&] {
                values = loggedValues(log);
                return values.size() > before && values.back() == Marker;
            })) << "split by " << c.gapMs << " ms: the probe did not read the keys";
            if (c.gapMs < SequenceWaitMs && gap >= std::chrono::milliseconds(SequenceWaitMs) &&
                attempt < MostAttempts)
                continue;
            values.erase(values.begin(), values.begin() + static_cast<long>(before));
            values.pop_back();
            EXPECT_EQ(values, c.values) << "split by " << c.gapMs << " ms";
            break;
        }
    }
}
