#pragma once
// The string capabilities of the terminal that terminfo has set up.

#include <curses.h>
#include <term.h>

#include <string>

// The capability `name`, or nullptr where the terminal has none: terminfo
// gives a null pointer for an absent or cancelled string and (char*)-1 for
// a name that is not a string capability.
inline const char* terminfoString(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return nullptr;
    return value;
}

inline bool hasTerminfoString(const char* name) { return terminfoString(name) != nullptr; }

// `value` as the bytes to send, its padding worked out; empty for nullptr.
inline std::string paddedBytes(const char* value) {
    static std::string collected;
    collected.clear();
    if (value != nullptr)
        tputs(value, 1, [](int c) {
            collected.push_back(static_cast<char>(c));
            return c;
        });
    return collected;
}

// The capability `name` as the bytes to send; empty where the terminal has none.
inline std::string capabilityBytes(const char* name) { return paddedBytes(terminfoString(name)); }
