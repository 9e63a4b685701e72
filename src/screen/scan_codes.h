#pragma once
// PC keyboard scan codes: the code a PC keyboard read gives after a 0 for an
// extended key (a cursor, editing or function key, or Alt with a letter, a
// digit, '-' or '=').

#include <array>
#include <cstdint>
#include <optional>

#include "screen/key.h"

struct ScanCodesByModifier {
    std::uint8_t plain, shift, control, alt;
};

// Indexed by named key, from Key::up on. Shift leaves the cursor keys'
// codes as they are.
constexpr std::array<ScanCodesByModifier, NamedKeyCount> NamedKeyScanCodes{{
    {0x48, 0x48, 0x8D, 0x98},  // up
    {0x50, 0x50, 0x91, 0xA0},  // down
    {0x4B, 0x4B, 0x73, 0x9B},  // left
    {0x4D, 0x4D, 0x74, 0x9D},  // right
    {0x47, 0x47, 0x77, 0x97},  // home
    {0x4F, 0x4F, 0x75, 0x9F},  // end
    {0x49, 0x49, 0x84, 0x99},  // page up
    {0x51, 0x51, 0x76, 0xA1},  // page down
    {0x52, 0x52, 0x92, 0xA2},  // insert
    {0x53, 0x53, 0x93, 0xA3},  // delete
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
}};

// A named key's code; of several modifiers held, a PC gives Control's code
// before Alt's and Alt's before Shift's.
constexpr std::uint8_t specialKeyScanCode(Key key, Modifier held) {
    const ScanCodesByModifier& codes = NamedKeyScanCodes[static_cast<int>(key) - FirstNamedKey];
    if (holds(held, Modifier::control)) return codes.control;
    if (holds(held, Modifier::alt)) return codes.alt;
    if (holds(held, Modifier::shift)) return codes.shift;
    return codes.plain;
}

// Alt with a letter: the scan code of the letter's key, 'A' to 'Z'.
constexpr std::array<std::uint8_t, 26> LetterScanCodes{
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Alt with a digit of the top row, '1' to '9' then '0': a PC gives these
// in place of the keys' own scan codes.
constexpr std::array<std::uint8_t, 10> DigitScanCodes{0x78, 0x79, 0x7A, 0x7B, 0x7C,
                                                      0x7D, 0x7E, 0x7F, 0x80, 0x81};

// Alt with a letter of either case.
constexpr std::uint8_t altLetterScanCode(char letter) { return LetterScanCodes[(letter | 0x20) - 'a']; }

// Alt with a digit.
constexpr std::uint8_t altDigitScanCode(char digit) { return DigitScanCodes[digit == '0' ? 9 : digit - '1']; }

constexpr bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Alt with the key of character `c`; none where a PC gives no code for it.
constexpr std::optional<std::uint8_t> altScanCode(char c) {
    if (isAsciiLetter(c)) return altLetterScanCode(c);
    if (isAsciiDigit(c)) return altDigitScanCode(c);
    if (c == '-') return std::uint8_t{0x82};
    if (c == '=') return std::uint8_t{0x83};
    return std::nullopt;
}

// Extended keys by name, the editor's bound keys among them.
namespace ExtendedKey {
constexpr std::uint8_t AltD = altLetterScanCode('d');
constexpr std::uint8_t AltG = altLetterScanCode('g');
constexpr std::uint8_t AltMinus = *altScanCode('-');
constexpr std::uint8_t AltEquals = *altScanCode('=');
constexpr std::uint8_t F1 = specialKeyScanCode(Key::f1, Modifier::none);
constexpr std::uint8_t F2 = specialKeyScanCode(Key::f2, Modifier::none);
constexpr std::uint8_t F4 = specialKeyScanCode(Key::f4, Modifier::none);
constexpr std::uint8_t ShiftF4 = specialKeyScanCode(Key::f4, Modifier::shift);
constexpr std::uint8_t Home = specialKeyScanCode(Key::home, Modifier::none);
constexpr std::uint8_t Up = specialKeyScanCode(Key::up, Modifier::none);
constexpr std::uint8_t Down = specialKeyScanCode(Key::down, Modifier::none);
constexpr std::uint8_t Left = specialKeyScanCode(Key::left, Modifier::none);
constexpr std::uint8_t Right = specialKeyScanCode(Key::right, Modifier::none);
constexpr std::uint8_t PageUp = specialKeyScanCode(Key::pageUp, Modifier::none);
constexpr std::uint8_t PageDown = specialKeyScanCode(Key::pageDown, Modifier::none);
}  // namespace ExtendedKey
