/*
 * Builds the notice for a terminal that is too small and checks its wording and which lines are
 * left when there are fewer rows than lines.
 */
#include <gtest/gtest.h>

#include "driver/messages.h"
#include "screen/terminal/display.h"

TEST(SizeNotice, GivesTheSizeAndWhatToPressAndKeepsTheQuestionInSightOnAShortTerminal) {
    const std::vector<std::string> roomy = fittedNotice(sizeNoticeLines(20, 60, ""), 20);
    ASSERT_EQ(roomy.size(), 4u);
    EXPECT_EQ(roomy[0], "Please enlarge the terminal to 80 x 25");
    EXPECT_EQ(roomy[1], "It is 60 x 20 now.");
    EXPECT_EQ(roomy[2], "");
    EXPECT_EQ(roomy[3], "Press Esc to leave.");

    EXPECT_EQ(fittedNotice(sizeNoticeLines(20, 60, QuitPrompt), 20).back(), QuitPrompt);
    // Two rows hold the last two lines, the blank and the prompt; even with no rows the last line
    // stays.
    const std::vector<std::string> shortOne = fittedNotice(sizeNoticeLines(2, 30, QuitPrompt), 2);
    ASSERT_EQ(shortOne.size(), 2u);
    EXPECT_EQ(shortOne.front(), "");
    EXPECT_EQ(shortOne.back(), QuitPrompt);
    EXPECT_EQ(fittedNotice(sizeNoticeLines(1, 30, ""), 1), std::vector<std::string>{"Press Esc to leave."});
    EXPECT_EQ(fittedNotice(sizeNoticeLines(0, 30, ""), 0), std::vector<std::string>{"Press Esc to leave."});
}
