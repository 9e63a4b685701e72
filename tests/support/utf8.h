/*
 * Encodes one code point as a UTF-8 string of its own.
 */
#pragma once

#include <string>

#include "system/utf8.h"

inline std::string utf8(char32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}
