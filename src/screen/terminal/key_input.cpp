// The wait for keys and mouse actions: bytes from the terminal, the short
// wait for the rest of an escape sequence, and the decoder that turns them
// into PC keyboard values, taught the terminal's own key strings.

#include "screen/terminal/key_input.h"

#include <array>

#include "screen/terminal/terminal_read.h"
#include "screen/terminal/terminfo_keys.h"
#include "screen/terminal/terminfo_string.h"

void KeyInput::loadTerminfoKeys() {
    for (const TerminfoKey& key : TerminfoKeys) {
        const char* sequence = terminfoString(key.capability);
        if (sequence == nullptr) continue;
        decoder_.addSequence(sequence, specialKeyScanCode(key.key, key.modifier));
    }
}

KeyInput::MoreBytes KeyInput::readMore(int timeoutMs) {
    switch (waitForInput(fd_, timeoutMs)) {
    case InputWait::ready: {
        std::array<char, 256> buffer{};
        const ssize_t got = readAvailable(fd_, buffer.data(), buffer.size());
        if (got <= 0) return MoreBytes::closed;
        pendingBytes_.append(buffer.data(), static_cast<std::size_t>(got));
        return MoreBytes::arrived;
    }
    case InputWait::timedOut: return MoreBytes::noneInTime;
    case InputWait::interrupted: return MoreBytes::interrupted;
    case InputWait::closed: break;
    }
    return MoreBytes::closed;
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
        // At the start of a sequence, the rest gets a moment to arrive; when
        // none comes in time, the bytes so far are all there is of it.
        const MoreBytes more = readMore(pendingBytes_.empty() ? -1 : SequenceWaitMs);
        if (more == MoreBytes::noneInTime && takeDecoded(true)) break;
        if (more == MoreBytes::interrupted) return InputRead::interrupted;
        if (more == MoreBytes::closed) return InputRead::closed;
    }
    event = pendingEvents_.front();
    pendingEvents_.pop_front();
    return InputRead::event;
}
