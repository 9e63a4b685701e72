#pragma once
// Turns the bytes a terminal sends into the values of a PC keyboard read:
// a plain key its code, an extended key 0 followed by its scan code. Knows
// the terminal's own terminfo strings and, beside them, the CSI and SS3
// forms that common terminals send when TERM does not describe them exactly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/scan_codes.h"

// A mouse report: what the mouse did, and on which cell (rows and columns
// from 1, as on the text screen).
enum class MouseAction : std::uint8_t { none, leftPress, wheelUp, wheelDown, other };

struct MouseEvent {
    MouseAction action = MouseAction::none;
    int row = 0;
    int column = 0;
};

struct DecodedKey {
    std::size_t consumed = 0;  // 0: the bytes so far may begin a longer sequence
    int count = 0;             // how many values: 0 (ignored input or a mouse report), 1 or 2
    std::uint8_t values[2] = {0, 0};
    MouseEvent mouse{};        // set for a mouse report, which gives no key values
};

class KeyDecoder {
public:
    // A sequence the terminal's description names for a key; it wins over
    // the built-in forms.
    void addSequence(std::string sequence, std::uint8_t scanCode);

    // Decodes the key at the start of `input`. With `complete` false a
    // prefix of a longer sequence gives consumed 0, so the caller can wait
    // briefly for the rest; with `complete` true every byte is decided.
    DecodedKey decode(std::string_view input, bool complete) const;

private:
    struct Sequence {
        std::string bytes;
        std::uint8_t scanCode;
    };
    std::vector<Sequence> sequences_;
};
