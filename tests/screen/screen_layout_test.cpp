/*
 * Checks the layout constants against each other without drawing: text regions, the frame's two
 * boxes, the frame's texts and the miniature as areaAt reports it. Rectangles are compared through
 * inside and overlap, the miniature cell by cell.
 */
#include "screen/screen_layout.h"

#include <gtest/gtest.h>

#include "screen/frame_layout.h"
#include "screen/preview_map.h"

namespace {

bool inside(const ScreenRegion& inner, const ScreenRegion& outer) {
    // Both sides are one past the last cell, so touching the outer edge is allowed: column 25 with
    // width 56 gives 81, as does column 1 with width 80.
    return inner.row >= outer.row && inner.row + inner.rows <= outer.row + outer.rows &&
           inner.column >= outer.column && inner.column + inner.width <= outer.column + outer.width;
}

bool overlap(const ScreenRegion& a, const ScreenRegion& b) {
    // The strict comparisons let neighbours touch: width 31 from column 49 reaches 80, and a
    // region starting at column 80 does not overlap it.
    return a.row < b.row + b.rows && b.row < a.row + a.rows && a.column < b.column + b.width &&
           b.column < a.column + a.width;
}

constexpr ScreenRegion WholeScreen{1, 1, ScreenColumns, ScreenRows};

}  // namespace

// A text written into one region must not land on another's, on the
// frame's boxes or on the miniature, nor run off the screen.
TEST(ScreenLayout, EveryTextHasARegionOfItsOwnOnTheScreen) {
    for (std::size_t i = 0; i < std::size(TextRegions); ++i) {
        const ScreenRegion& region = TextRegions[i];
        EXPECT_TRUE(inside(region, WholeScreen)) << "region " << i;
        // Overlap is symmetric, so starting at i + 1 tests each pair once and keeps a region from
        // being compared with itself.
        for (std::size_t j = i + 1; j < std::size(TextRegions); ++j)
            EXPECT_FALSE(overlap(region, TextRegions[j])) << "regions " << i << " and " << j;
        for (int row = region.row; row < region.row + region.rows; ++row)
            for (int column = region.column; column < region.column + region.width; ++column)
                EXPECT_FALSE(areaAt(row, column).has_value()) << "region " << i << " on the miniature at " << row
                                                               << ", " << column;
    }
    EXPECT_TRUE(inside(AreaLabelRegion, SelectedAreaPanel)) << "the label sits in the panel";
    const ScreenRegion outsideTheBoxes[] = {TitleRegion, StatusRegion, QuitQuestionRegion, ColorReadoutRegion,
                                            ContrastReadoutRegion};
    for (const ScreenRegion& box : {SelectedAreaPanel, KeyLegendRegion}) {
        EXPECT_TRUE(inside(box, WholeScreen));
        for (const ScreenRegion& region : outsideTheBoxes)
            EXPECT_FALSE(overlap(box, region)) << "a box over the region at " << region.row << ", " << region.column;
    }
    // A text has to fit wholly in one box; one that straddles both fails.
    for (const FrameText& text : FrameTexts) {
        const ScreenRegion cells{text.row, text.column, static_cast<int>(text.text.size())};
        EXPECT_TRUE(inside(cells, SelectedAreaPanel) || inside(cells, KeyLegendRegion))
            << "\"" << text.text << "\" outside the frame's boxes";
    }
}
