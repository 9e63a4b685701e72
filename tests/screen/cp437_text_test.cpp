#include "screen/cp437_text.h"

#include <gtest/gtest.h>

TEST(Cp437Text, NamesFromTheSystemShowInTheScreensCodePage) {
    const std::pair<std::string, std::string> cases[] = {
        {"123_CNF.BK1", "123_CNF.BK1"},
        {"caf\xc3\xa9 \xe2\x96\x88", "caf\x82 \xdb"},  // é and a full block have bytes of their own
        {"\xe2\x82\xac\xf0\x9f\x98\x80", "??"},         // the euro sign and an emoji have none
        {"a\xff" "b\xc3", "a?b?"},                      // bytes that are not UTF-8
        {"tab\there", "tab?here"},                      // control characters would move the cursor
    };
    for (const auto& [utf8, shown] : cases) EXPECT_EQ(cp437FromUtf8(utf8), shown) << utf8;
}
