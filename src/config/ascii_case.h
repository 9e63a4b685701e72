#pragma once
// Letter case of ASCII letters only: names from DOS and scheme words are
// compared without regard to it, whatever the locale says.

constexpr bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
constexpr char lowerAscii(char c) { return isUpperAscii(c) ? static_cast<char>(c - 'A' + 'a') : c; }
