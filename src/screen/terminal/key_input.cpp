// The wait for keys and mouse actions: bytes from the terminal, the short
// wait for the rest of an escape sequence, and the decoder that turns them
// into key presses and mouse actions, taught the terminal's own key strings.

#include "screen/terminal/key_input.h"

#include <array>

#include "screen/terminal/terminal_read.h"
#include "screen/terminal/terminfo_keys.h"
#include "screen/terminal/terminfo_string.h"

void KeyInput::loadTerminfoKeys() {
    for (const TerminfoKey& key : TerminfoKeys) {
        const char* sequence = terminfoString(key.capability);
        if (sequence == nullptr) continue;
        decoder_.addSequence(sequence, keyPress(key.key, key.modifier));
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
    while (!pendingBytes_.empty() && !pendingEvent_) {
        const DecodedInput decoded = decoder_.decode(pendingBytes_, complete);
        if (decoded.consumed == 0) break;
        pendingBytes_.erase(0, decoded.consumed);
        pendingEvent_ = decoded.event;
    }
    return pendingEvent_.has_value();
}

InputRead KeyInput::next(InputEvent& event, int timeoutMs) {
    const WaitLimit limit(timeoutMs);
    while (!takeDecoded(false)) {
        // At the start of a sequence, the rest gets a moment to arrive; when
        // none comes in time, the bytes so far are all there is of it. The
        // time limit is for the first byte: a key begun is read whole.
        const bool idle = pendingBytes_.empty();
        const MoreBytes more = readMore(idle ? limit.remainingMs() : SequenceWaitMs);
        if (more == MoreBytes::noneInTime && idle) return InputRead::timedOut;
        if (more == MoreBytes::noneInTime && takeDecoded(true)) break;
        if (more == MoreBytes::interrupted) return InputRead::interrupted;
        if (more == MoreBytes::closed) return InputRead::closed;
    }
    event = *pendingEvent_;
    pendingEvent_.reset();
    return InputRead::event;
}
