#include "screen/terminal/key_decoder.h"

#include <algorithm>
#include <optional>

#include "screen/cp437_text.h"
#include "screen/terminal/csi_parameters.h"
#include "screen/terminal/mouse_decoder.h"
#include "system/utf8.h"

namespace {

constexpr char Escape = 0x1B;

// Input read and passed over.
constexpr DecodedInput ignored(std::size_t consumed) { return {consumed, std::nullopt}; }

DecodedInput pressed(std::size_t consumed, KeyPress press) { return {consumed, InputEvent::key(press)}; }

constexpr DecodedInput NeedMore{};

DecodedInput loneEscape() { return pressed(1, keyPress(Key::escape)); }

// Alt with the key of byte `c`; ignored when a PC gives no scan code for it.
DecodedInput altPressed(std::size_t consumed, unsigned char c) {
    if (const std::optional<KeyPress> press = altKey(static_cast<char>(c))) return pressed(consumed, *press);
    return ignored(consumed);
}

// A sequence cut short: with more bytes possibly on their way, wait for
// them; once none came, the Esc was a key of its own and the bytes after it
// are read afresh.
DecodedInput unfinished(bool complete) { return complete ? loneEscape() : NeedMore; }

// xterm's modifier parameter: 1 + (shift 1, alt 2, control 4); Meta (8)
// and the bits above it are no PC modifier.
Modifier modifiersFromParameter(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return static_cast<Modifier>(bits & 7);
}

// The key a CSI or SS3 sequence ends in, for finals that name the key.
std::optional<Key> keyFromFinal(char final) {
    switch (final) {
    case 'A': return Key::up;
    case 'B': return Key::down;
    case 'C': return Key::right;
    case 'D': return Key::left;
    case 'H': return Key::home;
    case 'F': return Key::end;
    case 'P': return Key::f1;
    case 'Q': return Key::f2;
    case 'R': return Key::f3;
    case 'S': return Key::f4;
    default: return std::nullopt;
    }
}

// The key of a "CSI number ~" sequence.
std::optional<Key> keyFromTildeCode(int code) {
    switch (code) {
    case 1: case 7: return Key::home;
    case 2: return Key::insert;
    case 3: return Key::del;
    case 4: case 8: return Key::end;
    case 5: return Key::pageUp;
    case 6: return Key::pageDown;
    case 11: return Key::f1;
    case 12: return Key::f2;
    case 13: return Key::f3;
    case 14: return Key::f4;
    case 15: return Key::f5;
    case 17: return Key::f6;
    case 18: return Key::f7;
    case 19: return Key::f8;
    case 20: return Key::f9;
    case 21: return Key::f10;
    case 23: return Key::f11;
    case 24: return Key::f12;
    default: return std::nullopt;
    }
}

DecodedInput named(std::size_t consumed, std::optional<Key> key, Modifier held) {
    if (!key) return ignored(consumed);
    return pressed(consumed, keyPress(*key, held));
}

// ESC [ parameters intermediates final, and the console's ESC [ [ letter.
DecodedInput decodeCsi(std::string_view input, bool complete) {
    if (input.size() < 3) return unfinished(complete);
    if (input[2] == '<' || input[2] == 'M') return decodeMouse(input, complete);
    if (input[2] == '[') {  // the Linux console's F1 to F5
        if (input.size() < 4) return unfinished(complete);
        const char letter = input[3];
        if (letter >= 'A' && letter <= 'E') return named(4, functionKey(1 + (letter - 'A')), Modifier::none);
        return ignored(4);
    }
    std::size_t end = 2;
    while (end < input.size() && input[end] >= 0x20 && input[end] <= 0x3F) ++end;
    if (end == input.size()) return unfinished(complete);
    const char final = input[end];
    if (final < 0x40 || final > 0x7E) return ignored(end);  // malformed: drop what came before
    const std::size_t consumed = end + 1;

    const CsiParameters parameters = readCsiParameters(input.substr(2, end - 2), 2);
    const Modifier held = modifiersFromParameter(parameters.numbers[1]);
    if (final == '~') return named(consumed, keyFromTildeCode(parameters.numbers[0]), held);
    return named(consumed, keyFromFinal(final), held);
}

// The keypad in application mode sends ESC O and a letter for its keys.
std::optional<KeyPress> keypadKey(char final) {
    if (final >= 'p' && final <= 'y') return characterKey(static_cast<std::uint8_t>('0' + (final - 'p')));
    switch (final) {
    case 'M': return keyPress(Key::enter);
    case 'j': return characterKey('*');
    case 'k': return characterKey('+');
    case 'l': return characterKey(',');
    case 'm': return characterKey('-');
    case 'n': return characterKey('.');
    case 'o': return characterKey('/');
    default: return std::nullopt;
    }
}

// ESC O, an optional modifier number, and a final letter. An ESC O that
// ends no such key is Alt+O (Alt with Shift and O, as Esc-prefixing
// terminals send it), and the bytes after it are keys of their own.
DecodedInput decodeSs3(std::string_view input, bool complete) {
    const DecodedInput altO = altPressed(2, 'O');
    std::size_t end = 2;
    while (end < input.size() && isAsciiDigit(input[end])) ++end;
    if (end == input.size()) return complete ? altO : NeedMore;
    const char final = input[end];
    const std::size_t consumed = end + 1;
    if (const std::optional<KeyPress> keypad = keypadKey(final)) return pressed(consumed, *keypad);
    const std::optional<Key> key = keyFromFinal(final);
    if (!key) return altO;
    const CsiParameters modifier = readCsiParameters(input.substr(2, end - 2), 1);
    return named(consumed, key, modifiersFromParameter(modifier.numbers[0]));
}

// A character from a UTF-8 terminal: up to U+00FF the eighth-bit Alt form,
// above it the code page 437 byte that shows its glyph.
DecodedInput characterInput(std::size_t consumed, char32_t character) {
    if (character < 0x80) return ignored(consumed);  // an overlong form, never a key
    if (character < 0x100) return altPressed(consumed, static_cast<unsigned char>(character - 0x80));
    if (const auto byte = cp437HighByteFor(character)) return pressed(consumed, characterKey(*byte));
    return ignored(consumed);
}

// A byte with the eighth bit set: a UTF-8 character, or Alt sent as meta.
DecodedInput decodeHighByte(std::string_view input, bool complete) {
    const auto lead = static_cast<unsigned char>(input[0]);
    const Utf8Character read = decodeUtf8(input);
    if (read.status == Utf8Status::whole) return characterInput(read.length, read.character);
    if (read.status == Utf8Status::cutShort && !complete) return NeedMore;
    return altPressed(1, lead & 0x7F);
}

// A byte below 0x80 other than Esc: a character, or a key that sends a
// control code (Control with a letter among them).
DecodedInput decodeAsciiByte(unsigned char byte) {
    switch (byte) {
    case 0x00: return ignored(1);
    case 0x08:
    case 0x7F: return pressed(1, keyPress(Key::backspace));
    case 0x09: return pressed(1, keyPress(Key::tab));
    case 0x0D: return pressed(1, keyPress(Key::enter));
    default: break;
    }
    if (byte < 0x20) return pressed(1, controlKey(static_cast<char>(byte | 0x40)));
    return pressed(1, characterKey(byte));
}

}  // namespace

