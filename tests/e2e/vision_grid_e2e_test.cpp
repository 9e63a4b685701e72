// The colour vision views and the colour grid in the real program on a real
// terminal: V steps the whole screen through the views while editing goes
// on and nothing of a view is saved; the grid opens by F3 or a click on the
// label, follows the arrows with the area and the miniature behind it,
// takes a pair by Enter or a click and puts the found pair back by Esc or
// F3. Each screen is checked cell by cell against the editor's own model
// after the same input, in the colours of the view.

#include <gtest/gtest.h>

#include "config/area_table.h"
#include "driver/messages.h"
#include "e2e/editor_model.h"
#include "e2e/tmux_session.h"
#include "e2e/vision_match.h"
#include "screen/color_grid.h"
#include "support/editor_run.h"
#include "support/temp_dir.h"

namespace {

const std::string EditorCommand = std::string("TERM=xterm-256color ") + PALETTEMASTER_BINARY;

std::string sgrClick(int row, int column) {
    const std::string at = std::to_string(column) + ";" + std::to_string(row);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

const Keys f3 = keys::pressed(keyPress(Key::f3));

Keys clickAt(int row, int column) { return {InputEvent::click(row, column)}; }

class VisionGridE2eTest : public ::testing::Test {
protected:
    VisionGridE2eTest() {
        original = withDefaultColors(arbitraryBytes(480, 27));
        original[AreaTable[7].attributeOffset] = 0x9F;  // unprotected entries: white on blue, blinking
        writeFile(path("123.CNF"), original);
        session = std::make_unique<TmuxSession>(folder.path(), EditorCommand);
        EXPECT_TRUE(session->waitForText("Selected Area")) << "the editor did not start";
        // The first screen once the mark on the first area has gone.
        EXPECT_EQ(waitForScreen(*session, editorModelAfter(original, {}).screen, ColorDepth::twoHundredFiftySix), "");
    }

    // Sends what `input` holds to the terminal and waits for the screen the
    // editor's model shows after all the input so far.
    std::string after(const std::string& bytes, const Keys& input) {
        session->sendBytes(bytes);
        sent = sent + input;
        model = editorModelAfter(original, sent);
        return waitForScreen(*session, model.screen, ColorDepth::twoHundredFiftySix);
    }
    std::string afterKeys(const std::vector<std::string>& names, const Keys& input) {
        session->sendKeys(names);
        sent = sent + input;
        model = editorModelAfter(original, sent);
        return waitForScreen(*session, model.screen, ColorDepth::twoHundredFiftySix);
    }

    Bytes savedAfterF4() {
        session->sendKeys({"F4"});
        EXPECT_EQ(session->waitForExit(), 0);
        return readFile(path("123.CNF"));
    }

    std::string path(const std::string& name) const { return folder.path() + "/" + name; }

    TempDir folder;
    Bytes original;
    std::unique_ptr<TmuxSession> session;
    Keys sent;
    EditorModel model;
};

Bytes withByte(Bytes bytes, int area, std::uint8_t byte) {
    bytes[AreaTable[area].attributeOffset] = byte;
    return bytes;
}

}  // namespace

TEST_F(VisionGridE2eTest, VStepsThroughEveryViewWhileEditingGoesOnAndNoViewIsSaved) {
    const CapturedScreen normal = session->capture();
    const char* statuses[] = {"As seen with protanopia (red-green); V for the next",
                              "As seen with deuteranopia (red-green); V for the next",
                              "As seen with tritanopia (blue-yellow); V for the next",
                              "As seen with achromatopsia (no colour); V for the next"};
    const std::string letters[] = {"v", "V", "v", "V"};
    for (int step = 0; step < 4; ++step) {
        ASSERT_EQ(afterKeys({letters[step]}, keys::typed(letters[step])), "") << statuses[step];
        const CapturedScreen seen = session->capture();
        EXPECT_NE(seen.text(3).find(statuses[step]), std::string::npos) << seen.text(3);
        EXPECT_EQ(seenDifferences(normal, seen, ColorDepth::twoHundredFiftySix, VisionKinds[step + 1].vision, {3}), "")
            << statuses[step];
        if (step == 3) {  // an edit in the last view: the worksheet frame, black on cyan, text up
            ASSERT_EQ(afterKeys({"Up"}, keys::up), "");
            EXPECT_NE(session->capture().text(24).find("Blue on Cyan"), std::string::npos);
        }
    }
    ASSERT_EQ(afterKeys({"v"}, keys::typed("v")), "") << "after the last, normal vision again";
    EXPECT_NE(session->capture().text(3).find("1 area changed, not saved"), std::string::npos) << "the edit";
    EXPECT_EQ(savedAfterF4(), withByte(original, 0, 0x31)) << "the edit saved, nothing of the views";
}

TEST_F(VisionGridE2eTest, TheGridByKeysFollowsTheArrowsTakesByEnterAndPutsBackByEscOrF3) {
    const Keys toArea7 = keys::pageDown * 7;
    ASSERT_EQ(afterKeys({"NPage", "NPage", "NPage", "NPage", "NPage", "NPage", "NPage"}, toArea7), "");
    ASSERT_EQ(afterKeys({"F3"}, f3), "") << "opened";
    const CapturedScreen opened = session->capture();
    EXPECT_NE(opened.text(ColorGridRegion.row).find("Text"), std::string::npos);
    EXPECT_NE(opened.text(23).find("White on Blue"), std::string::npos) << "the cursor's pair under the grid";
    // Down twice and Right: light magenta on green, shown at once by the
    // label, the miniature and the readouts.
    ASSERT_EQ(afterKeys({"Down", "Down", "Right"}, keys::down * 2 + keys::right), "");
    EXPECT_NE(session->capture().text(24).find("Light Magenta on Green"), std::string::npos);
    ASSERT_EQ(afterKeys({"Escape"}, keys::esc), "") << "put back";
    EXPECT_NE(session->capture().text(24).find("White on Blue"), std::string::npos);
    ASSERT_EQ(afterKeys({"F3", "Left", "F3"}, f3 + keys::left + f3), "") << "F3 puts back too";
    EXPECT_NE(session->capture().text(24).find("White on Blue"), std::string::npos);
    ASSERT_EQ(afterKeys({"F3", "Down", "Right", "Right", "Enter"}, f3 + keys::down + keys::right * 2 + keys::enter), "")
        << "taken";
    EXPECT_NE(session->capture().text(24).find("Yellow on Cyan"), std::string::npos);
    EXPECT_EQ(savedAfterF4(), withByte(original, 7, 0xBE)) << "yellow on cyan, still blinking";
}

TEST_F(VisionGridE2eTest, TheGridByMouseOpensOnTheLabelAndTakesTheClickedPair) {
    const int labelRow = AreaLabelRegion.row, labelColumn = AreaLabelRegion.column + 5;
    ASSERT_EQ(after(sgrClick(labelRow, labelColumn), clickAt(labelRow, labelColumn)), "") << "opened by the label";
    EXPECT_NE(session->capture().text(ColorGridRegion.row).find("Text"), std::string::npos);
    const GridCell cell = colorGridCell(14, 4);  // yellow on red
    ASSERT_EQ(after(sgrClick(cell.row, cell.column + 1), clickAt(cell.row, cell.column + 1)), "") << "taken";
    EXPECT_NE(session->capture().text(24).find("Yellow on Red"), std::string::npos);
    EXPECT_EQ(session->capture().text(ColorGridRegion.row).find("Text"), std::string::npos) << "and closed";
    EXPECT_EQ(savedAfterF4(), withByte(original, 0, 0x4E));
}
