/*
 * Drives a TextScreen over a ScriptedDevice and checks the image it builds: where bytes land, in
 * which colours, and how it clears and scrolls. Each test makes its own device and screen, so no
 * state carries over. Writes are checked in the screen's own image; only the last test looks at
 * what reached the device, which gains one image per readEvent.
 */
#include "screen/text_screen.h"

#include <signal.h>

#include <gtest/gtest.h>

#include "support/scripted_device.h"

namespace {

struct Position {
    int row, column;
};

// Finds the position by painting a marker byte and searching for it. This changes a cell and moves
// the position on, so call it after other checks of the image, and only when no cell already holds
// glyph 1.
Position positionAfter(TextScreen& screen) {
    // The position shows where the next byte lands.
    screen.writeText("\x01");
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column)
            if (screen.image().at(row, column).glyph == 0x01) return {row, column};
    // Rows and columns count from 1, so a marker that was not found matches no expected position.
    return {0, 0};
}

}  // namespace

TEST(TextScreen, WritesMoveThePositionAsAPcTextScreenDoes) {
    struct Case {
        const char* name;
        Position start;
        std::string text;
        Position after;
    };
    // In "wrap and continue", 'a' fills column 80 of row 2, 'b' lands at (3, 1), and the next byte
    // belongs at (3, 2).
    const Case cases[] = {
        {"plain text", {3, 10}, "abc", {3, 13}},
        {"last byte in column 80", {4, 78}, "xyz", {5, 1}},
        {"80 blanks fill row 1", {1, 1}, std::string(80, ' '), {2, 1}},
        {"line feed", {7, 1}, "17  \n", {8, 1}},
        {"line feed paints nothing", {7, 5}, "\n", {8, 1}},
        {"wrap and continue", {2, 80}, "ab", {3, 2}},
    };
    for (const Case& c : cases) {
        ScriptedDevice device;
        TextScreen screen(device);
        screen.setPosition(c.start.row, c.start.column);
        screen.writeText(c.text);
        const Position after = positionAfter(screen);
        EXPECT_EQ(after.row, c.after.row) << c.name;
        EXPECT_EQ(after.column, c.after.column) << c.name;
    }
}

TEST(TextScreen, PaintsInTheCurrentColoursAndLeavesLineFeedCellsAlone) {
    ScriptedDevice device;
    TextScreen screen(device);
    screen.setTextColor(14);
    screen.setBackColor(1);
    screen.setPosition(7, 1);
    screen.writeText("A\n");
    EXPECT_EQ(screen.image().at(7, 1), (Cell{'A', 14, 1}));
    // The line feed came at this cell, which must keep its starting colours, not take 14 on 1.
    EXPECT_EQ(screen.image().at(7, 2), (Cell{' ', 7, 0}));
}

TEST(TextScreen, ColoursAndBlinkingLastUntilTheNextTextColour) {
    ScriptedDevice device;
    TextScreen screen(device);
    screen.setBackColor(1);
    screen.setTextColor(15, true);
    screen.setPosition(1, 1);
    screen.writeText("x");
    // Leaving out the second argument ends the blinking, while background 1 stays.
    screen.setTextColor(14);
    screen.writeText("y");
    EXPECT_EQ(screen.image().at(1, 1), (Cell{'x', 15, 1, true}));
    EXPECT_EQ(screen.image().at(1, 2), (Cell{'y', 14, 1, false}));
}

TEST(TextScreen, StartsLightGreyOnBlackAndClearsInTheCurrentColours) {
    ScriptedDevice device;
    TextScreen screen(device);
    EXPECT_EQ(screen.getTextColor(), 7);
    EXPECT_EQ(screen.getBackColor(), 0);
    screen.setPosition(10, 10);
    screen.setBackColor(4);
    screen.setTextColor(2);
    screen.showCursor(false);
    screen.clearScreen();
    // ASSERT stops at the first wrong cell instead of reporting each one.
    for (const Cell& cell : screen.image().cells) ASSERT_EQ(cell, (Cell{' ', 2, 4}));
    EXPECT_EQ(screen.image().cursorRow, 1);
    EXPECT_EQ(screen.image().cursorColumn, 1);
    EXPECT_FALSE(screen.image().cursorVisible);
    EXPECT_EQ(positionAfter(screen).row, 1);
}

TEST(TextScreen, ScrollsUpBelowTheLastRow) {
    ScriptedDevice device;
    TextScreen screen(device);
    screen.setPosition(1, 1);
    screen.writeText("top");
    screen.setPosition(2, 1);
    screen.writeText("second");
    // The line feed on row 25 moves everything up one row: "top" is lost, "second" reaches row 1
    // and "last" row 24.
    screen.setPosition(25, 1);
    screen.writeText("last\n");
    EXPECT_EQ(screen.image().at(1, 1).glyph, 's');
    EXPECT_EQ(screen.image().at(24, 1).glyph, 'l');
    EXPECT_EQ(screen.image().at(25, 1).glyph, ' ');
}

TEST(TextScreen, ReadEventShowsTheScreenThenGivesEachInputWhole) {
    const std::vector<InputEvent> script = {InputEvent::key(keyPress(Key::up)), InputEvent::click(6, 1),
                                            InputEvent::key(characterKey('a')), InputEvent::endBy(SIGTERM)};
    ScriptedDevice device(script);
    TextScreen screen(device);
    screen.setPosition(1, 1);
    screen.writeText("Z");
    EXPECT_EQ(screen.readEvent(), script[0]);
    screen.writeText("Y");
    for (std::size_t read = 1; read < script.size(); ++read) EXPECT_EQ(screen.readEvent(), script[read]);
    // Must hold before shown is indexed below.
    ASSERT_EQ(device.shown.size(), script.size());
    EXPECT_EQ(device.shown[0].at(1, 1).glyph, 'Z');
    EXPECT_EQ(device.shown[0].at(1, 2).glyph, ' ');
    EXPECT_EQ(device.shown[1].at(1, 2).glyph, 'Y') << "what was drawn after a read is shown before the next";
}
