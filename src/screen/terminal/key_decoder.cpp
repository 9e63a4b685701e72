#include "screen/terminal/key_decoder.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "screen/cp437_text.h"
#include "screen/terminal/mouse_decoder.h"
#include "system/utf8.h"

namespace {

constexpr char Escape = 0x1B;

// A decoded key: how many bytes it took and the values it gives, none for
// input that is read and ignored.
constexpr DecodedKey decoded(std::size_t consumed, std::initializer_list<std::uint8_t> values = {}) {
    DecodedKey key;
    key.consumed = consumed;
    for (const std::uint8_t value : values) key.values[key.count++] = value;
    return key;
}

constexpr DecodedKey extendedKey(std::size_t consumed, std::uint8_t scanCode) {
    return decoded(consumed, {0, scanCode});
}

constexpr DecodedKey NeedMore{};
constexpr DecodedKey LoneEscape = decoded(1, {EscapeKey});

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

std::optional<std::uint8_t> altScanCode(unsigned char c) {
    if (isLetter(c)) return altLetterScanCode(static_cast<char>(c));
    if (isDigit(c)) return altDigitScanCode(static_cast<char>(c));
    if (c == '-') return ExtendedKey::AltMinus;
    if (c == '=') return ExtendedKey::AltEquals;
    return std::nullopt;
}

// Alt with the key of byte `c`; ignored when a PC gives no scan code for it.
DecodedKey altKey(std::size_t consumed, unsigned char c) {
    if (const auto code = altScanCode(c)) return extendedKey(consumed, *code);
    return decoded(consumed);
}

// A sequence cut short: with more bytes possibly on their way, wait for
// them; once none came, the Esc was a key of its own and the bytes after it
// are read afresh.
DecodedKey unfinished(bool complete) { return complete ? LoneEscape : NeedMore; }

// xterm's modifier parameter: 1 + (shift 1, alt 2, control 4).
Modifier modifierFromParameter(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    if (bits & 4) return Modifier::control;
    if (bits & 2) return Modifier::alt;
    if (bits & 1) return Modifier::shift;
    return Modifier::none;
}

// The key a CSI or SS3 sequence ends in, for finals that name the key.
std::optional<SpecialKey> keyFromFinal(char final) {
    switch (final) {
    case 'A': return SpecialKey::up;
    case 'B': return SpecialKey::down;
    case 'C': return SpecialKey::right;
    case 'D': return SpecialKey::left;
    case 'H': return SpecialKey::home;
    case 'F': return SpecialKey::end;
    case 'P': return SpecialKey::f1;
    case 'Q': return SpecialKey::f2;
    case 'R': return SpecialKey::f3;
    case 'S': return SpecialKey::f4;
    default: return std::nullopt;
    }
}

// The key of a "CSI number ~" sequence.
std::optional<SpecialKey> keyFromTildeCode(int code) {
    switch (code) {
    case 1: case 7: return SpecialKey::home;
    case 2: return SpecialKey::insert;
    case 3: return SpecialKey::del;
    case 4: case 8: return SpecialKey::end;
    case 5: return SpecialKey::pageUp;
    case 6: return SpecialKey::pageDown;
    case 11: return SpecialKey::f1;
    case 12: return SpecialKey::f2;
    case 13: return SpecialKey::f3;
    case 14: return SpecialKey::f4;
    case 15: return SpecialKey::f5;
    case 17: return SpecialKey::f6;
    case 18: return SpecialKey::f7;
    case 19: return SpecialKey::f8;
    case 20: return SpecialKey::f9;
    case 21: return SpecialKey::f10;
    case 23: return SpecialKey::f11;
    case 24: return SpecialKey::f12;
    default: return std::nullopt;
    }
}

// Numbers separated by ';' (missing ones read as 0), at most two kept.
void parseParameters(std::string_view text, int (&parameters)[2]) {
    parameters[0] = parameters[1] = 0;
    int index = 0;
    for (const char c : text) {
        if (c == ';') {
            if (++index > 1) return;
        } else if (c >= '0' && c <= '9') {
            parameters[index] = std::min(parameters[index] * 10 + (c - '0'), 1000);
        }
    }
}

DecodedKey special(std::size_t consumed, std::optional<SpecialKey> key, Modifier modifier) {
    if (!key) return decoded(consumed);
    return extendedKey(consumed, specialKeyScanCode(*key, modifier));
}

// ESC [ parameters intermediates final, and the console's ESC [ [ letter.
DecodedKey decodeCsi(std::string_view input, bool complete) {
    if (input.size() < 3) return unfinished(complete);
    if (input[2] == '<' || input[2] == 'M') return decodeMouse(input, complete);
    if (input[2] == '[') {  // the Linux console's F1 to F5
        if (input.size() < 4) return unfinished(complete);
        const char letter = input[3];
        if (letter >= 'A' && letter <= 'E')
            return special(4, static_cast<SpecialKey>(static_cast<int>(SpecialKey::f1) + (letter - 'A')),
                           Modifier::none);
        return decoded(4);
    }
    std::size_t end = 2;
    while (end < input.size() && input[end] >= 0x20 && input[end] <= 0x3F) ++end;
    if (end == input.size()) return unfinished(complete);
    const char final = input[end];
    if (final < 0x40 || final > 0x7E) return decoded(end);  // malformed: drop what came before
    const std::size_t consumed = end + 1;

    int parameters[2];
    parseParameters(input.substr(2, end - 2), parameters);
    if (final == '~')
        return special(consumed, keyFromTildeCode(parameters[0]), modifierFromParameter(parameters[1]));
    return special(consumed, keyFromFinal(final), modifierFromParameter(parameters[1]));
}

// The keypad in application mode sends ESC O and a letter for its keys.
std::optional<std::uint8_t> keypadCharacter(char final) {
    if (final >= 'p' && final <= 'y') return static_cast<std::uint8_t>('0' + (final - 'p'));
    switch (final) {
    case 'M': return std::uint8_t{13};
    case 'j': return std::uint8_t{'*'};
    case 'k': return std::uint8_t{'+'};
    case 'l': return std::uint8_t{','};
    case 'm': return std::uint8_t{'-'};
    case 'n': return std::uint8_t{'.'};
    case 'o': return std::uint8_t{'/'};
    default: return std::nullopt;
    }
}

// ESC O, an optional modifier number, and a final letter. An ESC O that
// ends no such key is Alt+O (Alt with Shift and O, as Esc-prefixing
// terminals send it), and the bytes after it are keys of their own.
DecodedKey decodeSs3(std::string_view input, bool complete) {
    const DecodedKey altO = altKey(2, 'O');
    std::size_t end = 2;
    while (end < input.size() && isDigit(static_cast<unsigned char>(input[end]))) ++end;
    if (end == input.size()) return complete ? altO : NeedMore;
    const char final = input[end];
    const std::size_t consumed = end + 1;
    if (const auto character = keypadCharacter(final)) return decoded(consumed, {*character});
    const auto key = keyFromFinal(final);
    if (!key) return altO;
    int modifier = 0;
    for (std::size_t i = 2; i < end; ++i) modifier = std::min(modifier * 10 + (input[i] - '0'), 1000);
    return special(consumed, key, modifierFromParameter(modifier));
}

// A character from a UTF-8 terminal: up to U+00FF the eighth-bit Alt form,
// above it the code page 437 byte that shows its glyph.
DecodedKey characterKey(std::size_t consumed, char32_t character) {
    if (character < 0x80) return decoded(consumed);  // an overlong form, never a key
    if (character < 0x100) return altKey(consumed, static_cast<unsigned char>(character - 0x80));
    if (const auto byte = cp437HighByteFor(character)) return decoded(consumed, {*byte});
    return decoded(consumed);
}

// A byte with the eighth bit set: a UTF-8 character, or Alt sent as meta.
DecodedKey decodeHighByte(std::string_view input, bool complete) {
    const auto lead = static_cast<unsigned char>(input[0]);
    const Utf8Character read = decodeUtf8(input);
    if (read.status == Utf8Status::whole) return characterKey(read.length, read.character);
    if (read.status == Utf8Status::cutShort && !complete) return NeedMore;
    return altKey(1, lead & 0x7F);
}

}  // namespace

