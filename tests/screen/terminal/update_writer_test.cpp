#include "screen/terminal/update_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "screen/cp437.h"
#include "system/utf8.h"

namespace {

// Control strings that a small terminal below can read back: each one is
// framed by bytes 1 and 2, which no glyph's UTF-8 form contains.
std::string code(const std::string& body) { return "\x01" + body + "\x02"; }

TerminalCodes testCodes(bool brightIsBold = false, bool lastCellScrolls = false, bool autoMargins = true) {
    TerminalCodes codes;
    codes.resetAttributes = code("R");
    codes.bold = code("b");
    for (int color = 0; color < 16; ++color) codes.textColor[color] = code("T" + std::to_string(brightIsBold ? color & 7 : color));
    for (int color = 0; color < 8; ++color) codes.backColor[color] = code("B" + std::to_string(color));
    codes.brightIsBold = brightIsBold;
    codes.clearScreen = code("E");
    codes.hideCursor = code("h");
    codes.showCursor = code("s");
    codes.moveTo = [](int row, int column) { return code("M" + std::to_string(row) + "," + std::to_string(column)); };
    codes.moveRight = [](int distance) { return code("C" + std::to_string(distance)); };
    codes.lastCellScrolls = lastCellScrolls;
    if (autoMargins) {
        codes.autoMarginOff = code("m-");
        codes.autoMarginOn = code("m+");
    }
    return codes;
}

// A terminal that understands the codes above and fails loudly where a real
// one would show something other than intended: a glyph written in colours
// never set, at a cursor place that is not known, or into the scrolling
// bottom right cell.
struct TestTerminal {
    explicit TestTerminal(bool brightIsBold = false, bool lastCellScrolls = false)
        : brightIsBold(brightIsBold), lastCellScrolls(lastCellScrolls) {
        for (Cell& cell : cells.cells) cell = Cell{'?', 0, 0};
    }

    void apply(const std::string& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            if (bytes[at] == '\x01') {
                const std::size_t end = bytes.find('\x02', at);
                ASSERT_NE(end, std::string::npos);
                control(bytes.substr(at + 1, end - at - 1));
                at = end + 1;
                continue;
            }
            const Utf8Character read = decodeUtf8(std::string_view(bytes).substr(at));
            ASSERT_EQ(read.status, Utf8Status::whole) << "not UTF-8 at " << at;
            at += read.length;
            put(read.character);
        }
    }

    void control(const std::string& body) {
        std::istringstream in(body.substr(1));
        char comma = 0;
        switch (body[0]) {
        case 'R': text = back = -1, bold = false; break;
        case 'b': bold = true; break;
        case 'T': in >> text; break;
        case 'B': in >> back; break;
        case 'E':
            for (Cell& cell : cells.cells) cell = Cell{'?', 0, 0};  // nothing a frame may rely on
            row = column = -1000;
            break;
        case 'h': cursorShown = false; break;
        case 's': cursorShown = true; break;
        case 'M': in >> row >> comma >> column, ++row, ++column; break;
        case 'C': {
            int distance = 0;
            in >> distance;
            column += distance;
            break;
        }
        case 'm': marginsOff = body == "m-"; break;
        default: ADD_FAILURE() << "unknown code " << body;
        }
    }

    void put(char32_t glyph) {
        ASSERT_TRUE(text >= 0 && back >= 0) << "a glyph in colours never set at " << row << "," << column;
        ASSERT_TRUE(row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns)
            << "a glyph at an unknown place";
        ASSERT_FALSE(lastCellScrolls && !marginsOff && row == ScreenRows && column == ScreenColumns)
            << "the bottom right cell written with the margins on";
        int index = 0;
        while (index < 256 && Cp437Glyphs[index] != glyph) ++index;
        ASSERT_LT(index, 256);
        const int shownText = brightIsBold ? text + (bold ? 8 : 0) : text;
        ASSERT_FALSE(!brightIsBold && bold);
        cells.at(row, column) = Cell{static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(shownText),
                                     static_cast<std::uint8_t>(back)};
        column = column == ScreenColumns ? -1000 : column + 1;  // past the edge the place is unknown
    }

