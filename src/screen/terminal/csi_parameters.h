#pragma once
// The numbers of a control sequence, as keys and mouse reports send them:
// after "ESC [" (and a mouse report's "<"), numbers separated by ';'. Read
// here once, for both.

#include <array>
#include <cstddef>
#include <string_view>

// No sequence the program reads has more numbers, nor larger ones.
constexpr int MostCsiParameters = 3;
constexpr int LargestCsiParameter = 100000;

struct CsiParameters {
    std::array<int, MostCsiParameters> numbers{};  // a number left out reads as 0
    int count = 1;         // how many numbers were read: one more than the ';' between them
    std::size_t end = 0;   // where the reading stopped in the text
};

// Reads the digits and ';' at the start of `text`, keeping at most `most`
// numbers (up to MostCsiParameters), each no larger than
// LargestCsiParameter. Any other byte ends the reading, and so does the ';'
// that would begin one number more than `most`.
CsiParameters readCsiParameters(std::string_view text, int most);
