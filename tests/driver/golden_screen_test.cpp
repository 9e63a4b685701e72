// The whole 80 x 25 screen as the editor first shows it, glyph and colours
// of every cell, against a reviewed picture kept beside this test. Set
// UPDATE_GOLDEN=1 to write the picture anew after a deliberate change. The
// title row names the version of the build, so it is left out of the
// picture; the frame's own test checks it for any version.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "screen/cp437.h"
#include "screen/screen_layout.h"
#include "support/editor_run.h"
#include "support/temp_dir.h"
#include "support/utf8.h"

namespace {

// The glyphs of each row, then each row's colours as a foreground and a
// background hex digit per cell, then each row's blinking cells as "b";
// every row but the title's.
std::string picture(const ScreenImage& image) {
    std::ostringstream out;
    for (int row = 1; row <= ScreenRows; ++row) {
        if (row == TitleRegion.row) continue;
        for (int column = 1; column <= ScreenColumns; ++column) out << utf8(Cp437Glyphs[image.at(row, column).glyph]);
        out << '\n';
    }
    const char* hex = "0123456789abcdef";
    for (int row = 1; row <= ScreenRows; ++row) {
        if (row == TitleRegion.row) continue;
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = image.at(row, column);
            out << hex[cell.foreground] << hex[cell.background];
        }
        out << '\n';
    }
    for (int row = 1; row <= ScreenRows; ++row) {
        if (row == TitleRegion.row) continue;
        for (int column = 1; column <= ScreenColumns; ++column) out << (image.at(row, column).blink ? 'b' : '.');
        out << '\n';
    }
    return out.str();
}

}  // namespace

TEST(GoldenScreen, TheFirstScreenMatchesTheReviewedPicture) {
    TempDir folder;
    Bytes bytes = withDefaultColors(arbitraryBytes(429, 9));
    bytes[AreaTable[3].attributeOffset] = 0x9F;   // 15 on 1, blinking
    bytes[AreaTable[14].attributeOffset] = 0xF1;  // 1 on 7, blinking
    bytes[AreaTable[20].attributeOffset] = 0x87;  // 7 on 0, blinking
    writeFile("123.CNF", bytes);
    writeFile("123_CNF.BK1", bytes);

    const EditorRun run(keys::esc + keys::typed("y"));
    ASSERT_FALSE(run.device.shown.empty());
    const std::string actual = picture(run.device.shown.front());

    const std::string path = std::string(GOLDEN_DIR) + "/first_screen.txt";
    if (std::getenv("UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path) << actual;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream file(path);
    ASSERT_TRUE(file) << "missing " << path;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(actual, expected.str());
}