void KeyDecoder::addSequence(std::string sequence, KeyPress press) {
    if (sequence.size() < 2 || sequence.size() > LongestSequence || sequence[0] != Escape) return;
    sequences_.push_back({std::move(sequence), press});
    std::stable_sort(sequences_.begin(), sequences_.end(),
                     [](const Sequence& a, const Sequence& b) { return a.bytes.size() > b.bytes.size(); });
}

DecodedInput KeyDecoder::decode(std::string_view input, bool complete) const {
    if (input.size() < LongestSequence) return decodeBounded(input, complete);
    // Only the first bytes can belong to the first key; if they still do not
    // end one, they are no key at all.
    const DecodedInput key = decodeBounded(input.substr(0, LongestSequence), false);
    return key.consumed == 0 ? ignored(LongestSequence) : key;
}

DecodedInput KeyDecoder::decodeBounded(std::string_view input, bool complete) const {
    if (input.empty()) return NeedMore;
    const auto first = static_cast<unsigned char>(input[0]);
    if (first == Escape) return decodeEscape(input, complete);
    if (first >= 0x80) return decodeHighByte(input, complete);
    return decodeAsciiByte(first);
}

DecodedInput KeyDecoder::decodeEscape(std::string_view input, bool complete) const {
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
    if (longestMatch != nullptr) return pressed(longestMatch->bytes.size(), longestMatch->press);

    const auto second = static_cast<unsigned char>(input[1]);
    if (second == '[') return decodeCsi(input, complete);
    if (second == 'O') return decodeSs3(input, complete);
    if (altScanCode(static_cast<char>(second))) return altPressed(2, second);
    return loneEscape();  // then whatever follows, on its own
}
