// Reading keys: bytes from the terminal decoded into PC keyboard values,
// and the signals that arrive while a key is awaited.

#include <curses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "screen/terminal/key_reader.h"
#include "driver/process_signals.h"
#include "screen/terminal/terminal.h"

namespace {

// After an Esc, how long to wait for the rest of a key's sequence. Well
// below the 50 ms in which a lone Esc must arrive.
constexpr int SequenceWaitMs = 20;

// One row of the table: a terminfo capability name and the key and modifier whose scan code its
// sequence stands for.
struct TerminfoKey {
    const char* capability;
    SpecialKey key;
    Modifier modifier;
};

// The key capabilities of terminfo; kf13 to kf24 are the shifted function
// keys and kf25 to kf36 the controlled ones on the usual terminals.
constexpr std::array<TerminfoKey, 46> TerminfoKeys{{
    {"kcuu1", SpecialKey::up, Modifier::none},     {"kcud1", SpecialKey::down, Modifier::none},
    {"kcub1", SpecialKey::left, Modifier::none},   {"kcuf1", SpecialKey::right, Modifier::none},
    {"khome", SpecialKey::home, Modifier::none},   {"kend", SpecialKey::end, Modifier::none},
    {"kpp", SpecialKey::pageUp, Modifier::none},   {"knp", SpecialKey::pageDown, Modifier::none},
    {"kich1", SpecialKey::insert, Modifier::none}, {"kdch1", SpecialKey::del, Modifier::none},
    {"kf1", SpecialKey::f1, Modifier::none},       {"kf2", SpecialKey::f2, Modifier::none},
    {"kf3", SpecialKey::f3, Modifier::none},       {"kf4", SpecialKey::f4, Modifier::none},
    {"kf5", SpecialKey::f5, Modifier::none},       {"kf6", SpecialKey::f6, Modifier::none},
    {"kf7", SpecialKey::f7, Modifier::none},       {"kf8", SpecialKey::f8, Modifier::none},
    {"kf9", SpecialKey::f9, Modifier::none},       {"kf10", SpecialKey::f10, Modifier::none},
    {"kf11", SpecialKey::f11, Modifier::none},     {"kf12", SpecialKey::f12, Modifier::none},
    {"kf13", SpecialKey::f1, Modifier::shift},     {"kf14", SpecialKey::f2, Modifier::shift},
    {"kf15", SpecialKey::f3, Modifier::shift},     {"kf16", SpecialKey::f4, Modifier::shift},
    {"kf17", SpecialKey::f5, Modifier::shift},     {"kf18", SpecialKey::f6, Modifier::shift},
    {"kf19", SpecialKey::f7, Modifier::shift},     {"kf20", SpecialKey::f8, Modifier::shift},
    {"kf21", SpecialKey::f9, Modifier::shift},     {"kf22", SpecialKey::f10, Modifier::shift},
    {"kf23", SpecialKey::f11, Modifier::shift},    {"kf24", SpecialKey::f12, Modifier::shift},
    {"kf25", SpecialKey::f1, Modifier::control},   {"kf26", SpecialKey::f2, Modifier::control},
    {"kf27", SpecialKey::f3, Modifier::control},   {"kf28", SpecialKey::f4, Modifier::control},
    {"kf29", SpecialKey::f5, Modifier::control},   {"kf30", SpecialKey::f6, Modifier::control},
    {"kf31", SpecialKey::f7, Modifier::control},   {"kf32", SpecialKey::f8, Modifier::control},
    {"kf33", SpecialKey::f9, Modifier::control},   {"kf34", SpecialKey::f10, Modifier::control},
    {"kf35", SpecialKey::f11, Modifier::control},  {"kf36", SpecialKey::f12, Modifier::control},
}};

}  // namespace

// Needs a terminfo entry already set up, since tigetstr looks the names up in the current one.
void Terminal::loadTerminfoKeys() {
    for (const TerminfoKey& key : TerminfoKeys) {
        const char* sequence = tigetstr(const_cast<char*>(key.capability));
        // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no
        // string capability; neither may be read as a sequence.
        if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) continue;
        decoder_.addSequence(sequence, scanCode(key.key, key.modifier));
    }
}

