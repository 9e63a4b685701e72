/*
 * Builds one string from a key press: modifiers first, then the key, then the scan code. The
 * stream operator passes that string on, so messages can print a press directly.
 */
#pragma once
// Key presses in words for test messages: "Ctrl+Shift+Right (0x74)",
// "Alt+'d' (0x20)", "'a'".

#include <ostream>
#include <string>

#include "screen/key_press.h"

inline std::string keyName(Key key) {
    // Indexed by the value of the Key, so the order here must match the enumeration's.
    static const char* const names[] = {"none", "character", "Esc", "Enter", "Tab", "Backspace", "Up", "Down",
                                        "Left", "Right", "Home", "End", "PgUp", "PgDn", "Insert", "Delete",
                                        "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    return names[static_cast<int>(key)];
}

inline std::string describe(const KeyPress& press) {
    std::string text;
    if (holds(press.modifiers, Modifier::control)) text += "Ctrl+";
    if (holds(press.modifiers, Modifier::alt)) text += "Alt+";
    if (holds(press.modifiers, Modifier::shift)) text += "Shift+";
    if (press.key == Key::character) {
        const int c = press.character;
        // Printable ASCII is quoted; other values appear in decimal, so 0x1B gives "byte 27".
        text += c >= 0x20 && c < 0x7F ? "'" + std::string(1, static_cast<char>(c)) + "'" : "byte " + std::to_string(c);
    } else {
        text += keyName(press.key);
    }
    // Zero counts as no scan code and is left out.
    if (press.scanCode != 0) {
        static const char digits[] = "0123456789ABCDEF";
        // One hex digit per four bits, so the code must fit in a byte: 0x74 gives 7, then 4.
        text += std::string(" (0x") + digits[press.scanCode >> 4] + digits[press.scanCode & 15] + ")";
    }
    return text;
}

inline std::ostream& operator<<(std::ostream& out, const KeyPress& press) { return out << describe(press); }
