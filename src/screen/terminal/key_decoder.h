#pragma once
// Turns the bytes a terminal sends into key presses: a character, a named
// key with its modifiers, or Alt with a key, each with the scan code a PC
// gives it. Knows the terminal's own terminfo strings and, beside them, the
// CSI and SS3 forms that common terminals send when TERM does not describe
// them exactly; mouse reports go to the mouse decoder.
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
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_press.h"
#include "screen/terminal/decoded_input.h"

class KeyDecoder {
public:
    // No key's sequence is longer. An unfinished one that reaches this
    // length is dropped, so that the bytes looked at per key stay bounded.
    static constexpr std::size_t LongestSequence = 32;

    // A sequence the terminal's description names for a key; it wins over
    // the built-in forms. One that does not start with Esc, or is longer
    // than `LongestSequence`, is not taken.
    void addSequence(std::string sequence, KeyPress press);

    // Decodes the input at the start of `input`. With `complete` false a
    // prefix of a longer sequence (also a known sequence that begins a
    // longer known one) gives consumed 0, so the caller can wait briefly for
    // the rest; with `complete` true every byte is decided, an unfinished
    // sequence reading as the keys its bytes are on their own.
    DecodedInput decode(std::string_view input, bool complete) const;

private:
    struct Sequence {
        std::string bytes;
        KeyPress press;
    };

    DecodedInput decodeBounded(std::string_view input, bool complete) const;
    DecodedInput decodeEscape(std::string_view input, bool complete) const;

    std::vector<Sequence> sequences_;  // longest first
};
