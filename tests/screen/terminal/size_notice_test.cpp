#include <gtest/gtest.h>

#include "driver/messages.h"
#include "screen/terminal/display.h"

TEST(SizeNotice, GivesTheSizeAndWhatToPressAndKeepsTheQuestionInSightOnAShortTerminal) {
    const std::vector<std::string> roomy = sizeNoticeLines(20, 60, "");
    ASSERT_EQ(roomy.size(), 4u);
    EXPECT_EQ(roomy[0], "Please enlarge the terminal to 80 x 25");
    EXPECT_EQ(roomy[1], "It is 60 x 20 now.");
    EXPECT_EQ(roomy[3], "Press Esc to leave.");

    EXPECT_EQ(sizeNoticeLines(20, 60, QuitPrompt).back(), QuitPrompt);
    const std::vector<std::string> shortOne = sizeNoticeLines(2, 30, QuitPrompt);
    ASSERT_EQ(shortOne.size(), 2u);
    EXPECT_EQ(shortOne.back(), QuitPrompt);
    EXPECT_EQ(sizeNoticeLines(1, 30, "").front(), "Press Esc to leave.");
}