    bool brightIsBold, lastCellScrolls;
    ScreenImage cells{};
    int text = -1, back = -1;
    bool bold = false, cursorShown = true, marginsOff = false;
    int row = -1000, column = -1000;
};

// Bytes that show the same shape (0 and 32 are both blank) compare alike.
std::array<Cell, ScreenRows * ScreenColumns> shapes(const ScreenImage& screen) {
    std::array<Cell, ScreenRows * ScreenColumns> cells = screen.cells;
    for (Cell& cell : cells) {
        int first = 0;
        while (Cp437Glyphs[first] != Cp437Glyphs[cell.glyph]) ++first;
        cell.glyph = static_cast<std::uint8_t>(first);
    }
    return cells;
}

ScreenImage randomScreen(std::mt19937& random, const ScreenImage& from, int changes) {
    ScreenImage screen = from;
    std::uniform_int_distribution<int> cell(0, ScreenRows * ScreenColumns - 1), glyph(0, 255), text(0, 15),
        back(0, 7), run(1, 12);
    for (int change = 0; change < changes; ++change) {
        const int start = cell(random), length = run(random);
        const Cell painted{static_cast<std::uint8_t>(glyph(random)), static_cast<std::uint8_t>(text(random)),
                           static_cast<std::uint8_t>(back(random))};
        for (int i = start; i < std::min(start + length, ScreenRows * ScreenColumns); ++i) {
            screen.cells[static_cast<std::size_t>(i)] = painted;
            screen.cells[static_cast<std::size_t>(i)].glyph = static_cast<std::uint8_t>(glyph(random));
        }
    }
    screen.cursorVisible = random() % 3 == 0;
    screen.cursorRow = 1 + static_cast<int>(random() % ScreenRows);
    screen.cursorColumn = 1 + static_cast<int>(random() % ScreenColumns);
    return screen;
}

}  // namespace

// Every cell exact after every frame of a random series, with the colours
// carried from frame to frame, on 16 colours and on 8 with bold, and with a
// bottom right cell that scrolls the terminal unless the margins are off.
// Where nothing can turn the margins off, that one cell is never written.
TEST(UpdateWriter, TheTerminalShowsEveryFrameExactly) {
    struct Case {
        bool brightIsBold, lastCellScrolls, autoMargins;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                         Case{false, true, false}}) {
        std::mt19937 random(7);
        UpdateWriter writer(testCodes(c.brightIsBold, c.lastCellScrolls, c.autoMargins));
        TestTerminal terminal(c.brightIsBold, c.lastCellScrolls);
        ScreenImage screen{};
        for (int frame = 0; frame < 60; ++frame) {
            screen = randomScreen(random, screen, frame == 0 ? 200 : frame % 7);
            if (frame % 20 == 19) writer.forget();
            terminal.apply(writer.update(screen));
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "frame " << frame;
            ScreenImage wanted = screen;
            if (!c.autoMargins) wanted.at(ScreenRows, ScreenColumns) = terminal.cells.at(ScreenRows, ScreenColumns);
            ASSERT_EQ(shapes(terminal.cells), shapes(wanted)) << "frame " << frame;
            EXPECT_EQ(terminal.cursorShown, screen.cursorVisible);
            if (screen.cursorVisible) {
                EXPECT_EQ(terminal.row, screen.cursorRow);
                EXPECT_EQ(terminal.column, screen.cursorColumn);
            }
        }
    }
}

