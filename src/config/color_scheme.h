#pragma once
// Colour schemes: the 22 attribute bytes as plain text, one line per area
// in the order of the area table, to keep, share and apply elsewhere:
//
//     # palettemaster colour scheme
//     Worksheet Frame = Black on Cyan
//     Help Topics = White on Blue blinking
//
// Every byte has a name: its text colour, its background and, when its top
// bit is set, "blinking"; a 0x byte is read too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/area_colors.h"
#include "config/area_table.h"
#include "config/attribute.h"

// A scheme is 23 short lines; a file far larger is not one, and is not read
// on into memory without end (a device, a stream).
constexpr std::size_t LargestScheme = 64 * 1024;

// "White on Blue blinking" for the byte 0x9F.
std::string attributeText(Attribute attribute);

// A comment for each area's line, put after it; empty for none.
using AreaComments = std::array<std::string, AreaCount>;

std::string exportScheme(const AreaColors& colors, const AreaComments& comments = {});

// An area's name as a scheme spells it: "Worksheet Frame".
std::string_view schemeAreaName(int area);

enum class SchemeProblem {
    none,
    notText,           // a NUL byte or bytes that are not UTF-8
    missingEquals,     // no "=" between area and colours
    unknownArea,
    repeatedArea,      // a second line for an area
    unknownColor,      // a word that is no colour's name or number, or no 0x byte
    missingOn,         // no "TEXT on BACKGROUND" after the "="
    backgroundTooHigh, // a background above 7
};

// What a scheme sets: the colours of each area it names.
using SchemeAttributes = std::array<std::optional<Attribute>, AreaCount>;

struct SchemeParse {
    SchemeAttributes attributes{};
    SchemeProblem problem = SchemeProblem::none;
    int line = 0;  // the first bad line, counted from 1
    std::string word;        // what is at fault on it, as written there
    std::string suggestion;  // what was likely meant, or empty
};

// Reads a whole scheme; on a problem, `attributes` holds nothing to apply.
// A DOS end-of-file mark (Ctrl+Z) that ends the text is no part of it.
SchemeParse parseScheme(std::string_view text);

// Of `candidates`, the one that `word` is likely a slip for, compared in
// any letter case and spacing, as the scheme's own words are suggested;
// empty when none is near enough.
std::string nearestName(const std::string& word, const std::vector<std::string>& candidates);

// `colors` with each area the scheme names in the scheme's colours.
AreaColors withScheme(AreaColors colors, const SchemeAttributes& scheme);
