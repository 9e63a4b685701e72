#pragma once
// What an edit or a scheme changes: the areas whose colours differ between
// two sets of them. The count in the sign-off, the lines of a dry run, the
// count of an import and the bytes a save writes all come from it.

#include <vector>

#include "config/area_colors.h"
#include "config/attribute.h"

struct ColorChange {
    int area = 0;
    Attribute before;
    Attribute after;
    friend bool operator==(const ColorChange&, const ColorChange&) = default;
};

// The areas whose colours (blinking too) differ, in the order of the area
// table.
std::vector<ColorChange> changes(const AreaColors& before, const AreaColors& after);