TEST(UpdateWriter, WritesOnlyWhatChangedInTheFewestBytes) {
    UpdateWriter writer(testCodes());
    ScreenImage screen{};
    screen.cursorVisible = false;
    const std::string first = writer.update(screen);
    EXPECT_EQ(first.rfind(code("h") + code("R") + code("T7") + code("B0") + code("E") + code("M0,0"), 0), 0u) << first;
    EXPECT_EQ(writer.update(screen), "") << "nothing changed, nothing written";

    struct Case {
        int column;
        Cell cell;
        std::string expected;
    };
    // The cursor waits after (2, 10), in 7 on 0, from the frame before each.
    const Case cases[] = {
        {11, {'a', 7, 0}, "a"},                // where the cursor is: no motion
        {13, {'b', 7, 0}, "  b"},              // a short gap in the same colours: written again
        {30, {'c', 7, 0}, code("C19") + "c"},  // a long gap: a move right
        {5, {'d', 7, 0}, code("M1,4") + "d"},  // behind the cursor: an absolute move
        {11, {'e', 4, 0}, code("T4") + "e"},   // only the colour that changed
        {11, {'f', 7, 2}, code("B2") + "f"},
    };
    for (const Case& c : cases) {
        UpdateWriter writer(testCodes());
        ScreenImage screen{};
        screen.cursorVisible = false;
        writer.update(screen);
        screen.at(2, 10).glyph = 'x';
        writer.update(screen);
        screen.at(2, c.column) = c.cell;
        EXPECT_EQ(writer.update(screen), c.expected) << c.column;
    }
}

TEST(UpdateWriter, EightColoursLeaveBoldWithAResetAndSetBothColoursAgain) {
    UpdateWriter writer(testCodes(true));
    ScreenImage screen{};
    screen.cursorVisible = false;
    writer.update(screen);
    screen.at(1, 1) = Cell{'A', 14, 1};
    EXPECT_EQ(writer.update(screen), code("M0,0") + code("b") + code("T6") + code("B1") + "A");
    screen.at(1, 1) = Cell{'B', 6, 1};
    EXPECT_EQ(writer.update(screen), code("M0,0") + code("R") + code("T6") + code("B1") + "B");
}

TEST(UpdateWriter, BlinkingIsSwitchedOnWhereTheTerminalCanAndOffOnlyWithAReset) {
    TerminalCodes codes = testCodes();
    codes.blink = code("k");
    UpdateWriter writer(codes);
    ScreenImage screen{};
    screen.cursorVisible = false;
    writer.update(screen);
    screen.at(1, 1) = Cell{'A', 15, 1, true};
    screen.at(1, 2) = Cell{'B', 15, 1, true};
    EXPECT_EQ(writer.update(screen), code("M0,0") + code("k") + code("T15") + code("B1") + "AB");
    screen.at(1, 2) = Cell{'C', 15, 1, false};
    EXPECT_EQ(writer.update(screen), code("M0,1") + code("R") + code("T15") + code("B1") + "C");

    UpdateWriter steady(testCodes());  // no blink string: the cells show in their colours alone
    ScreenImage blank{};
    blank.cursorVisible = false;
    steady.update(blank);
    EXPECT_EQ(steady.update(screen), code("M0,0") + code("T15") + code("B1") + "AC");
}

TEST(UpdateWriter, TheNoticeCoversTheTerminalAndTheScreenComesBackWhole) {
    UpdateWriter writer(testCodes());
    TestTerminal terminal;
    ScreenImage screen{};
    screen.cursorVisible = false;
    terminal.apply(writer.update(screen));
    const std::string notice = writer.notice({"Too small", "Quit? "}, 3, 12);
    terminal.apply(notice);
    EXPECT_EQ(notice, code("M0,0") + "Too small   " + code("M1,0") + "Quit?       " + code("M2,0") +
                          std::string(12, ' '));
    for (Cell& cell : terminal.cells.cells) cell.glyph = '?';
    terminal.apply(writer.update(screen));
    EXPECT_EQ(shapes(terminal.cells), shapes(screen)) << "every cell written again";
    EXPECT_EQ(writer.release(), code("R") + code("s"));
}
