#include "screen/terminal/key_decoder.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Values = std::vector<int>;

Values operator+(Values a, const Values& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Values key(SpecialKey special, Modifier modifier = Modifier::none) { return {0, specialKeyScanCode(special, modifier)}; }
Values alt(char letter) { return {0, altLetterScanCode(letter)}; }
Values altDigit(char digit) { return {0, altDigitScanCode(digit)}; }
Values extended(std::uint8_t code) { return {0, code}; }
Values plain(const std::string& text) { return Values(text.begin(), text.end()); }

// Between two reads: the short wait for more bytes ran out with none.
const std::string WaitRunsOut;

// Feeds the reads to the decoder as the key reader does: each read arrives
// while the bytes before it may still begin a longer sequence; after a
// `WaitRunsOut` and after the last read, everything pending is decided.
Values valuesOf(const KeyDecoder& decoder, const std::vector<std::string>& reads) {
    std::string pending;
    Values values;
    const auto take = [&](bool complete) {
        while (!pending.empty()) {
            const DecodedKey decoded = decoder.decode(pending, complete);
            if (decoded.consumed == 0) {
                EXPECT_FALSE(complete) << "consumed nothing of complete input";
                EXPECT_LT(pending.size(), KeyDecoder::LongestSequence) << "waited on too many bytes";
                return;
            }
            EXPECT_LE(decoded.consumed, pending.size());
            values.insert(values.end(), decoded.values, decoded.values + decoded.count);
            pending.erase(0, decoded.consumed);
        }
    };
    for (const std::string& read : reads) {
        pending += read;
        take(read.empty());
    }
    take(true);
    return values;
}

}  // namespace

