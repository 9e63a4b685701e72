/*
 * Compares two colour sets index by index and keeps the pairs that differ.
 */
#include "config/color_changes.h"

std::vector<ColorChange> changes(const AreaColors& before, const AreaColors& after) {
    std::vector<ColorChange> changed;
    for (int area = 0; area < AreaCount; ++area)
        if (before[area] != after[area]) changed.push_back({area, before[area], after[area]});
    // Empty when both sets are equal.
    return changed;
}