// Acts on one recorded signal and returns true when there may be more, so the caller repeats it
// until it returns false. The requests to end close the terminal first and then end the process.
bool Terminal::handleSignal() {
    switch (takePendingSignal()) {
    case PendingSignal::interruptRequest:
        close();
        // _Exit runs no destructors or exit handlers, so the terminal must be given back before
        // it. 130 is 128 + 2, the status shells report for a death by SIGINT.
        std::_Exit(130);
    case PendingSignal::terminateRequest:
        close();
        dieBySignal(SIGTERM);
    case PendingSignal::hangupRequest:
        close();
        dieBySignal(SIGHUP);
    case PendingSignal::suspendRequest:
        // The display and curses let go before the process stops, so that the shell finds the
        // terminal in its own modes; the repaint has to wait until the process runs again.
        display_.release();
        endwin();
        suspendProcess();
        if (shownOnce_) display_.repaint();
        return true;
    case PendingSignal::resumeRequest:
        // Before the first `nextKey` has presented a screen there is nothing to repaint.
        if (shownOnce_) display_.repaint();
        return true;
    case PendingSignal::resizeRequest: {
        winsize size{};
        // A terminal may report a size of 0 by 0 when it does not know it; curses then keeps the
        // size it has, and the repaint below is done all the same.
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
            resizeterm(size.ws_row, size.ws_col);
        if (shownOnce_) display_.repaint();
        return true;
    }
    case PendingSignal::none:
        break;
    }
    return false;
}

// Returns once bytes were appended to `pendingBytes_` or the time ran out; the caller tells the
// two apart by the buffer's length. A negative timeout waits without limit.
void Terminal::readMoreBytes(int timeoutMs) {
    for (;;) {
        switch (waitForInput(STDIN_FILENO, timeoutMs)) {
        case InputWait::ready: {
            std::array<char, 256> buffer{};
            const ssize_t got = readAvailable(STDIN_FILENO, buffer.data(), buffer.size());
            // This break leaves only the switch, and so reaches the hang-up below the same way as
            // `InputWait::closed`.
            if (got <= 0) break;  // the terminal is gone
            pendingBytes_.append(buffer.data(), static_cast<std::size_t>(got));
            return;
        }
        case InputWait::timedOut:
            return;
        case InputWait::interrupted:
            // Several signals may have been recorded during one wait, so all are acted on before
            // waiting again.
            while (handleSignal()) {
            }
            continue;
        case InputWait::closed:
            break;
        }
        // No terminal left to read from or to give back: end as a hang-up.
        close();
        dieBySignal(SIGHUP);
    }
}

// Moves the values of the next key from `pendingBytes_` to `pendingValues_`, true when at least
// one was queued. Bytes the decoder consumes without giving a value are dropped and decoding goes
// on behind them. `complete` tells the decoder that no more bytes are to be awaited.
bool Terminal::takeDecodedKey(bool complete) {
    while (!pendingBytes_.empty()) {
        const DecodedKey key = decoder_.decode(pendingBytes_, complete);
        // Nothing consumed means the bytes so far are only a beginning; they stay buffered for the
        // next try.
        if (key.consumed == 0) return false;
        pendingBytes_.erase(0, key.consumed);
        for (int i = 0; i < key.count; ++i) pendingValues_.push_back(key.values[i]);
        if (key.count > 0) return true;
    }
    return false;
}

// Hands out one value per call. A key that decodes to two values serves two calls, and the second
// returns at once without presenting its `screen`.
int Terminal::nextKey(const ScreenImage& screen) {
    if (pendingValues_.empty()) {
        display_.present(screen);
        shownOnce_ = true;
        while (!takeDecodedKey(false)) {
            if (pendingBytes_.empty()) {
                readMoreBytes(-1);
                continue;
            }
            // The start of a sequence: give the rest a moment to arrive.
            const std::size_t before = pendingBytes_.size();
            // An Esc alone makes the length 1. If it is still 1 after the wait, it is decoded as
            // complete; if a `[` came, the length is 2 and the loop tries again for a whole
            // sequence.
            readMoreBytes(SequenceWaitMs);
            if (pendingBytes_.size() == before && takeDecodedKey(true)) break;
        }
    }
    // The queue cannot be empty here: the loop above is left only after `takeDecodedKey` has
    // returned true.
    const int value = pendingValues_.front();
    pendingValues_.pop_front();
    return value;
}
