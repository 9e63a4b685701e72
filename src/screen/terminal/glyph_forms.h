#pragma once
// How the terminal is sent each code page 437 glyph where the locale's
// character set is not UTF-8: the box lines and corners through the
// terminal's alternate character set, every other glyph as the locale's
// own character for it, else through the alternate set, else as its ASCII
// stand-in (screen/cp437_stand_ins.h).

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "screen/terminal/update_writer.h"

// For each character of the VT100 line-drawing set, the byte that draws it
// in the terminal's alternate set; 0 where the terminal has none.
using AlternateCharacters = std::array<char, 128>;

// The alternate characters that a terminfo acsc string names, in pairs of
// the line-drawing character and the terminal's own.
AlternateCharacters alternateCharacters(std::string_view acsc);

// The byte of the locale's character set that shows a character, if it has one.
using LocaleByte = std::function<std::optional<char>(char32_t)>;

std::array<GlyphForm, 256> singleByteGlyphForms(const AlternateCharacters& alternate, const LocaleByte& localeByte);
