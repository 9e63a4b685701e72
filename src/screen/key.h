#pragma once
// Every key the program knows, and the modifier keys that can be held with
// one. A key that types a character is one value, `character`; the character
// itself travels beside it (see key_press.h).

#include <cstdint>

enum class Key : std::uint8_t {
    none,       // no key: the input was a mouse action or a request to end
    character,  // a key that types a character
    escape,
    enter,
    tab,
    backspace,
    // The cursor and editing keys and the function keys, in the order of
    // their scan codes' table.
    up, down, left, right, home, end, pageUp, pageDown, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

constexpr int FirstNamedKey = static_cast<int>(Key::up);
constexpr int NamedKeyCount = static_cast<int>(Key::f12) - FirstNamedKey + 1;

constexpr bool isNamedKey(Key key) { return key >= Key::up && key <= Key::f12; }

// The n-th function key, F1 for 1.
constexpr Key functionKey(int number) { return static_cast<Key>(static_cast<int>(Key::f1) + number - 1); }

// The modifier keys held, as bits: xterm's modifier parameter less one
// carries them in the same places.
enum class Modifier : std::uint8_t { none = 0, shift = 1, alt = 2, control = 4 };

constexpr Modifier operator|(Modifier a, Modifier b) {
    return static_cast<Modifier>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

// Whether `held` includes `one`.
constexpr bool holds(Modifier held, Modifier one) {
    return (static_cast<std::uint8_t>(held) & static_cast<std::uint8_t>(one)) != 0;
}
