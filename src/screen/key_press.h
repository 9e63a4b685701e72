#pragma once
// One key as it was pressed: which key, the character it stands for where it
// types one, its PC scan code where a PC keyboard reads it as an extended
// key, and the modifiers held with it.

#include <cstdint>
#include <optional>

#include "screen/key.h"
#include "screen/scan_codes.h"

struct KeyPress {
    Key key = Key::none;
    // Key::character: the character, a code page 437 byte; under Control or
    // Alt the letter of the key in lower case.
    std::uint8_t character = 0;
    // The code a PC keyboard read gives after its 0 (see scan_codes.h); 0 for
    // a key a PC reads as a character (letters, Esc, Enter, Control with a
    // letter).
    std::uint8_t scanCode = 0;
    Modifier modifiers = Modifier::none;

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

constexpr char lowerCaseLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c; }

// A key that is no character key: a named key (with its scan code) or Esc,
// Enter, Tab and Backspace.
constexpr KeyPress keyPress(Key key, Modifier held = Modifier::none) {
    return {key, 0, isNamedKey(key) ? specialKeyScanCode(key, held) : std::uint8_t{0}, held};
}

// A key that types `character`, a code page 437 byte.
constexpr KeyPress characterKey(std::uint8_t character) { return {Key::character, character, 0, Modifier::none}; }

// Control with the key of character `c`.
constexpr KeyPress controlKey(char c) {
    return {Key::character, static_cast<std::uint8_t>(lowerCaseLetter(c)), 0, Modifier::control};
}

// Alt with the key of character `c`; none where a PC gives no code for it,
// so that no such key is read. Shift makes no other key: Alt with 'G' is
// Alt+G.
constexpr std::optional<KeyPress> altKey(char c) {
    const std::optional<std::uint8_t> code = altScanCode(c);
    if (!code) return std::nullopt;
    return KeyPress{Key::character, static_cast<std::uint8_t>(lowerCaseLetter(c)), *code, Modifier::alt};
}