TEST(KeyDecoder, GivesPcKeyboardValues) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        Values values;
    };
    const std::string unfinished32 = "\x1b[" + std::string(30, '1');
    const std::vector<Case> cases = {
        {"letter", {"a"}, plain("a")},
        {"capital", {"Y"}, plain("Y")},
        {"Enter", {"\r"}, {13}},
        {"Backspace as DEL", {"\x7f"}, {8}},
        {"Backspace as BS", {"\x08"}, {8}},
        {"Tab", {"\t"}, {9}},
        {"NUL is ignored", {std::string(1, '\0')}, {}},
        {"lone Esc", {"\x1b"}, {EscapeKey}},
        {"Esc Esc", {"\x1b\x1b"}, {EscapeKey, EscapeKey}},
        {"Up CSI", {"\x1b[A"}, key(SpecialKey::up)},
        {"Down SS3", {"\x1bOB"}, key(SpecialKey::down)},
        {"Right CSI", {"\x1b[C"}, key(SpecialKey::right)},
        {"Left SS3", {"\x1bOD"}, key(SpecialKey::left)},
        {"Home CSI H", {"\x1b[H"}, key(SpecialKey::home)},
        {"Home tilde", {"\x1b[1~"}, key(SpecialKey::home)},
        {"Home rxvt", {"\x1b[7~"}, key(SpecialKey::home)},
        {"End SS3", {"\x1bOF"}, key(SpecialKey::end)},
        {"End tilde", {"\x1b[4~"}, key(SpecialKey::end)},
        {"Insert", {"\x1b[2~"}, key(SpecialKey::insert)},
        {"Delete", {"\x1b[3~"}, key(SpecialKey::del)},
        {"PgUp", {"\x1b[5~"}, key(SpecialKey::pageUp)},
        {"PgDn", {"\x1b[6~"}, key(SpecialKey::pageDown)},
        {"F1 SS3", {"\x1bOP"}, key(SpecialKey::f1)},
        {"F1 tilde", {"\x1b[11~"}, key(SpecialKey::f1)},
        {"F1 console", {"\x1b[[A"}, key(SpecialKey::f1)},
        {"F4 SS3", {"\x1bOS"}, extended(ExtendedKey::F4)},
        {"F4 tilde", {"\x1b[14~"}, extended(ExtendedKey::F4)},
        {"F5", {"\x1b[15~"}, key(SpecialKey::f5)},
        {"F10", {"\x1b[21~"}, key(SpecialKey::f10)},
        {"F11", {"\x1b[23~"}, key(SpecialKey::f11)},
        {"F12", {"\x1b[24~"}, key(SpecialKey::f12)},
        {"Shift+F1", {"\x1b[1;2P"}, key(SpecialKey::f1, Modifier::shift)},
        {"Shift+F4 is not F4", {"\x1b[1;2S"}, extended(ExtendedKey::ShiftF4)},
        {"Shift+F4 SS3 with modifier", {"\x1bO2S"}, extended(ExtendedKey::ShiftF4)},
        {"Shift+F10", {"\x1b[21;2~"}, key(SpecialKey::f10, Modifier::shift)},
        {"Ctrl+F4", {"\x1b[1;5S"}, key(SpecialKey::f4, Modifier::control)},
        {"Ctrl+Right", {"\x1b[1;5C"}, key(SpecialKey::right, Modifier::control)},
        {"Shift+Up stays Up", {"\x1b[1;2A"}, key(SpecialKey::up)},
        {"unknown CSI is dropped", {"\x1b[99~x"}, plain("x")},
        {"keypad Enter", {"\x1bOM"}, {13}},
        {"two keys in one read", {"\x1b[A\x1b[B"}, key(SpecialKey::up) + key(SpecialKey::down)},
        {"box drawing above U+00FF is its code page byte", {"\xe2\x96\x91"}, {0xB0}},
        {"a character code page 437 lacks is ignored", {"\xe2\x82\xac" "a"}, plain("a")},

        // Alt in each form terminals send it.
        {"Alt+D by Esc", {"\x1b" "d"}, extended(ExtendedKey::AltD)},
        {"Alt+D by eighth bit", {"\xe4"}, extended(ExtendedKey::AltD)},
        {"Alt+D by eighth bit in UTF-8", {"\xc3\xa4"}, extended(ExtendedKey::AltD)},
        {"Alt+G by Esc, capital", {"\x1bG"}, extended(ExtendedKey::AltG)},
        {"Alt+G by eighth bit, capital", {"\xc7"}, extended(ExtendedKey::AltG)},
        {"Alt+G by eighth bit in UTF-8, capital", {"\xc3\x87"}, extended(ExtendedKey::AltG)},
        {"e acute reads as Alt+I", {"\xc3\xa9"}, alt('i')},
        {"Alt+Q", {"\x1bq"}, alt('q')},
        {"Alt+Z", {"\x1bz"}, alt('z')},
        {"Alt+1", {"\x1b" "1"}, extended(0x78)},
        {"Alt+9", {"\x1b" "9"}, extended(0x80)},
        {"Alt+0", {"\x1b" "0"}, extended(0x81)},
        {"Alt+-", {"\x1b-"}, extended(ExtendedKey::AltMinus)},
        {"Alt+=", {"\x1b="}, extended(ExtendedKey::AltEquals)},
        {"Alt+1 in UTF-8", {"\xc2\xb1"}, altDigit('1')},
        {"Alt+0 by eighth bit", {"\xb0"}, altDigit('0')},
        {"Alt+= in UTF-8", {"\xc2\xbd"}, extended(ExtendedKey::AltEquals)},
        {"Esc before a key Alt gives no code: both keys", {"\x1b,"}, {EscapeKey, ','}},
        {"eighth bit on a key Alt gives no code", {"\xac" "a"}, plain("a")},
        {"UTF-8 form of a key Alt gives no code", {"\xc2\xac" "a"}, plain("a")},
        {"UTF-8 lead before a plain byte is meta", {"\xc3" "a"}, alt('c') + plain("a")},

        // ESC O that ends no SS3 key.
        {"ESC O alone is Alt+O", {"\x1bO"}, alt('o')},
        {"ESC O before a CSI key", {"\x1bO\x1b[A"}, alt('o') + key(SpecialKey::up)},
        {"ESC O before a letter no SS3 key ends in", {"\x1bOz"}, alt('o') + plain("z")},
        {"ESC O before a digit alone", {"\x1bO5"}, alt('o') + plain("5")},
        {"ESC O, digits, no final", {"\x1bO5z"}, alt('o') + plain("5z")},

        // Sequences split across reads within the wait are one key.
        {"Esc, then [A", {"\x1b", "[A"}, key(SpecialKey::up)},
        {"CSI split twice", {"\x1b[", "1;5", "C"}, key(SpecialKey::right, Modifier::control)},
        {"SS3 split", {"\x1bO", "S"}, extended(ExtendedKey::F4)},
        {"UTF-8 Alt+D split", {"\xc3", "\xa4"}, extended(ExtendedKey::AltD)},
        {"three-byte character split", {"\xe2", "\x96", "\x91"}, {0xB0}},

        // When the wait runs out first, the bytes so far are decided.
        {"Esc, wait, [A", {"\x1b", WaitRunsOut, "[A"}, Values{EscapeKey} + plain("[A")},
        {"ESC [, wait, A", {"\x1b[", WaitRunsOut, "A"}, Values{EscapeKey} + plain("[A")},
        {"ESC [ 1 ;, wait", {"\x1b[1;", WaitRunsOut}, Values{EscapeKey} + plain("[1;")},
        {"ESC O, wait, A", {"\x1bO", WaitRunsOut, "A"}, alt('o') + plain("A")},
        {"UTF-8 lead, wait, its continuation", {"\xc3", WaitRunsOut, "\xa4"}, alt('c')},

        // The bound on an unfinished sequence.
        {"31 bytes unfinished still wait", {unfinished32.substr(0, 31), "A"}, key(SpecialKey::up)},
        {"32 bytes unfinished are dropped, the next byte read alone", {unfinished32, "y"}, plain("y")},
        {"a long unfinished paste, 32 bytes at a time", {unfinished32 + std::string(40, ';') + "y"},
         plain(std::string(40, ';') + "y")},
    };
    const KeyDecoder decoder;
    for (const Case& c : cases) EXPECT_EQ(valuesOf(decoder, c.reads), c.values) << c.name;
}

