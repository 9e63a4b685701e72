#pragma once
// UTF-8 encoding and decoding, for the terminal's output and input and for
// text read from files and file names.

#include <cstddef>
#include <string>
#include <string_view>

// The length of the UTF-8 sequence a lead byte starts, or 0 for a byte that
// starts none (a continuation byte, or one never used in UTF-8).
constexpr std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

enum class Utf8Status {
    whole,     // a lead byte and all its continuation bytes
    cutShort,  // a lead byte and continuation bytes up to the end of the text, too few
    broken,    // a byte that starts no sequence, or one followed by a byte that does not continue it
};

struct Utf8Character {
    Utf8Status status = Utf8Status::broken;
    char32_t character = 0;  // when whole
    std::size_t length = 0;  // when whole, the bytes it takes
};

// The character at the front of `text`, which must not be empty.
constexpr Utf8Character decodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8SequenceLength(lead);
    if (length == 0) return {};
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) return {Utf8Status::cutShort};
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {};
        character = (character << 6) | (next & 0x3F);
    }
    return {Utf8Status::whole, character, length};
}

inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
