// The undo history: undo walks back through every change to the colours as
// loaded, redo forward again, and a change after an undo ends the redo.

#include "driver/color_history.h"

#include <gtest/gtest.h>

#include "config/builtin_schemes.h"

namespace {

// What is on view after `count` steps of area 2's text colour up from the
// loaded colours; step 0 is as loaded.
ColorsOnView afterSteps(int count) {
    ColorsOnView view{BuiltinSchemes[0].colors, std::nullopt, {}};
    for (int step = 0; step < count; ++step) foregroundUp(view.colors, 2);
    return view;
}

ColorStep step(int from, int to, int area = 2) { return {afterSteps(from), afterSteps(to), area}; }

}  // namespace

TEST(ColorHistory, UndoWalksBackToTheLoadedColoursAndRedoForwardAgain) {
    ColorHistory history;
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo());
    for (int change = 0; change < 3; ++change) EXPECT_TRUE(history.record(step(change, change + 1)));

    for (int change = 3; change > 0; --change) {
        const std::optional<ColorStep> undone = history.undo();
        ASSERT_TRUE(undone);
        EXPECT_EQ(undone->before, afterSteps(change - 1));
        EXPECT_EQ(undone->after, afterSteps(change));
    }
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo()) << "nothing left to undo once back at the colours as loaded";

    for (int change = 1; change <= 3; ++change) {
        const std::optional<ColorStep> redone = history.redo();
        ASSERT_TRUE(redone);
        EXPECT_EQ(redone->after, afterSteps(change));
    }
    EXPECT_FALSE(history.redo());
    EXPECT_TRUE(history.canUndo());
}

TEST(ColorHistory, AChangeAfterAnUndoDropsWhatCouldHaveBeenRedone) {
    ColorHistory history;
    history.record(step(0, 1));
    history.record(step(1, 2));
    history.undo();
    history.undo();
    ASSERT_TRUE(history.canRedo());

    ColorStep elsewhere{afterSteps(0), afterSteps(0), 5};
    elsewhere.after.colors[5] = {14, 1, false};
    EXPECT_TRUE(history.record(elsewhere));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo());

    const std::optional<ColorStep> undone = history.undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->area, 5);
    EXPECT_FALSE(history.undo()) << "the steps undone before the new change are gone";
}

// An arrow at the end of its range, or a default key on an area already at
// its default, changes nothing: undo must not spend a press on it, nor may
// it drop the redo list. A step of F2 onto a scheme with the same colours
// still changes what is on view, and is kept.
TEST(ColorHistory, AStepThatChangedNothingIsNotKept) {
    ColorHistory history;
    history.record(step(0, 1));
    history.undo();
    EXPECT_FALSE(history.record(step(0, 0)));
    EXPECT_TRUE(history.canRedo());
    EXPECT_FALSE(history.canUndo());

    ColorStep schemeShown{afterSteps(0), afterSteps(0), 0};
    schemeShown.after.shownScheme = 0;
    schemeShown.after.colorsBeforeSchemes = afterSteps(0).colors;
    EXPECT_TRUE(history.record(schemeShown));
    EXPECT_FALSE(history.canRedo());
}
