/*
 * Checks decodeUtf8 on fixed byte strings for whole, cut short and broken sequences, then sends
 * four characters through appendUtf8 and back.
 */
#include "system/utf8.h"

#include <gtest/gtest.h>

TEST(Utf8, DecodesTheFrontCharacterAndTellsACutShortSequenceFromABrokenOne) {
    struct Case {
        std::string text;
        Utf8Status status;
        char32_t character;
        std::size_t length;
    };
    // The x after c3 a9 must not count: the length is 2, the bytes of the first character alone.
    // Both failing statuses come with character 0 and length 0.
    const Case cases[] = {
        {"A", Utf8Status::whole, U'A', 1},
        {std::string(1, '\0'), Utf8Status::whole, 0, 1},
        {"\xc3\xa9x", Utf8Status::whole, U'\u00e9', 2},
        {"\xe2\x96\x88", Utf8Status::whole, U'\u2588', 3},
        {"\xf0\x9f\x98\x80", Utf8Status::whole, U'\U0001F600', 4},
        {"\xe2\x96", Utf8Status::cutShort, 0, 0},
        {"\xf0", Utf8Status::cutShort, 0, 0},
        {"\xe2\x41\x88", Utf8Status::broken, 0, 0},  // a byte that does not continue it
        {"\x88", Utf8Status::broken, 0, 0},          // a continuation byte alone
        {"\xc0\x80", Utf8Status::broken, 0, 0},      // a lead byte never used
        {"\xff", Utf8Status::broken, 0, 0},
    };
    for (const Case& c : cases) {
        const Utf8Character read = decodeUtf8(c.text);
        EXPECT_EQ(read.status, c.status) << c.text;
        EXPECT_EQ(read.character, c.character) << c.text;
        EXPECT_EQ(read.length, c.length) << c.text;
    }
    std::string encoded;
    for (const char32_t c : {U'A', U'\u00e9', U'\u2588', U'\U0001F600'}) {
        // appendUtf8 adds to what is there, so without the clear each later pass would decode the
        // leading A again.
        encoded.clear();
        appendUtf8(encoded, c);
        EXPECT_EQ(decodeUtf8(encoded).character, c);
        EXPECT_EQ(decodeUtf8(encoded).length, encoded.size());
    }
}
