#pragma once
// How the terminal is sent each code page 437 glyph. In UTF-8, as the
// Unicode shape. Where the locale's character set is not UTF-8: the box
// lines and corners through the terminal's alternate character set, every
// other glyph as the locale's own character for it, else through the
// alternate set, else as its ASCII stand-in (screen/cp437_stand_ins.h).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How the terminal is sent one code page 437 byte: the bytes of its shape,
// and whether they are meant in the terminal's alternate character set.
struct GlyphForm {
    std::string bytes;
    bool alternate = false;
    friend bool operator==(const GlyphForm&, const GlyphForm&) = default;
};

// Every byte in the UTF-8 of its Unicode shape.
std::array<GlyphForm, 256> utf8GlyphForms();

// For each character of the VT100 line-drawing set, the byte that draws it
// in the terminal's alternate set; 0 where the terminal has none.
using AlternateCharacters = std::array<char, 128>;

// The alternate characters that a terminfo acsc string names, in pairs of
// the line-drawing character and the terminal's own.
AlternateCharacters alternateCharacters(std::string_view acsc);

// The byte of the locale's character set that shows a character, if it has one.
using LocaleByte = std::function<std::optional<char>(char32_t)>;

std::array<GlyphForm, 256> singleByteGlyphForms(const AlternateCharacters& alternate, const LocaleByte& localeByte);
