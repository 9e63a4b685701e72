#pragma once
// Letter case of ASCII letters only: names from DOS and scheme words are
// compared without regard to it, whatever the locale says.

constexpr bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
constexpr char lowerAscii(char c) { return isUpperAscii(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool isLowerAscii(char c) { return c >= 'a' && c <= 'z'; }
constexpr char upperAscii(char c) { return isLowerAscii(c) ? static_cast<char>(c - 'a' + 'A') : c; }
