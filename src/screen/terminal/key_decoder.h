#pragma once
// Turns the bytes a terminal sends into the values of a PC keyboard read:
// a plain key its code, an extended key 0 followed by its scan code. Knows
// the terminal's own terminfo strings and, beside them, the CSI and SS3
// forms that common terminals send when TERM does not describe them exactly.
//
// Alt comes in three forms: Esc before the key, the key's byte with the
// eighth bit set, and that same eighth-bit byte sent as a UTF-8 character.
// So every character from U+0080 to U+00FF is read as Alt with the code
// point less 0x80 (C3 A4, "ä", is Alt+D), even where code page 437 has a
// glyph for it: the editor takes no text, and a terminal that sends Alt
// that way cannot be told from one where that character was typed. One
// with no Alt scan code is ignored, as its raw eighth-bit byte is. Characters
// above U+00FF give the code page 437 byte of their glyph, if it has one.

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
    // No key's sequence is longer. An unfinished one that reaches this
    // length is dropped, so that the bytes looked at per key stay bounded.
    static constexpr std::size_t LongestSequence = 32;

    // A sequence the terminal's description names for a key; it wins over
    // the built-in forms. One that does not start with Esc, or is longer
    // than `LongestSequence`, is not taken.
    void addSequence(std::string sequence, std::uint8_t scanCode);

    // Decodes the key at the start of `input`. With `complete` false a
    // prefix of a longer sequence (also a known sequence that begins a
    // longer known one) gives consumed 0, so the caller can wait briefly for
    // the rest; with `complete` true every byte is decided, an unfinished
    // sequence reading as the keys its bytes are on their own.
    DecodedKey decode(std::string_view input, bool complete) const;

private:
    struct Sequence {
        std::string bytes;
        std::uint8_t scanCode;
    };

    DecodedKey decodeBounded(std::string_view input, bool complete) const;
    DecodedKey decodeEscape(std::string_view input, bool complete) const;

    std::vector<Sequence> sequences_;  // longest first
};
