/*
 * Feeds byte strings to the key decoder and compares the key presses that come out with expected
 * ones. Tables of reads go through valuesOf, which keeps the undecided bytes, calls decode until
 * it waits or nothing is left, and says when no more bytes will come. Expected values are chained
 * from small helpers that make presses. The last test calls decode directly, on memory that ends
 * in unreadable pages.
 */
#include "screen/terminal/key_decoder.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/key_press_text.h"

namespace {

using Presses = std::vector<KeyPress>;

Presses operator+(Presses a, const Presses& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Presses key(Key named, Modifier held = Modifier::none) { return {keyPress(named, held)}; }
// The result of altKey is dereferenced unchecked, so `c` must have an Alt press there. A scan code
// wrong in altKey itself would also be in this expected value; the rows with altCode pin the
// numbers.
Presses alt(char c) { return {*altKey(c)}; }
// Alt with the key of `c`, spelt out with the scan code a PC gives it.
Presses altCode(char c, std::uint8_t scanCode) { return {KeyPress{Key::character, static_cast<std::uint8_t>(c), scanCode, Modifier::alt}}; }
Presses control(char letter) { return {controlKey(letter)}; }
Presses plain(const std::string& text) {
    Presses presses;
    for (const char c : text) presses.push_back(characterKey(static_cast<std::uint8_t>(c)));
    return presses;
}

// Between two reads: the short wait for more bytes ran out with none.
const std::string WaitRunsOut;

// Feeds the reads to the decoder as the key reader does: each read arrives
// while the bytes before it may still begin a longer sequence; after a
// `WaitRunsOut` and after the last read, everything pending is decided.
Presses valuesOf(const KeyDecoder& decoder, const std::vector<std::string>& reads) {
    // Bytes not yet decided, kept from one read to the next: after a read of ESC [ these two stay
    // here, and the A of the next read completes Up.
    std::string pending;
    Presses values;
    const auto take = [&](bool complete) {
        while (!pending.empty()) {
            const DecodedInput decoded = decoder.decode(pending, complete);
            // Zero consumed means wait, which is allowed just while more bytes can come. The two
            // checks do not stop the function, so the return does: another turn with the same
            // bytes would loop without end.
            if (decoded.consumed == 0) {
                EXPECT_FALSE(complete) << "consumed nothing of complete input";
                EXPECT_LT(pending.size(), KeyDecoder::LongestSequence) << "waited on too many bytes";
                return;
            }
            // erase cuts a count that is too large down to what is there, so an overrun would pass
            // unnoticed without this check.
            EXPECT_LE(decoded.consumed, pending.size());
            if (decoded.event) {
                EXPECT_EQ(decoded.event->kind, InputKind::key);
                values.push_back(decoded.event->press);
            }
            pending.erase(0, decoded.consumed);
        }
    };
    for (const std::string& read : reads) {
        pending += read;
        take(read.empty());
    }
    // The input has ended, so a tail such as a lone ESC becomes a key here. With nothing pending
    // this does nothing.
    take(true);
    return values;
}

}  // namespace

TEST(KeyDecoder, GivesOneKeyPressForEachKey) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        Presses values;
    };
    // ESC, [ and 30 digits make 32 bytes. The first 31 still wait, and an A as the 32nd byte ends
    // Up; with 32 and no final byte the whole is dropped.
    const std::string unfinished32 = "\x1b[" + std::string(30, '1');
    // In 1;6 the second number is one more than the sum of Shift 1, Alt 2 and Control 4, so 6 is
    // Control and Shift. The eighth-bit form of Alt adds 0x80: d is 0x64, sent as 0xE4, or as C3
    // A4 in UTF-8. Literals such as "\x1b" "d" are in two pieces because a hex escape takes in the
    // hex digits after it.
    const std::vector<Case> cases = {
        {"letter", {"a"}, plain("a")},
        {"capital", {"Y"}, plain("Y")},
        {"Enter", {"\r"}, key(Key::enter)},
        {"Backspace as DEL", {"\x7f"}, key(Key::backspace)},
        {"Backspace as BS", {"\x08"}, key(Key::backspace)},
        {"Tab", {"\t"}, key(Key::tab)},
        {"Ctrl+R", {"\x12"}, control('r')},
        {"Ctrl+A", {"\x01"}, control('a')},
        {"Ctrl+J, the line feed", {"\n"}, control('j')},
        {"Ctrl+]", {"\x1d"}, control(']')},
        {"NUL is ignored", {std::string(1, '\0')}, {}},
        {"lone Esc", {"\x1b"}, key(Key::escape)},
        {"Esc Esc", {"\x1b\x1b"}, key(Key::escape) + key(Key::escape)},
        {"Up CSI", {"\x1b[A"}, key(Key::up)},
        {"Down SS3", {"\x1bOB"}, key(Key::down)},
        {"Right CSI", {"\x1b[C"}, key(Key::right)},
        {"Left SS3", {"\x1bOD"}, key(Key::left)},
        {"Home CSI H", {"\x1b[H"}, key(Key::home)},
        {"Home tilde", {"\x1b[1~"}, key(Key::home)},
        {"Home rxvt", {"\x1b[7~"}, key(Key::home)},
        {"End SS3", {"\x1bOF"}, key(Key::end)},
        {"End tilde", {"\x1b[4~"}, key(Key::end)},
        {"Insert", {"\x1b[2~"}, key(Key::insert)},
        {"Delete", {"\x1b[3~"}, key(Key::del)},
        {"PgUp", {"\x1b[5~"}, key(Key::pageUp)},
        {"PgDn", {"\x1b[6~"}, key(Key::pageDown)},
        {"F1 SS3", {"\x1bOP"}, key(Key::f1)},
        {"F1 tilde", {"\x1b[11~"}, key(Key::f1)},
        {"F1 console", {"\x1b[[A"}, key(Key::f1)},
        {"F4 SS3", {"\x1bOS"}, key(Key::f4)},
        {"F4 tilde", {"\x1b[14~"}, key(Key::f4)},
        {"F5", {"\x1b[15~"}, key(Key::f5)},
        {"F10", {"\x1b[21~"}, key(Key::f10)},
        {"F11", {"\x1b[23~"}, key(Key::f11)},
        {"F12", {"\x1b[24~"}, key(Key::f12)},
        {"Shift+F1", {"\x1b[1;2P"}, key(Key::f1, Modifier::shift)},
        {"Shift+F4 is not F4", {"\x1b[1;2S"}, key(Key::f4, Modifier::shift)},
        {"Shift+F4 SS3 with modifier", {"\x1bO2S"}, key(Key::f4, Modifier::shift)},
        {"Shift+F10", {"\x1b[21;2~"}, key(Key::f10, Modifier::shift)},
        {"Ctrl+F4", {"\x1b[1;5S"}, key(Key::f4, Modifier::control)},
        {"Ctrl+Right", {"\x1b[1;5C"}, key(Key::right, Modifier::control)},
        {"Shift+Up", {"\x1b[1;2A"}, key(Key::up, Modifier::shift)},
        {"Ctrl+Shift+Right", {"\x1b[1;6C"}, key(Key::right, Modifier::control | Modifier::shift)},
        {"Alt+Up", {"\x1b[1;3A"}, key(Key::up, Modifier::alt)},
        {"Meta is no modifier", {"\x1b[1;9A"}, key(Key::up)},
        {"unknown CSI is dropped", {"\x1b[99~x"}, plain("x")},
        {"keypad Enter", {"\x1bOM"}, key(Key::enter)},
        {"keypad 7 and *", {"\x1bOw\x1bOj"}, plain("7*")},
        {"two keys in one read", {"\x1b[A\x1b[B"}, key(Key::up) + key(Key::down)},
        {"box drawing above U+00FF is its code page byte", {"\xe2\x96\x91"}, {characterKey(0xB0)}},
        {"a character code page 437 lacks is ignored", {"\xe2\x82\xac" "a"}, plain("a")},

        // Alt in each form terminals send it.
        {"Alt+D by Esc", {"\x1b" "d"}, altCode('d', 0x20)},
        {"Alt+D by eighth bit", {"\xe4"}, alt('d')},
        {"Alt+D by eighth bit in UTF-8", {"\xc3\xa4"}, alt('d')},
        {"Alt+G by Esc, capital", {"\x1bG"}, altCode('g', 0x22)},
        {"Alt+G by eighth bit, capital", {"\xc7"}, alt('g')},
        {"Alt+G by eighth bit in UTF-8, capital", {"\xc3\x87"}, alt('g')},
        {"e acute reads as Alt+I", {"\xc3\xa9"}, alt('i')},
        {"Alt+Q", {"\x1bq"}, alt('q')},
        {"Alt+Z", {"\x1bz"}, alt('z')},
        {"Alt+1", {"\x1b" "1"}, altCode('1', 0x78)},
        {"Alt+9", {"\x1b" "9"}, altCode('9', 0x80)},
        {"Alt+0", {"\x1b" "0"}, altCode('0', 0x81)},
        {"Alt+-", {"\x1b-"}, altCode('-', 0x82)},
        {"Alt+=", {"\x1b="}, altCode('=', 0x83)},
        {"Alt+1 in UTF-8", {"\xc2\xb1"}, alt('1')},
        {"Alt+0 by eighth bit", {"\xb0"}, alt('0')},
        {"Alt+= in UTF-8", {"\xc2\xbd"}, alt('=')},
        {"Esc before a key Alt gives no code: both keys", {"\x1b,"}, key(Key::escape) + plain(",")},
        {"eighth bit on a key Alt gives no code", {"\xac" "a"}, plain("a")},
        {"UTF-8 form of a key Alt gives no code", {"\xc2\xac" "a"}, plain("a")},
        {"UTF-8 lead before a plain byte is meta", {"\xc3" "a"}, alt('c') + plain("a")},

        // ESC O that ends no SS3 key.
        {"ESC O alone is Alt+O", {"\x1bO"}, alt('o')},
        {"ESC O before a CSI key", {"\x1bO\x1b[A"}, alt('o') + key(Key::up)},
        {"ESC O before a letter no SS3 key ends in", {"\x1bOz"}, alt('o') + plain("z")},
        {"ESC O before a digit alone", {"\x1bO5"}, alt('o') + plain("5")},
        {"ESC O, digits, no final", {"\x1bO5z"}, alt('o') + plain("5z")},

        // Sequences split across reads within the wait are one key.
        {"Esc, then [A", {"\x1b", "[A"}, key(Key::up)},
        {"CSI split twice", {"\x1b[", "1;5", "C"}, key(Key::right, Modifier::control)},
        {"SS3 split", {"\x1bO", "S"}, key(Key::f4)},
        {"UTF-8 Alt+D split", {"\xc3", "\xa4"}, alt('d')},
        {"three-byte character split", {"\xe2", "\x96", "\x91"}, {characterKey(0xB0)}},

        // When the wait runs out first, the bytes so far are decided.
        {"Esc, wait, [A", {"\x1b", WaitRunsOut, "[A"}, key(Key::escape) + plain("[A")},
        {"ESC [, wait, A", {"\x1b[", WaitRunsOut, "A"}, key(Key::escape) + plain("[A")},
        {"ESC [ 1 ;, wait", {"\x1b[1;", WaitRunsOut}, key(Key::escape) + plain("[1;")},
        {"ESC O, wait, A", {"\x1bO", WaitRunsOut, "A"}, alt('o') + plain("A")},
        {"UTF-8 lead, wait, its continuation", {"\xc3", WaitRunsOut, "\xa4"}, alt('c')},

        // The bound on an unfinished sequence.
        {"31 bytes unfinished still wait", {unfinished32.substr(0, 31), "A"}, key(Key::up)},
        {"32 bytes unfinished are dropped, the next byte read alone", {unfinished32, "y"}, plain("y")},
        {"a long unfinished paste, 32 bytes at a time", {unfinished32 + std::string(40, ';') + "y"},
         plain(std::string(40, ';') + "y")},
    };
    const KeyDecoder decoder;
    for (const Case& c : cases) EXPECT_EQ(valuesOf(decoder, c.reads), c.values) << c.name;
}

