// Reading keys and mouse actions: bytes from the terminal decoded into PC
// keyboard values, with terminfo's own key strings known to the decoder.

#include "screen/terminal/key_input.h"

#include <curses.h>
#include <term.h>

#include <array>

#include "screen/terminal/terminal_read.h"
#include "screen/terminal/terminfo_string.h"

namespace {

// After the first byte of an escape sequence, how long to wait for the
// rest. A terminal sends a whole key sequence in one write, so its bytes
// arrive within a millisecond even over a slow link; 20 ms covers a busy
// machine or a remote session, yet keeps a lone Esc feeling immediate (a
// person notices delays from about 50 ms on).
constexpr int SequenceWaitMs = 20;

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

void KeyInput::loadTerminfoKeys() {
    for (const TerminfoKey& key : TerminfoKeys) {
        const char* sequence = terminfoString(key.capability);
        if (sequence == nullptr) continue;
        decoder_.addSequence(sequence, specialKeyScanCode(key.key, key.modifier));
    }
}

// `event` here means the wait ended normally, with or without new bytes.
InputRead KeyInput::readMore(int timeoutMs) {
    switch (waitForInput(fd_, timeoutMs)) {
    case InputWait::ready: {
        std::array<char, 256> buffer{};
        const ssize_t got = readAvailable(fd_, buffer.data(), buffer.size());
        if (got <= 0) return InputRead::closed;
        pendingBytes_.append(buffer.data(), static_cast<std::size_t>(got));
        return InputRead::event;
    }
    case InputWait::timedOut: return InputRead::event;
    case InputWait::interrupted: return InputRead::interrupted;
    case InputWait::closed: break;
    }
    return InputRead::closed;
}

// Decodes what the bytes so far hold; true once an event is waiting.
bool KeyInput::takeDecoded(bool complete) {
    while (!pendingBytes_.empty() && pendingEvents_.empty()) {
        const DecodedKey key = decoder_.decode(pendingBytes_, complete);
        if (key.consumed == 0) break;
        pendingBytes_.erase(0, key.consumed);
        for (int i = 0; i < key.count; ++i) pendingEvents_.push_back(InputEvent::key(key.values[i]));
        const MouseEvent& mouse = key.mouse;
        switch (mouse.action) {
        case MouseAction::leftPress: pendingEvents_.push_back(InputEvent::click(mouse.row, mouse.column)); break;
        case MouseAction::wheelUp: pendingEvents_.push_back(InputEvent::wheel(true)); break;
        case MouseAction::wheelDown: pendingEvents_.push_back(InputEvent::wheel(false)); break;
        case MouseAction::none:
        case MouseAction::other: break;
        }
    }
    return !pendingEvents_.empty();
}

InputRead KeyInput::next(InputEvent& event) {
    while (!takeDecoded(false)) {
        InputRead read;
        if (pendingBytes_.empty()) {
            read = readMore(-1);
        } else {
            // The start of a sequence: give the rest a moment to arrive.
            const std::size_t before = pendingBytes_.size();
            read = readMore(SequenceWaitMs);
            if (read == InputRead::event && pendingBytes_.size() == before && takeDecoded(true)) break;
        }
        if (read != InputRead::event) return read;
    }
    event = pendingEvents_.front();
    pendingEvents_.pop_front();
    return InputRead::event;
}