void KeyDecoder::addSequence(std::string sequence, std::uint8_t scanCode) {
    if (sequence.size() < 2 || sequence.size() > LongestSequence || sequence[0] != Escape) return;
    sequences_.push_back({std::move(sequence), scanCode});
    std::stable_sort(sequences_.begin(), sequences_.end(),
                     [](const Sequence& a, const Sequence& b) { return a.bytes.size() > b.bytes.size(); });
}

DecodedKey KeyDecoder::decode(std::string_view input, bool complete) const {
    if (input.size() < LongestSequence) return decodeBounded(input, complete);
    // Only the first bytes can belong to the first key; if they still do not
    // end one, they are no key at all.
    const DecodedKey key = decodeBounded(input.substr(0, LongestSequence), false);
    return key.consumed == 0 ? decoded(LongestSequence) : key;
}

DecodedKey KeyDecoder::decodeBounded(std::string_view input, bool complete) const {
    if (input.empty()) return NeedMore;
    const auto first = static_cast<unsigned char>(input[0]);
    if (first == Escape) return decodeEscape(input, complete);
    if (first == 0x7F || first == 0x08) return decoded(1, {8});
    if (first >= 0x80) return decodeHighByte(input, complete);
    if (first == 0) return decoded(1);
    return decoded(1, {first});
}

DecodedKey KeyDecoder::decodeEscape(std::string_view input, bool complete) const {
    if (input.size() == 1) return unfinished(complete);
    const Sequence* longestMatch = nullptr;
    bool longerMayFollow = false;
    for (const Sequence& known : sequences_) {
        if (input.starts_with(known.bytes)) {
            if (longestMatch == nullptr) longestMatch = &known;
        } else if (std::string_view(known.bytes).starts_with(input)) {
            longerMayFollow = true;
        }
    }
    if (longerMayFollow && !complete) return NeedMore;
    if (longestMatch != nullptr) return extendedKey(longestMatch->bytes.size(), longestMatch->scanCode);

    const auto second = static_cast<unsigned char>(input[1]);
    if (second == '[') return decodeCsi(input, complete);
    if (second == 'O') return decodeSs3(input, complete);
    if (const auto code = altScanCode(second)) return extendedKey(2, *code);
    return LoneEscape;  // then whatever follows, on its own
}
