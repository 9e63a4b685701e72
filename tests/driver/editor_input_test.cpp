// The editor driven by input events other than plain keys: input that
// arrives while the screen cannot be seen, with the question repeated on
// the device's notice, and requests from outside to end the run.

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
        const EditorRun run(keys::up + unseen(keys::esc + keys::typed("n")) + keys::up + keys::f4);
        ASSERT_GE(run.device.questions.size(), 4u);
        EXPECT_EQ(run.device.questions[1], "");
        EXPECT_EQ(run.device.questions[2], QuitPrompt);
        EXPECT_EQ(run.device.questions[3], "");
        EXPECT_EQ(readFile("123.CNF")[AreaTable[0].attributeOffset], 0x32);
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
        // Ctrl-C says so; a run ended from outside prints nothing.
        EXPECT_EQ(run.printed, c.signal == SIGINT ? NothingSavedLine : "") << c.name;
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
    EXPECT_EQ(run.printed, std::string(SignOffLine) + areasSavedLine(1, "123.CNF"));
}