TEST(KeyDecoder, AlphabetWithAltGivesEveryLettersScanCode) {
    const std::string keyboardRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int rowStarts[] = {0x10, 0x1E, 0x2C};
    const KeyDecoder decoder;
    for (int row = 0; row < 3; ++row)
        for (std::size_t i = 0; i < keyboardRows[row].size(); ++i)
            EXPECT_EQ(valuesOf(decoder, {std::string("\x1b") + keyboardRows[row][i]}),
                      (Values{0, rowStarts[row] + static_cast<int>(i)}))
                << keyboardRows[row][i];
}

TEST(KeyDecoder, TheTerminalsOwnSequencesWinAndTheLongerOfAPairIsAwaited) {
    KeyDecoder decoder;
    const std::uint8_t f7 = specialKeyScanCode(SpecialKey::f7, Modifier::none);
    decoder.addSequence("\x1b[11~", ExtendedKey::ShiftF4);  // in place of the built-in F1
    decoder.addSequence("\x1bv", ExtendedKey::PageUp);       // a real entry's PgUp and F7
    decoder.addSequence("\x1bv\r", f7);
    decoder.addSequence("\x1b[Z9", ExtendedKey::F4);         // longer than any built-in form
    decoder.addSequence("\x1b" + std::string(KeyDecoder::LongestSequence, '1'), ExtendedKey::Up);  // too long
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        Values values;
    };
    const std::vector<Case> cases = {
        {"own sequence over a built-in", {"\x1b[11~"}, extended(ExtendedKey::ShiftF4)},
        {"shorter of a pair, the wait run out", {"\x1bv", WaitRunsOut, "\r"},
         extended(ExtendedKey::PageUp) + Values{13}},
        {"longer of a pair split across reads", {"\x1bv", "\r"}, extended(f7)},
        {"longer of a pair in one read", {"\x1bv\r"}, extended(f7)},
        {"shorter of a pair before another byte", {"\x1bvx"}, extended(ExtendedKey::PageUp) + plain("x")},
        {"long own sequence split", {"\x1b[Z", "9"}, extended(ExtendedKey::F4)},
        {"a sequence too long to be a key is not taken",
         {"\x1b" + std::string(KeyDecoder::LongestSequence, '1')},
         altDigit('1') + plain(std::string(KeyDecoder::LongestSequence - 1, '1'))},
    };
    for (const Case& c : cases) EXPECT_EQ(valuesOf(decoder, c.reads), c.values) << c.name;
    EXPECT_EQ(decoder.decode("\x1bv", false).consumed, 0u);
    EXPECT_EQ(decoder.decode("\x1b[Z", false).consumed, 0u);
}

// However much input is pending, one key is decided from its first
// `LongestSequence` bytes, so a long paste costs time in its length only.
// The input here runs on into memory that cannot be read.
TEST(KeyDecoder, LooksOnlyAtTheFirstBytesOfLongInput) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t guarded = 16 * page;
    char* memory = static_cast<char*>(::mmap(nullptr, page + guarded, PROT_READ | PROT_WRITE,
                                             MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(memory, MAP_FAILED);
    ASSERT_EQ(::mprotect(memory + page, guarded, PROT_NONE), 0);
    KeyDecoder decoder;
    decoder.addSequence("\x1b[1;1;1;9", ExtendedKey::F4);
    for (const std::string start : {"\x1b[1;1;1;1;", "\x1b[<1;1;1;1;", "\x1bO11111111", "\x1b[[", "\xc3"}) {
        const std::string head = (start + std::string(KeyDecoder::LongestSequence, '1'))
                                     .substr(0, KeyDecoder::LongestSequence);
        char* at = memory + page - head.size();
        std::memcpy(at, head.data(), head.size());
        const std::string_view input(at, head.size() + guarded);
        for (const bool complete : {false, true}) {
            const DecodedKey decoded = decoder.decode(input, complete);
            EXPECT_GT(decoded.consumed, 0u) << start.substr(1);
            EXPECT_LE(decoded.consumed, KeyDecoder::LongestSequence) << start.substr(1);
        }
    }
    ::munmap(memory, page + guarded);
}
