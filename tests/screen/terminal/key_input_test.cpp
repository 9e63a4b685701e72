// The key input on a pipe standing in for the terminal: whole reads, the
// wait for the rest of a split escape sequence, mouse reports, end of input.

#include "screen/terminal/key_input.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/key_gaps.h"
#include "support/key_press_text.h"

namespace {

class Pipe {
public:
    Pipe() {
        int ends[2];
        if (::pipe(ends) != 0) throw std::runtime_error("pipe");
        read_ = ends[0];
        write_ = ends[1];
    }
    ~Pipe() {
        ::close(read_);
        closeWriter();
    }
    void send(const std::string& bytes) const {
        if (::write(write_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("write");
    }
    void closeWriter() {
        if (write_ >= 0) ::close(write_);
        write_ = -1;
    }
    int reader() const { return read_; }

private:
    int read_ = -1;
    int write_ = -1;
};

std::string describe(const InputEvent& event) {
    switch (event.kind) {
    case InputKind::key: return describe(event.press);
    case InputKind::click: return "click " + std::to_string(event.row) + "," + std::to_string(event.column);
    case InputKind::wheelUp: return "wheel up";
    case InputKind::wheelDown: return "wheel down";
    case InputKind::endRequest: return "end";
    case InputKind::timedOut: return "timed out";
    }
    return "?";
}

// How often a case whose gap must stay within the wait is run again when the
// sending thread, held up by a busy machine, made the gap longer than that.
constexpr int MostAttempts = 20;

// The first `count` events, or fewer if the input ends.
std::vector<std::string> eventsOf(KeyInput& input, std::size_t count) {
    std::vector<std::string> events;
    InputEvent event;
    while (events.size() < count && input.next(event) == InputRead::event) events.push_back(describe(event));
    return events;
}

}  // namespace

TEST(KeyInput, ASequenceSplitByLessThanTheWaitIsOneKeyAndByMoreItIsNot) {
    for (const int gapMs : {GapWithinTheWaitMs, GapPastTheWaitMs}) {
        for (int attempt = 1;; ++attempt) {
            Pipe pipe;
            KeyInput input(pipe.reader());
            std::chrono::steady_clock::duration gap{};
            std::thread sender([&] {
                pipe.send("\x1b[");
                const auto sent = std::chrono::steady_clock::now();
                std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
                pipe.send("A");
                gap = std::chrono::steady_clock::now() - sent;
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                pipe.closeWriter();
            });
            const std::vector<std::string> events = eventsOf(input, 10);
            sender.join();
            if (gapMs < SequenceWaitMs) {
                if (gap >= std::chrono::milliseconds(SequenceWaitMs) && attempt < MostAttempts) continue;
                EXPECT_EQ(events, (std::vector<std::string>{"Up (0x48)"})) << "split by " << gapMs << " ms: Up";
            } else {
                // What the lone "ESC [" gives is the decoder's to say; the A that
                // came too late is a key of its own.
                ASSERT_FALSE(events.empty()) << "split by " << gapMs << " ms";
                EXPECT_EQ(events.back(), "'A'") << "split by " << gapMs << " ms";
                EXPECT_EQ(std::count(events.begin(), events.end(), "Up (0x48)"), 0) << "split by " << gapMs << " ms";
            }
            break;
        }
    }
}

TEST(KeyInput, MouseReportsBecomeClicksAndWheelStepsBetweenKeysAndTheEndOfInputCloses) {
    Pipe pipe;
    KeyInput input(pipe.reader());
    pipe.send("a\x1b[<0;7;6M\x1b[<0;7;6m\x1b[<65;1;1Mb\x1b[M !(\x1b[M#!(\x1b[M` !");
    EXPECT_EQ(eventsOf(input, 6),
              (std::vector<std::string>{"'a'", "click 6,7", "wheel down", "'b'",
                                        "click 8,1", "wheel up"}));
    pipe.closeWriter();
    InputEvent event;
    EXPECT_EQ(input.next(event), InputRead::closed);
}

// A time limit ends a wait that no key came into, and only such a wait: a
// key already there is read at once, and one begun in time is read whole
// even where the rest of it comes after the limit.
TEST(KeyInput, ATimeLimitEndsAWaitWithNoKeyButNeverCutsAKeyBegunInTime) {
    Pipe pipe;
    KeyInput input(pipe.reader());
    InputEvent event;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(input.next(event, 60), InputRead::timedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(60));

    pipe.send("b");
    ASSERT_EQ(input.next(event, 0), InputRead::event);
    EXPECT_EQ(describe(event), "'b'");

    for (int attempt = 1;; ++attempt) {
        pipe.send("\x1b[");
        const auto sent = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration gap{};
        std::thread sender([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(GapWithinTheWaitMs));
            pipe.send("A");
            gap = std::chrono::steady_clock::now() - sent;
        });
        const InputRead read = input.next(event, 0);
        sender.join();
        if (gap >= std::chrono::milliseconds(SequenceWaitMs) && attempt < MostAttempts) {
            // The A came too late to be part of the key: read it and try again.
            while (input.next(event, 0) == InputRead::event) {
            }
            continue;
        }
        ASSERT_EQ(read, InputRead::event);
        EXPECT_EQ(describe(event), "Up (0x48)");
        break;
    }
}
