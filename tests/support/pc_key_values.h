#pragma once
// A key press as the values a PC keyboard read gives for it: a key that
// types a character its code, an extended key 0 and then its scan code. The
// screen probe logs the keys it reads so, for the terminal tests to compare.

#include <vector>

#include "screen/key_press.h"

constexpr int EscapeValue = 27;

inline std::vector<int> pcKeyValues(const KeyPress& press) {
    if (press.scanCode != 0) return {0, press.scanCode};
    switch (press.key) {
    case Key::escape: return {EscapeValue};
    case Key::enter: return {13};
    case Key::tab: return {9};
    case Key::backspace: return {8};
    case Key::character:
        if (holds(press.modifiers, Modifier::control)) return {press.character & 0x1F};
        return {press.character};
    default: return {};
    }
}
