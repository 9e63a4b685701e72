#pragma once
// The keyboard and mouse side of the terminal: bytes read from the
// terminal, the short wait for the rest of an escape sequence, the decoder,
// and the key presses and mouse actions that come out of it. Knows nothing of
// signals beyond telling its caller that one cut a wait short.

#include <optional>
#include <string>

#include "screen/input_event.h"
#include "screen/terminal/key_decoder.h"

enum class InputRead { event, interrupted, closed, timedOut };

// After the first byte of an escape sequence, how long to wait for the
// rest. A terminal sends a whole key sequence in one write, so its bytes
// arrive within a millisecond even over a slow link; 20 ms covers a busy
// machine or a remote session, yet keeps a lone Esc feeling immediate (a
// person notices delays from about 50 ms on).
constexpr int SequenceWaitMs = 20;

class KeyInput {
public:
    explicit KeyInput(int fd) : fd_(fd) {}

    // Adds the key sequences that the terminal's description names; needs
    // the terminal description set up.
    void loadTerminfoKeys();

    // Waits for the next key press or mouse action and puts it in `event`.
    // `interrupted`: a signal arrived during the wait and nothing was
    // decoded yet (the bytes so far are kept for the next call); `closed`:
    // the terminal has gone (end of input or hang-up); `timedOut`:
    // `timeoutMs` (0 or more; -1 for no limit) passed with no byte of a key.
    InputRead next(InputEvent& event, int timeoutMs = -1);

    // Forgets a half-received sequence, as when the terminal is given back.
    void discardPartial() { pendingBytes_.clear(); }

private:
    // How a wait for more bytes ended.
    enum class MoreBytes { arrived, noneInTime, interrupted, closed };

    MoreBytes readMore(int timeoutMs);
    bool takeDecoded(bool complete);

    int fd_;
    KeyDecoder decoder_;
    std::string pendingBytes_;
    std::optional<InputEvent> pendingEvent_;
};
