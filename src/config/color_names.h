#pragma once
// The names of the 16 PC text colours, as the editor shows them and as
// colour schemes spell them. Backgrounds use the first eight.

#include <array>
#include <string_view>

constexpr std::array<std::string_view, 16> ColorNames{
    "Black",     "Blue",       "Green",       "Cyan",       "Red",       "Magenta",
    "Brown",     "Light Grey", "Dark Grey",   "Light Blue", "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Yellow",   "White",
};
