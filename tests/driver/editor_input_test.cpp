// The editor driven by input events other than plain keys: mouse clicks and
// the wheel, input that arrives while the screen cannot be seen, and
// requests from outside to end the run.

#include <signal.h>

#include <gtest/gtest.h>

#include "config/area_colors.h"
#include "config/builtin_schemes.h"
#include "driver/editor.h"
#include "driver/messages.h"
#include "support/editor_run.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

// The same input, arriving while the screen cannot be seen.
Keys unseen(Keys events) {
    for (InputEvent& event : events) event.screenShown = false;
    return events;
}

class EditorInputTest : public ::testing::Test {
protected:
    EditorInputTest() {
        original = withDefaultColors(arbitraryBytes(450, 9));
        writeFile("123.CNF", original);
        writeFile("123_CNF.BK1", original);
    }
    TempDir folder;
    Bytes original;
};

}  // namespace

TEST_F(EditorInputTest, AClickSelectsTheAreaPaintedThereAndTheWheelStepsLikePgUpAndPgDn) {
    struct Case {
        const char* name;
        Keys events;
        int selected;
    };
    const Case cases[] = {
        {"row number 1", {InputEvent::click(6, 1)}, 1},
        {"the cell pointer", {InputEvent::click(6, 7)}, 2},
        {"the negative value", {InputEvent::click(8, 31)}, 3},
        {"a column letter", {InputEvent::click(5, 18)}, 0},
        {"the bottom right corner of the miniature", {InputEvent::click(22, 45)}, 14},
        {"the label slot is not the miniature", {InputEvent::click(6, 7), InputEvent::click(7, 55)}, 2},
        {"the title row", {InputEvent::click(6, 7), InputEvent::click(1, 30)}, 2},
        {"just right of the miniature", {InputEvent::click(6, 7), InputEvent::click(10, 46)}, 2},
        {"wheel down twice", {InputEvent::wheel(false), InputEvent::wheel(false)}, 2},
        {"wheel down then up", {InputEvent::wheel(false), InputEvent::wheel(false), InputEvent::wheel(true)}, 1},
        {"wheel up at the first area", {InputEvent::wheel(true)}, 0},
        {"wheel down past the last area", std::vector<InputEvent>(25, InputEvent::wheel(false)), 21},
        {"a click then the wheel", {InputEvent::click(6, 7), InputEvent::wheel(false)}, 3},
    };
    for (const Case& c : cases) {
        writeFile("123.CNF", original);
        // Up then F4 shows which area the selection reached in the saved bytes.
        const EditorRun run(c.events + keys::up + keys::f4);
        EXPECT_EQ(labelShown(run.device.shown.at(c.events.size())), AreaTable[c.selected].label) << c.name;
        Bytes expected = original;
        const ScreenArea& area = AreaTable[c.selected];
        const Attribute defaults = DefaultScheme.colors[c.selected];
        expected[area.attributeOffset] =
            Attribute{std::min(defaults.foreground + 1, 15), defaults.background, false}.byte();
        EXPECT_EQ(readFile("123.CNF"), expected) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
    }
}

TEST_F(EditorInputTest, WhileTheScreenCannotBeSeenEditsAndMovesAreDroppedAndEscStillAsks) {
    const Keys blind = keys::up + keys::right + keys::pageDown + keys::altD + keys::altG;
    {
        const EditorRun run(unseen(blind + Keys{InputEvent::click(6, 1), InputEvent::wheel(false)} + keys::f4));
        EXPECT_EQ(readFile("123.CNF"), original) << "nothing unseen was applied; F4 still saved";
        EXPECT_EQ(run.printed, std::string(SignOffLine) + "No change to save\n");
        EXPECT_EQ(labelShown(run.device.shown.back()), AreaTable[0].label);
    }
    {
        // Esc, unseen: the question goes on the notice too; "n" takes it away
        // and editing goes on once the screen is back.
        const EditorRun run(unseen(keys::esc + keys::typed("n")) + keys::up + keys::f4);
        ASSERT_GE(run.device.questions.size(), 3u);
        EXPECT_EQ(run.device.questions[0], "");
        EXPECT_EQ(run.device.questions[1], QuitPrompt);
        EXPECT_EQ(run.device.questions[2], "");
        EXPECT_EQ(readFile("123.CNF")[AreaTable[0].attributeOffset], 0x31);
    }
    {
        writeFile("123.CNF", original);
        const EditorRun run(keys::up + unseen(keys::esc + keys::typed("y")));
        EXPECT_EQ(run.printed, std::string(SignOffLine) + "Nothing saved\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(readFile("123.CNF"), original);
        EXPECT_FALSE(run.device.exhausted);
    }
}

TEST_F(EditorInputTest, AnEndRequestEndsTheRunByItsSignalWithTheScreenGivenBackAndNothingSaved) {
    struct Case {
        const char* name;
        Keys events;
        int signal;
    };
    const Case cases[] = {
        {"interrupt while editing", keys::up + Keys{InputEvent::endBy(SIGINT)}, SIGINT},
        {"quit while editing", keys::up + Keys{InputEvent::endBy(SIGQUIT)}, SIGQUIT},
        {"hang-up at the quit question", keys::up + keys::esc + Keys{InputEvent::endBy(SIGHUP)},
         SIGHUP},
    };
    for (const Case& c : cases) {
        const EditorRun run(c.events);
        EXPECT_EQ(run.endSignal, c.signal) << c.name;
        EXPECT_EQ(run.printed, "") << c.name;
        EXPECT_EQ(readFile("123.CNF"), original) << c.name;
        EXPECT_EQ(run.device.closed, 1) << c.name;
        for (const Cell& cell : run.device.shownAtClose.cells) ASSERT_EQ(cell, (Cell{' ', 7, 0})) << c.name;
        EXPECT_FALSE(run.device.exhausted) << c.name;
    }
}

TEST_F(EditorInputTest, TheExitShowsTheClearedScreenBeforeGivingTheDisplayBack) {
    const EditorRun run(keys::up + keys::f4);
    const ScreenImage& last = run.device.shownAtClose;
    for (const Cell& cell : last.cells) ASSERT_EQ(cell, (Cell{' ', 7, 0}));
    EXPECT_TRUE(last.cursorVisible);
    EXPECT_EQ(last.cursorRow, 1);
    EXPECT_EQ(last.cursorColumn, 1);
    EXPECT_EQ(run.printed, std::string(SignOffLine) + "1 area saved in 123.CNF\n");
}