// The scan codes a PC gives the named keys, spelt out: with several
// modifiers held, Control's code wins over Alt's and Alt's over Shift's.
TEST(KeyDecoder, NamedKeysCarryThePcScanCodeOfTheirModifiers) {
    // The 7 in ESC [1;7A is 1 + Alt 2 + Control 4 and expects 0x8D, Control's code for Up, where
    // Alt alone expects 0x98. The 6 before C is Control and Shift and expects 0x74, the same as
    // Control alone.
    const struct {
        const char* sequence;
        int scanCode;
    } cases[] = {
        {"\x1b[A", 0x48},     {"\x1b[1;2A", 0x48},  {"\x1b[1;5C", 0x74}, {"\x1b[1;6C", 0x74},
        {"\x1b[1;3A", 0x98},  {"\x1b[1;7A", 0x8D},  {"\x1bOP", 0x3B},    {"\x1b[1;2P", 0x54},
        {"\x1b[14;5~", 0x61}, {"\x1b[24;3~", 0x8C}, {"\x1b[5~", 0x49},   {"\x1b[3;2~", 0x53},
    };
    const KeyDecoder decoder;
    for (const auto& c : cases) {
        const Presses presses = valuesOf(decoder, {c.sequence});
        // Has to stop the test, since presses[0] does not exist in an empty result. Adding 1 to
        // the sequence leaves ESC out of the message, so a terminal that prints it does not act on
        // it.
        ASSERT_EQ(presses.size(), 1u) << c.sequence + 1;
        EXPECT_EQ(presses[0].scanCode, c.scanCode) << c.sequence + 1;
    }
}

