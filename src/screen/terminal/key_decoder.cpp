#include "screen/terminal/key_decoder.h"

#include <algorithm>
#include <optional>

#include "screen/terminal/cp437.h"
#include "screen/terminal/mouse_decoder.h"

namespace {

constexpr char Escape = 0x1B;

DecodedKey plainKey(std::size_t consumed, std::uint8_t value) {
    DecodedKey key;
    key.consumed = consumed;
    key.count = 1;
    key.values[0] = value;
    return key;
}

DecodedKey extendedKey(std::size_t consumed, std::uint8_t scanCode) {
    DecodedKey key;
    key.consumed = consumed;
    key.count = 2;
    key.values[1] = scanCode;
    return key;
}

DecodedKey ignored(std::size_t consumed) {
    DecodedKey key;
    key.consumed = consumed;
    return key;
}

const DecodedKey NeedMore{};

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::optional<std::uint8_t> altScanCode(unsigned char c) {
    if (isLetter(c)) return LetterScanCodes[(c | 0x20) - 'a'];
    if (c >= '1' && c <= '9') return DigitScanCodes[c - '1'];
    if (c == '0') return DigitScanCodes[9];
    if (c == '-') return std::uint8_t{0x82};
    if (c == '=') return std::uint8_t{0x83};
    return std::nullopt;
}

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
    if (!key) return ignored(consumed);
    return extendedKey(consumed, scanCode(*key, modifier));
}

// ESC [ parameters intermediates final, and the console's ESC [ [ letter.
DecodedKey decodeCsi(std::string_view input, bool complete) {
    if (input.size() < 3) return complete ? ignored(input.size()) : NeedMore;
    if (input[2] == '<' || input[2] == 'M') return decodeMouse(input, complete);
    if (input[2] == '[') {  // the Linux console's F1 to F5
        if (input.size() < 4) return complete ? ignored(input.size()) : NeedMore;
        const char letter = input[3];
        if (letter >= 'A' && letter <= 'E')
            return special(4, static_cast<SpecialKey>(static_cast<int>(SpecialKey::f1) + (letter - 'A')),
                           Modifier::none);
        return ignored(4);
    }
    std::size_t end = 2;
    while (end < input.size() && input[end] >= 0x20 && input[end] <= 0x3F) ++end;
    if (end == input.size()) return complete ? ignored(end) : NeedMore;
    const char final = input[end];
    if (final < 0x40 || final > 0x7E) return ignored(end);  // malformed: drop what came before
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

// ESC O, an optional modifier digit, and a final letter.
DecodedKey decodeSs3(std::string_view input, bool complete) {
    std::size_t end = 2;
    while (end < input.size() && input[end] >= '0' && input[end] <= '9') ++end;
    if (end == input.size()) return complete ? ignored(end) : NeedMore;
    const char final = input[end];
    const std::size_t consumed = end + 1;
    if (const auto character = keypadCharacter(final)) return plainKey(consumed, *character);
    int modifier = 0;
    for (std::size_t i = 2; i < end; ++i) modifier = std::min(modifier * 10 + (input[i] - '0'), 1000);
    return special(consumed, keyFromFinal(final), modifierFromParameter(modifier));
}

// The length of the UTF-8 sequence a lead byte starts, or 0.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::optional<std::uint8_t> cp437ByteFor(char32_t character) {
    for (int byte = 0x80; byte < 0x100; ++byte)
        if (Cp437Glyphs[byte] == character) return static_cast<std::uint8_t>(byte);
    return std::nullopt;
}

// A byte with the eighth bit set: a UTF-8 character, or Alt sent as meta.
DecodedKey decodeHighByte(std::string_view input, bool complete) {
    const auto lead = static_cast<unsigned char>(input[0]);
    const std::size_t length = utf8Length(lead);
    std::size_t have = 1;
    while (have < length && have < input.size() && isContinuation(static_cast<unsigned char>(input[have])))
        ++have;
    if (length > 0 && have == length) {
        char32_t character = lead & (0xFF >> (length + 1));
        for (std::size_t i = 1; i < length; ++i)
            character = (character << 6) | (static_cast<unsigned char>(input[i]) & 0x3F);
        if (const auto byte = cp437ByteFor(character)) return plainKey(length, *byte);
        return ignored(length);
    }
    if (length > 0 && have == input.size() && !complete) return NeedMore;
    if (const auto code = altScanCode(lead & 0x7F)) return extendedKey(1, *code);
    return ignored(1);
}

}  // namespace

void KeyDecoder::addSequence(std::string sequence, std::uint8_t scanCode) {
    if (sequence.size() < 2 || sequence[0] != Escape) return;
    sequences_.push_back({std::move(sequence), scanCode});
    std::stable_sort(sequences_.begin(), sequences_.end(),
                     [](const Sequence& a, const Sequence& b) { return a.bytes.size() > b.bytes.size(); });
}

DecodedKey KeyDecoder::decode(std::string_view input, bool complete) const {
    if (input.empty()) return NeedMore;
    const auto first = static_cast<unsigned char>(input[0]);

    if (first == Escape) {
        if (input.size() == 1) return complete ? plainKey(1, 27) : NeedMore;
        bool prefixOfKnown = false;
        for (const Sequence& known : sequences_) {
            if (input.substr(0, known.bytes.size()) == known.bytes)
                return extendedKey(known.bytes.size(), known.scanCode);
            if (known.bytes.substr(0, input.size()) == input) prefixOfKnown = true;
        }
        if (prefixOfKnown && !complete) return NeedMore;
        const auto second = static_cast<unsigned char>(input[1]);
        if (second == '[') return decodeCsi(input, complete);
        if (second == 'O') return decodeSs3(input, complete);
        if (const auto code = altScanCode(second)) return extendedKey(2, *code);
        return plainKey(1, 27);  // Esc, then whatever follows on its own
    }
    if (first == 0x7F || first == 0x08) return plainKey(1, 8);
    if (first >= 0x80) return decodeHighByte(input, complete);
    if (first == 0) return ignored(1);
    return plainKey(1, first);
}
