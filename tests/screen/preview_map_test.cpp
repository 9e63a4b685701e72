#include "screen/preview_map.h"

#include <gtest/gtest.h>

#include "screen/preview.h"
#include "support/scripted_device.h"

TEST(PreviewMap, EveryCellNamesTheAreaThatPaintsItAndNoneOutsideTheMiniature) {
    // Each area painted in a colour pair of its own; the background is never
    // 0, so a cell left black was not painted by the preview.
    AreaColors colors{};
    for (int area = 0; area < AreaCount; ++area) {
        colors[area] = Attribute{area % 16, area / 16 + 1, false};
    }
    ScriptedDevice device;
    TextScreen screen(device);
    drawPreview(screen, colors);
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = screen.image().at(row, column);
            const std::optional<int> painter =
                cell.background == 0 ? std::nullopt : std::optional<int>((cell.background - 1) * 16 + cell.foreground);
            ASSERT_EQ(areaAt(row, column), painter) << row << "," << column;
        }
    for (const auto& [row, column] : {std::pair{0, 0}, {26, 1}, {5, 81}, {-1, 3}})
        EXPECT_EQ(areaAt(row, column), std::nullopt) << row << "," << column;
}