TEST(KeyDecoder, AlphabetWithAltGivesEveryLettersScanCode) {
    const std::string keyboardRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // The scan code of a row's first letter; along a row the codes rise by one. D is third in the
    // second row: 0x1E + 2 = 0x20, the number the first table has for it too.
    const int rowStarts[] = {0x10, 0x1E, 0x2C};
    const KeyDecoder decoder;
    for (int row = 0; row < 3; ++row)
        for (std::size_t i = 0; i < keyboardRows[row].size(); ++i)
            EXPECT_EQ(valuesOf(decoder, {std::string("\x1b") + keyboardRows[row][i]}),
                      altCode(keyboardRows[row][i], static_cast<std::uint8_t>(rowStarts[row] + static_cast<int>(i))))
                << keyboardRows[row][i];
}

// Adds sequences that clash with built-in forms or with one another, then checks which one wins
// and when the decoder must hold back.
TEST(KeyDecoder, TheTerminalsOwnSequencesWinAndTheLongerOfAPairIsAwaited) {
    KeyDecoder decoder;
    const KeyPress shiftF4 = keyPress(Key::f4, Modifier::shift), pageUp = keyPress(Key::pageUp),
                   f7 = keyPress(Key::f7), f4 = keyPress(Key::f4);
    decoder.addSequence("\x1b[11~", shiftF4);  // in place of the built-in F1
    decoder.addSequence("\x1bv", pageUp);       // a real entry's PgUp and F7
    decoder.addSequence("\x1bv\r", f7);
    // Z is a final byte in the usual form of a control sequence, so ESC [ Z would be finished
    // there; the added entry makes the decoder hold out for the 9.
    decoder.addSequence("\x1b[Z9", f4);         // longer than any built-in form
    // ESC and LongestSequence digits are one byte over the limit. The last row shows that the
    // entry has no effect: ESC 1 is Alt+1 and the remaining digits are plain.
    decoder.addSequence("\x1b" + std::string(KeyDecoder::LongestSequence, '1'), keyPress(Key::up));  // too long
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        Presses values;
    };
    const std::vector<Case> cases = {
        {"own sequence over a built-in", {"\x1b[11~"}, {shiftF4}},
        {"shorter of a pair, the wait run out", {"\x1bv", WaitRunsOut, "\r"},
         Presses{pageUp} + key(Key::enter)},
        {"longer of a pair split across reads", {"\x1bv", "\r"}, {f7}},
        {"longer of a pair in one read", {"\x1bv\r"}, {f7}},
        {"shorter of a pair before another byte", {"\x1bvx"}, Presses{pageUp} + plain("x")},
        {"long own sequence split", {"\x1b[Z", "9"}, {f4}},
        {"a sequence too long to be a key is not taken",
         {"\x1b" + std::string(KeyDecoder::LongestSequence, '1')},
         alt('1') + plain(std::string(KeyDecoder::LongestSequence - 1, '1'))},
    };
    for (const Case& c : cases) EXPECT_EQ(valuesOf(decoder, c.reads), c.values) << c.name;
    // Direct calls, since valuesOf does not tell its caller of a wait: ESC v is a whole key by
    // itself, yet it consumes nothing while the longer entry can still follow.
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
    // A read past the first page now faults and ends the program. mprotect needs an address on a
    // page boundary, which memory + page is.
    ASSERT_EQ(::mprotect(memory + page, guarded, PROT_NONE), 0);
    KeyDecoder decoder;
    // Shares eight bytes with the first start below, so the matching of added sequences is put to
    // the test as well as the built-in forms.
    decoder.addSequence("\x1b[1;1;1;9", keyPress(Key::f4));
    for (const std::string start : {"\x1b[1;1;1;1;", "\x1b[<1;1;1;1;", "\x1bO11111111", "\x1b[[", "\xc3"}) {
        const std::string head = (start + std::string(KeyDecoder::LongestSequence, '1'))
                                     .substr(0, KeyDecoder::LongestSequence);
        // Puts the head's last byte on the last readable byte; the next one is in the guarded
        // pages.
        char* at = memory + page - head.size();
        std::memcpy(at, head.data(), head.size());
        // The view claims the guarded pages too. A decoder that scans the whole input, or one byte
        // beyond LongestSequence, faults.
        const std::string_view input(at, head.size() + guarded);
        // With LongestSequence bytes there the decoder may not wait, even when told that more can
        // come, so something is consumed both times.
        for (const bool complete : {false, true}) {
            const DecodedInput decoded = decoder.decode(input, complete);
            EXPECT_GT(decoded.consumed, 0u) << start.substr(1);
            EXPECT_LE(decoded.consumed, KeyDecoder::LongestSequence) << start.substr(1);
        }
    }
    ::munmap(memory, page + guarded);
}
