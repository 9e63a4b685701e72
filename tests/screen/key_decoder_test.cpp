/*
 * Feeds terminal byte sequences to a KeyDecoder and checks the PC keyboard values they give: a
 * plain key as one value, an extended key as 0 followed by its scan code. The decoder takes one
 * key at a time from the front of the bytes and reports how many it consumed, so the caller keeps
 * the remainder. Its second argument says whether the bytes are complete, which settles sequences
 * that could still grow.
 */
#include "screen/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every value the bytes decode to, taking them as complete.
std::vector<int> valuesOf(const KeyDecoder& decoder, std::string bytes) {
    std::vector<int> values;
    while (!bytes.empty()) {
        const DecodedKey key = decoder.decode(bytes, true);
        // Nothing consumed means nothing would be erased, and the loop would run for ever. A key
        // that consumes bytes but has a count of 0 adds no value and still moves on.
        if (key.consumed == 0) break;
        for (int i = 0; i < key.count; ++i) values.push_back(key.values[i]);
        bytes.erase(0, key.consumed);
    }
    return values;
}

}  // namespace

TEST(KeyDecoder, GivesPcKeyboardValues) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> values;
    };
    // A modifier follows the semicolon, 2 for Shift and 5 for Ctrl: F4 is 0x3E, with Shift 0x54 +
    // 3 = 0x57. A byte with the eighth bit set is Alt with the letter, 0xE4 being 'd' + 0x80,
    // unless it starts valid UTF-8 as 0xC3 0xA9 does. The literal for Alt+D is split because d is
    // a hex digit and would be read into the escape.
    const std::vector<Case> cases = {
        {"letter", "a", {'a'}},
        {"capital", "Y", {'Y'}},
        {"Enter", "\r", {13}},
        {"Backspace as DEL", "\x7f", {8}},
        {"Backspace as BS", "\x08", {8}},
        {"Tab", "\t", {9}},
        {"lone Esc", "\x1b", {27}},
        {"Up CSI", "\x1b[A", {0, 0x48}},
        {"Down SS3", "\x1bOB", {0, 0x50}},
        {"Right CSI", "\x1b[C", {0, 0x4D}},
        {"Left SS3", "\x1bOD", {0, 0x4B}},
        {"Home CSI H", "\x1b[H", {0, 0x47}},
        {"Home tilde", "\x1b[1~", {0, 0x47}},
        {"Home rxvt", "\x1b[7~", {0, 0x47}},
        {"End SS3", "\x1bOF", {0, 0x4F}},
        {"End tilde", "\x1b[4~", {0, 0x4F}},
        {"Insert", "\x1b[2~", {0, 0x52}},
        {"Delete", "\x1b[3~", {0, 0x53}},
        {"PgUp", "\x1b[5~", {0, 0x49}},
        {"PgDn", "\x1b[6~", {0, 0x51}},
        {"F1 SS3", "\x1bOP", {0, 0x3B}},
        {"F1 tilde", "\x1b[11~", {0, 0x3B}},
        {"F1 console", "\x1b[[A", {0, 0x3B}},
        {"F4 SS3", "\x1bOS", {0, 0x3E}},
        {"F4 tilde", "\x1b[14~", {0, 0x3E}},
        {"F5", "\x1b[15~", {0, 0x3F}},
        {"F10", "\x1b[21~", {0, 0x44}},
        {"F11", "\x1b[23~", {0, 0x85}},
        {"F12", "\x1b[24~", {0, 0x86}},
        {"Shift+F1", "\x1b[1;2P", {0, 0x54}},
        {"Shift+F4 is not F4", "\x1b[1;2S", {0, 0x57}},
        {"Shift+F10", "\x1b[21;2~", {0, 0x5D}},
        {"Ctrl+F4", "\x1b[1;5S", {0, 0x61}},
        {"Ctrl+Right", "\x1b[1;5C", {0, 0x74}},
        {"Shift+Up stays Up", "\x1b[1;2A", {0, 0x48}},
        {"Alt+D by Esc", "\x1b" "d", {0, 0x20}},
        {"Alt+G by Esc, capital", "\x1bG", {0, 0x22}},
        {"Alt+Q", "\x1bq", {0, 0x10}},
        {"Alt+Z", "\x1bz", {0, 0x2C}},
        {"Alt+D by eighth bit", "\xe4", {0, 0x20}},
        {"Alt+G by eighth bit", "\xc7", {0, 0x22}},
        {"UTF-8 e acute is its code page byte", "\xc3\xa9", {0x82}},
        {"Esc Esc", "\x1b\x1b", {27, 27}},
        {"unknown CSI is dropped", "\x1b[99~x", {'x'}},
        {"keypad Enter", "\x1bOM", {13}},
        {"two keys in one read", "\x1b[A\x1b[B", {0, 0x48, 0, 0x50}},
    };
    const KeyDecoder decoder;
    for (const Case& c : cases) EXPECT_EQ(valuesOf(decoder, c.bytes), c.values) << c.name;
}

TEST(KeyDecoder, AlphabetWithAltGivesEveryLettersScanCode) {
    const std::string keyboardRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // Scan codes run on within a keyboard row but jump between rows: p is 0x10 + 9 = 0x19, while a
    // starts at 0x1E. D, third in its row, is 0x1E + 2 = 0x20.
    const int rowStarts[] = {0x10, 0x1E, 0x2C};
    const KeyDecoder decoder;
    for (int row = 0; row < 3; ++row)
        for (std::size_t i = 0; i < keyboardRows[row].size(); ++i)
            EXPECT_EQ(valuesOf(decoder, std::string("\x1b") + keyboardRows[row][i]),
                      (std::vector<int>{0, rowStarts[row] + static_cast<int>(i)}))
                << keyboardRows[row][i];
}

TEST(KeyDecoder, WaitsForTheRestOfAnUnfinishedSequence) {
    const KeyDecoder decoder;
    for (const char* prefix : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;", "\x1bO", "\xc3"})
        EXPECT_EQ(decoder.decode(prefix, false).consumed, 0u) << prefix;
    // The same lone byte consumed nothing above; only the flag turns it into the Esc key.
    EXPECT_EQ(decoder.decode("\x1b", true).values[0], 27);
}

TEST(KeyDecoder, TheTerminalsOwnSequencesWin) {
    KeyDecoder decoder;
    decoder.addSequence("\x1b[11~", 0x54);  // as if this terminal sent that for Shift+F1
    // Z could end a sequence by itself, so the decoder has to wait at that point for the longer
    // one added here.
    decoder.addSequence("\x1b[Z9", 0x3E);   // longer than any built-in form
    EXPECT_EQ(valuesOf(decoder, "\x1b[11~"), (std::vector<int>{0, 0x54}));
    EXPECT_EQ(decoder.decode("\x1b[Z", false).consumed, 0u);
    EXPECT_EQ(valuesOf(decoder, "\x1b[Z9"), (std::vector<int>{0, 0x3E}));
}
