/*
 * Plays the bytes of the update writer into a model terminal and compares the result with the
 * wanted screen cell by cell; further tests compare the bytes themselves. A TerminalKind names
 * what a terminal lacks. Both xtermCodes, which makes the control strings, and TestTerminal, which
 * obeys them, are built from it, so the two must get the same kind. The writer sends differences
 * from what it wrote before, so its updates have to reach the terminal in order and without gaps.
 * Frames come from an editor run and from a random generator, both with fixed seeds.
 */
#include "screen/terminal/update_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "config/area_table.h"
#include "screen/terminal/color_map.h"
#include "support/byte_bounds.h"
#include "support/editor_run.h"
#include "support/temp_dir.h"
#include "system/utf8.h"

namespace {

// The optional capabilities of the codes below, by their terminfo names.
const std::vector<std::string> OptionalCapabilities{"clear", "bce", "el",   "ech",  "rep", "cuf",  "cub", "cuu",
                                                    "cud",   "hpa", "cr",   "cud1", "xenl", "am",  "blink",
                                                    "rmam"};

// Initialised by position in the tables below: {{}, true} is nothing missing with eight colours,
// {{}, false, true} the alternate glyphs. Swapping the two bools would change the meaning of those
// tables without an error.
struct TerminalKind {
    std::set<std::string> missing;
    bool eightColors = false;
    bool alternateGlyphs = false;  // a single-byte terminal with an alternate set
};

// The glyphs of a terminal without UTF-8, for the writer's sake: single
// bytes, every second high one in the alternate set.
std::array<GlyphForm, 256> singleByteForms() {
    // Code 0 is a blank, printable ASCII stands for itself, and other codes get a letter picked by
    // remainder: 0xB0 is 176, 176 % 26 is 20, which gives u, and as an even code from 0x80 up it
    // is in the alternate set.
    std::array<GlyphForm, 256> forms{};
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == 0 || (byte >= 0x20 && byte < 0x7F))
            forms[byte] = {std::string(1, byte == 0 ? ' ' : static_cast<char>(byte)), false};
        else
            forms[byte] = {std::string(1, static_cast<char>('a' + byte % 26)), byte >= 0x80 && byte % 2 == 0};
    }
    return forms;
}

// xterm's control strings, less the capabilities `kind` leaves out: at 256
// colours the nearest palette entries, at 8 the ANSI ones with bold.
TerminalCodes xtermCodes(const TerminalKind& kind = {}) {
    const auto has = [&](const char* name) { return kind.missing.count(name) == 0; };
    // The index into the table is the count or column it is for, so a table that must reach
    // ScreenColumns needs a limit one higher.
    const auto table = [](int limit, auto make) {
        CountedCodes codes;
        for (int count = 0; count < limit; ++count) codes.push_back(make(count));
        return codes;
    };
    // Entry 0 is empty: a move by 0 has to cost nothing, and in a control sequence the number 0
    // would count as 1.
    const auto counted = [&](int limit, const char* final) {
        return table(limit, [final](int n) { return n == 0 ? std::string() : "\x1b[" + std::to_string(n) + final; });
    };
    TerminalCodes codes;
    codes.resetAttributes = "\x1b(B\x1b[m";
    codes.bold = "\x1b[1m";
    if (has("blink")) codes.blink = "\x1b[5m";
    codes.brightIsBold = kind.eightColors;
    for (int color = 0; color < 16; ++color) {
        // With eight colours the upper eight share the codes of the lower: 14 & 7 is 6, so 14 and
        // 6 both give ESC [36m, and bold tells them apart.
        codes.textColor[color] = kind.eightColors ? "\x1b[3" + std::to_string(color & 7) + "m"
                                                   : "\x1b[38;5;" + std::to_string(Vga256Colors[color]) + "m";
        if (color < 8)
            codes.backColor[color] = kind.eightColors ? "\x1b[4" + std::to_string(color) + "m"
                                                       : "\x1b[48;5;" + std::to_string(Vga256Colors[color]) + "m";
    }
    if (has("clear")) codes.clearScreen = "\x1b[H\x1b[2J";
    codes.erasesInColor = has("bce");
    if (has("el")) codes.eraseToLineEnd = "\x1b[K";
    if (has("ech")) codes.eraseCells = counted(ScreenColumns + 1, "X");
    // Indexed by the length of the run, while the code counts the glyphs after the first: entry 8
    // is ESC [7b. Runs of 0 and 1 have nothing to repeat.
    if (has("rep"))
        for (int count = 0; count <= ScreenColumns; ++count)
            codes.repeat.push_back(count < 2 ? std::nullopt
                                             : std::optional<RepeatCode>({"", "\x1b[" + std::to_string(count - 1) + "b"}));
    codes.hideCursor = "\x1b[?25l";
    codes.showCursor = "\x1b[?25h";
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column)
            codes.cellAddress.push_back("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
    if (has("cuf")) codes.moveRight = counted(ScreenColumns + 1, "C");
    if (has("cub"))
        codes.moveLeft = table(ScreenColumns + 1, [](int n) {
            return n == 0 ? std::string() : n == 1 ? std::string("\b") : "\x1b[" + std::to_string(n) + "D";
        });
    if (has("cuu")) codes.moveUp = counted(ScreenRows + 1, "A");
    if (has("cud")) codes.moveDown = counted(ScreenRows + 1, "B");
    // Indexed by the column from 0, while the terminal counts from 1: entry 4 is ESC [5G.
    if (has("hpa"))
        codes.moveToColumn = table(ScreenColumns, [](int column) { return "\x1b[" + std::to_string(column + 1) + "G"; });
    if (has("cr")) codes.carriageReturn = "\r";
    if (has("cud1")) codes.lineFeed = "\n";
    codes.autoWrap = has("am");
    codes.wrapDeferred = has("xenl");
    if (has("rmam")) {
        codes.autoMarginOff = "\x1b[?7l";
        codes.autoMarginOn = "\x1b[?7h";
    }
    if (kind.alternateGlyphs) {
        codes.glyphs = singleByteForms();
        codes.alternateOn = "\x1b(0";
        codes.alternateOff = "\x1b(B";
    }
    return codes;
}

// What a cell of the terminal below shows.
struct TerminalCell {
    GlyphForm form{"?", false};
    int foreground = -3;  // palette index; -1 left by an erase; -2 the terminal's default; -3 never written
    int background = -3;
    bool bold = false;
    bool blink = false;
};

// Negative, so they equal no palette index: print refuses to draw in them, and differences reports
// them wherever the colour counts.
constexpr int ErasedForeground = -1, DefaultColor = -2;

// A terminal that understands the codes above as xterm does and fails
// loudly wherever a real one might show something other than intended: a
// glyph in colours never set, at a place not known, a relative move or an
// erase while the cursor waits past the last column (terminals differ
// there), a repeat not right after its glyph, or the bottom right cell
// written where it scrolls.
struct TestTerminal {
    explicit TestTerminal(const TerminalKind& kind)
        : utf8(!kind.alternateGlyphs),
          erasesInColor(kind.missing.count("bce") == 0),
          autoWrap(kind.missing.count("am") == 0),
          wrapDeferred(kind.missing.count("xenl") == 0),
          canBlink(kind.missing.count("blink") == 0) {}

    void apply(const std::string& bytes) {
        std::size_t at = 0;
        // A fatal check inside print leaves print alone, so the loop has to look for it.
        while (at < bytes.size() && !::testing::Test::HasFatalFailure()) {
            const char c = bytes[at];
            if (c == '\x1b') {
                // Clears the mark set by print even after a repeat, so a second repeat straight
                // after the first is reported.
                at = escape(bytes, at);
                afterGlyph = false;
            } else if (c == '\r') {
                column = 1, pending = false, afterGlyph = false, ++at;
            } else if (c == '\n') {
                ASSERT_LT(row, ScreenRows) << "a line feed that scrolls";
                ++row, pending = false, afterGlyph = false, ++at;
            } else if (c == '\b') {
                ASSERT_FALSE(pending) << "a backspace past the last column";
                ASSERT_GT(column, 1);
                --column, afterGlyph = false, ++at;
            } else {
                const auto lead = static_cast<unsigned char>(c);
                const std::size_t length = utf8 && !alternate ? utf8SequenceLength(lead) : 1;
                // A length of 0 would leave `at` where it is, and the loop would not end.
                ASSERT_GT(length, 0u) << "not a UTF-8 lead byte at " << at;
                print({bytes.substr(at, length), alternate});
                at += length;
            }
        }
    }

    // Returns the position after the sequence. On bytes it cannot read it returns the end of the
    // input, which stops apply.
    std::size_t escape(const std::string& bytes, std::size_t at) {
        if (bytes.compare(at, 3, "\x1b(0") == 0 || bytes.compare(at, 3, "\x1b(B") == 0) {
            alternate = bytes[at + 2] == '0';
            return at + 3;
        }
        if (bytes.compare(at, 2, "\x1b[") != 0) {
            ADD_FAILURE() << "unknown escape at " << at;
            return bytes.size();
        }
        std::size_t end = at + 2;
        while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';' ||
                                      bytes[end] == '?'))
            ++end;
        if (end == bytes.size()) {
            ADD_FAILURE() << "an unfinished control sequence";
            return end;
        }
        control(bytes.substr(at + 2, end - at - 2), bytes[end]);
        return end + 1;
    }

    // An empty item counts as 0, and an empty string gives no numbers at all, which control and
    // attributes replace with their default.
    static std::vector<int> numbers(const std::string& parameters) {
        std::vector<int> values;
        std::stringstream stream(parameters);
        std::string item;
        while (std::getline(stream, item, ';')) values.push_back(item.empty() ? 0 : std::stoi(item));
        return values;
    }

    void requirePlace(const char* what) {
        EXPECT_FALSE(pending) << what << " while the cursor waits past the last column";
        EXPECT_TRUE(row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns)
            << what << " at an unknown place";
    }

    // Works on the current row and cuts `to` at the last column. The text colour becomes
    // ErasedForeground, since an erase sets none: such a cell passes as a blank, but not under a
    // showing cursor. Without bce the background is the terminal's default, which matches no
    // wanted colour.
    void erase(int from, int to) {
        EXPECT_TRUE(!erasesInColor || background >= 0) << "an erase in a background never set";
        for (int at = from; at <= std::min(to, ScreenColumns); ++at)
            cells[index(row, at)] = {{" ", false}, ErasedForeground, erasesInColor ? background : DefaultColor, false, false};
    }

    void control(const std::string& parameters, char final) {
        // Modes with ? are matched as text further down; numbers would throw on the question mark.
        const std::vector<int> values = parameters.rfind('?', 0) == 0 ? std::vector<int>{} : numbers(parameters);
        // Moves and places take a missing number or 0 as 1. The m sequence gets the raw values,
        // where 0 is a reset.
        const int first = values.empty() || values[0] == 0 ? 1 : values[0];
        switch (final) {
        case 'H':
            row = first, column = values.size() > 1 && values[1] > 0 ? values[1] : 1, pending = false;
            break;
        case 'C': requirePlace("a move right"), column += first; break;
        case 'D': requirePlace("a move left"), column -= first; break;
        case 'A': requirePlace("a move up"), row -= first; break;
        case 'B': requirePlace("a move down"), row += first; break;
        // A move to a column needs no known place before it and ends the wait past the last
        // column; the row stays what it was.
        case 'G': column = first, pending = false; break;
        case 'K': requirePlace("an erase"), erase(column, ScreenColumns); break;
        case 'X': requirePlace("an erase"), erase(column, column + first - 1); break;
        case 'J':
            EXPECT_EQ(parameters, "2");
            for (int at = 1; at <= ScreenRows; ++at) {
                // erase works on `row`, so it is lent to each line in turn and put back: the clear
                // does not move the cursor.
                const int saved = row;
                row = at;
                erase(1, ScreenColumns);
                row = saved;
            }
            break;
        case 'b': {
            EXPECT_TRUE(afterGlyph) << "a repeat not right after its glyph";
            EXPECT_EQ(last.bytes.size(), 1u) << "a repeat of a glyph of several bytes";
            const GlyphForm glyph = last;
            // The number is of further copies, as the first is already on the screen: g and ESC
            // [7b show eight.
            for (int i = 0; i < first; ++i) print(glyph);
            break;
        }
        case 'm': attributes(values); break;
        case 'l':
        case 'h':
            if (parameters == "?25") cursorShown = final == 'h';
            else if (parameters == "?7") marginsOff = final == 'l';
            else ADD_FAILURE() << "unknown mode " << parameters;
            break;
        default: ADD_FAILURE() << "unknown control " << parameters << final;
        }
        // After a control the cursor has to be on the screen. While no address has set the row
        // yet, it is let through.
        EXPECT_TRUE(row == Unknown || (row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns))
            << "moved off the screen";
    }

    void attributes(std::vector<int> values) {
        if (values.empty()) values.push_back(0);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int v = values[i];
            // A reset leaves colours in which print refuses to draw, so the writer is caught if it
            // does not set both again.
            if (v == 0) foreground = background = DefaultColor, bold = blink = false;
            else if (v == 1) bold = true;
            else if (v == 5) blink = true;
            else if (v >= 30 && v <= 37) foreground = v - 30;
            else if (v >= 40 && v <= 47) background = v - 40;
            else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
                (v == 38 ? foreground : background) = values[i + 2];
                // Steps over the 5 and the index: in 38;5;4;48;5;1 the loop goes on at 48.
                i += 2;
            } else ADD_FAILURE() << "unknown attribute " << v;
        }
    }

    void print(const GlyphForm& form) {
        ASSERT_TRUE(foreground >= 0 && background >= 0) << "a glyph in colours never set";
        // The wrap put off at the last column happens now, before the glyph is drawn, and in the
        // last row it would scroll.
        if (pending) {
            ASSERT_LT(row, ScreenRows) << "a glyph after the bottom right cell scrolls";
            ++row, column = 1, pending = false;
        }
        ASSERT_TRUE(row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns)
            << "a glyph at an unknown place";
        cells[index(row, column)] = {form, foreground, background, bold, blink};
        last = form;
        afterGlyph = true;
        // After the last column there are three outcomes: the cursor waits (pending), it goes on
        // to the next row at once, or, with no wrap or with the margins off, it stays in the last
        // column.
        if (column < ScreenColumns) {
            ++column;
        } else if (autoWrap && !marginsOff) {
            if (wrapDeferred) {
                pending = true;
            } else {
                ASSERT_LT(row, ScreenRows) << "the bottom right cell written with the margins on";
                ++row, column = 1;
            }
        }
    }

    // From rows and columns counted from 1 to an index from 0: (2, 10) is 80 + 9 = 89.
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * ScreenColumns + column - 1);
    }

    bool utf8, erasesInColor, autoWrap, wrapDeferred, canBlink;
    std::array<TerminalCell, ScreenRows * ScreenColumns> cells{};
    int foreground = -3, background = -3;
    bool bold = false, blink = false, alternate = false, pending = false, afterGlyph = false;
    bool cursorShown = true, marginsOff = false;
    // So far below 1 that no single move within a screen's size brings it into range.
    static constexpr int Unknown = -1000;
    int row = Unknown, column = Unknown;
    GlyphForm last;
};

// Whether the bottom right cell cannot be written without scrolling.
bool bottomRightUnwritable(const TerminalKind& kind) {
    // The glyph wraps at once, which in the last row scrolls, and there is no string to prevent
    // it. A count of 1 means the capability is missing.
    return kind.missing.count("am") == 0 && kind.missing.count("xenl") == 1 && kind.missing.count("rmam") == 1;
}

// Where the terminal shows other than `screen`: the glyph's form, the
// background, and the text colour unless the glyph is a blank away from a
// showing cursor.
std::string differences(const TestTerminal& terminal, const ScreenImage& screen, const TerminalCodes& codes,
                        const TerminalKind& kind) {
    std::ostringstream out;
    int found = 0;
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& want = screen.at(row, column);
            const TerminalCell& got = terminal.cells[TestTerminal::index(row, column)];
            const GlyphForm& form = codes.glyphs[want.glyph];
            // The wanted colours are turned into the numbers xtermCodes put in its strings, so
            // that they compare with what attributes read: at eight colours 14 is 6 with bold.
            const int foreground = kind.eightColors ? want.foreground & 7 : Vga256Colors[want.foreground];
            const int background = kind.eightColors ? want.background : Vga256Colors[want.background];
            const bool bold = kind.eightColors && want.foreground >= 8;
            const bool blink = want.blink && terminal.canBlink;
            const bool cursorHere =
                screen.cursorVisible && row == screen.cursorRow && column == screen.cursorColumn;
            const bool blank = form == GlyphForm{" ", false} && !cursorHere;
            if (row == ScreenRows && column == ScreenColumns && bottomRightUnwritable(kind)) continue;
            if (got.form == form && got.background == background &&
                (blank || (got.foreground == foreground && got.bold == bold && got.blink == blink)))
                continue;
            // Lists five at most, but an empty result still means that nothing differs.
            if (++found <= 5)
                out << "(" << row << "," << column << ") want '" << form.bytes << "' " << foreground << "/"
                    << background << ", got '" << got.form.bytes << "' " << got.foreground << "/"
                    << got.background << "\n";
        }
    return out.str();
}

// The frames of a random editing run of the editor itself.
const std::vector<ScreenImage>& editorFrames() {
    // Built on the first call and then shared, as the editor's frames are needed again for each
    // set of capabilities.
    static const std::vector<ScreenImage> frames = [] {
        TempDir folder;
        std::mt19937 random(18);
        Bytes file(429);
        for (std::uint8_t& byte : file) byte = static_cast<std::uint8_t>(random());
        writeFile("123.CNF", file);
        writeFile("123_CNF.BK1", {});
        const Keys editKeys[] = {keys::up, keys::down, keys::left, keys::right, keys::pageUp, keys::pageDown,
                                 keys::altD, keys::altG};
        Keys script;
        for (int key = 0; key < 150; ++key) {
            // On turns 39, 79 and 119 Esc is followed by n and the script goes on; the Esc and y
            // after the loop end it.
            if (key % 40 == 39)
                script = script + keys::esc + keys::typed("n");
            else
                script = script + editKeys[random() % std::size(editKeys)];
        }
        EditorRun run(script + keys::esc + keys::typed("y"));
        std::vector<ScreenImage> shown = run.device.shown;
        shown.push_back(run.device.shownAtClose);
        return shown;
    }();
    return frames;
}

// Random screens: every glyph and colour, runs of one cell, a cursor that
// shows at times.
std::vector<ScreenImage> randomFrames() {
    // The raw numbers of this generator are the same with every standard library; the
    // distributions below may map them differently, so the frames can differ between platforms.
    std::mt19937 random(7);
    std::vector<ScreenImage> frames;
    ScreenImage screen{};
    std::uniform_int_distribution<int> cell(0, ScreenRows * ScreenColumns - 1), glyph(0, 255), text(0, 15),
        back(0, 7), run(1, 30);
    for (int frame = 0; frame < 40; ++frame) {
        // The first frame fills much of the screen, later ones change up to six runs. Where a
        // later frame is a multiple of 7 no cell changes, and at most the cursor differs.
        for (int change = 0; change < (frame == 0 ? 200 : frame % 7); ++change) {
            const int start = cell(random), length = run(random);
            const bool same = random() % 2 == 0;
            const Cell painted{static_cast<std::uint8_t>(random() % 3 == 0 ? ' ' : glyph(random)),
                               static_cast<std::uint8_t>(text(random)), static_cast<std::uint8_t>(back(random)),
                               random() % 4 == 0};
            for (int i = start; i < std::min(start + length, ScreenRows * ScreenColumns); ++i) {
                screen.cells[static_cast<std::size_t>(i)] = painted;
                if (!same) screen.cells[static_cast<std::size_t>(i)].glyph = static_cast<std::uint8_t>(glyph(random));
            }
        }
        screen.cursorVisible = random() % 3 == 0;
        screen.cursorRow = 1 + static_cast<int>(random() % ScreenRows);
        screen.cursorColumn = 1 + static_cast<int>(random() % ScreenColumns);
        frames.push_back(screen);
    }
    return frames;
}

// Shows `frames` one after the other; the terminal must show each exactly.
void showsEveryFrame(const TerminalKind& kind, const std::vector<ScreenImage>& frames, const std::string& name) {
    const TerminalCodes codes = xtermCodes(kind);
    UpdateWriter writer(codes);
    TestTerminal terminal(kind);
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        const ScreenImage& screen = frames[frame];
        // Happens at frames 14, 29 and so on. With its memory gone the writer has to paint the
        // whole screen; a cell it still took as known would keep the colours of one never written
        // and be reported.
        if (frame % 15 == 14) {
            writer.forget();
            for (TerminalCell& cell : terminal.cells) cell = TerminalCell{};  // someone else wrote
        }
        terminal.apply(writer.update(screen));
        // The model reports some faults without stopping, so this looks at failures of either
        // sort. It looks at the whole test: after one failing kind, the later ones stop at their
        // first frame too.
        ASSERT_FALSE(::testing::Test::HasFailure()) << name << ", frame " << frame;
        ASSERT_EQ(differences(terminal, screen, codes, kind), "") << name << ", frame " << frame;
        ASSERT_EQ(terminal.cursorShown, screen.cursorVisible) << name << ", frame " << frame;
        if (screen.cursorVisible) {
            ASSERT_FALSE(terminal.pending) << name << ", frame " << frame;
            ASSERT_EQ(terminal.row, screen.cursorRow) << name << ", frame " << frame;
            ASSERT_EQ(terminal.column, screen.cursorColumn) << name << ", frame " << frame;
        }
    }
}

std::vector<std::pair<std::string, TerminalKind>> capabilitySets() {
    std::vector<std::pair<std::string, TerminalKind>> sets{
        {"every capability", {}},
        {"none but the address", {{OptionalCapabilities.begin(), OptionalCapabilities.end()}}},
        {"8 colours with bold", {{}, true}},
        {"a single-byte set with an alternate one", {{}, false, true}},
        {"a single-byte set, nothing optional", {{OptionalCapabilities.begin(), OptionalCapabilities.end()}, true, true}},
        // Auto margins that scroll at the bottom right cell and no way to
        // switch them off, as on many PC consoles: that cell stays unwritten.
        {"margins that scroll at the bottom right", {{"xenl", "rmam"}}},
        {"8 colours, margins that scroll at the bottom right", {{"xenl", "rmam"}, true}},
    };
    // One set for each name, with that one alone missing, so that a failure points to the fallback
    // for it.
    for (const std::string& capability : OptionalCapabilities) sets.push_back({"without " + capability, {{capability}}});
    return sets;
}

}  // namespace

// Every cell exact after every frame of the editor's random editing and of
// random screens, carried from frame to frame, with every capability, with
// none, and with each one missing.
TEST(UpdateWriter, TheTerminalShowsEveryFrameExactlyWhateverItCanDo) {
    const std::vector<ScreenImage> random = randomFrames();
    for (const auto& [name, kind] : capabilitySets()) {
        showsEveryFrame(kind, editorFrames(), name + ", editor");
        showsEveryFrame(kind, random, name + ", random");
    }
}

TEST(UpdateWriter, ChoosesTheShortestWayToEachChange) {
    struct Change {
        int from, to;  // columns of row 2; past 80 into row 3
        Cell cell;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
        std::string expected;
        std::set<std::string> missing = {};
    };
    const std::string grey = std::to_string(Vga256Colors[7]), red = std::to_string(Vga256Colors[4]),
                      blue = std::to_string(Vga256Colors[1]);
    // The cursor waits after (2, 10), in 7 on 0, from the frame before each.
    const Case cases[] = {
        {"where the cursor is: no motion", {{11, 11, {'a', 7, 0}}}, "a"},
        {"a short gap in the same colours: written again", {{13, 13, {'b', 7, 0}}}, "  b"},
        {"a long gap: a move right", {{30, 30, {'c', 7, 0}}}, "\x1b[19Cc"},
        {"behind the cursor: a move left", {{5, 5, {'d', 7, 0}}}, "\x1b[6Dd"},
        {"behind, without relative moves: a column move", {{5, 5, {'d', 7, 0}}}, "\x1b[5Gd", {"cub"}},
        {"one behind: a backspace", {{10, 10, {'y', 7, 0}}}, "\by"},
        {"the next row's start: carriage return and line feed", {{81, 81, {'i', 7, 0}}}, "\r\ni"},
        {"only the colour that changed", {{11, 11, {'e', 4, 0}}}, "\x1b[38;5;" + red + "me"},
        {"both colours in one sequence", {{11, 11, {'f', 4, 1}}}, "\x1b[38;5;" + red + ";48;5;" + blue + "mf"},
        {"a blank needs only its background", {{11, 11, {' ', 4, 1}}}, "\x1b[48;5;" + blue + "m "},
        {"a run of one glyph: a repeat", {{11, 18, {'g', 7, 0}}}, "g\x1b[7b"},
        {"no repeat: the glyphs", {{11, 18, {'g', 7, 0}}}, "gggggggg", {"rep"}},
        {"blanks to the end of the row: an erase", {{11, 80, {' ', 3, 1}}}, "\x1b[48;5;" + blue + "m\x1b[K"},
        {"a blank run before more: erased in place", {{11, 18, {' ', 7, 1}}, {40, 40, {'h', 7, 1}}},
         "\x1b[48;5;" + blue + "m\x1b[8X\x1b[29Ch"},
        {"without erases the blanks are written", {{11, 18, {' ', 7, 1}}, {40, 40, {'h', 7, 1}}},
         "\x1b[48;5;" + blue + "m \x1b[7b\x1b[21Ch", {"ech"}},
    };
    // The cursor is at column 11 of row 2: column 30 is 19 to the right, column 5 is 6 to the
    // left. Column 13 is 2 away, and two spaces are shorter than ESC [2C. After ESC [8X the cursor
    // has not moved, so column 40 is 29 on; after eight written blanks it is at 19 and 21 remain.
    for (const Case& c : cases) {
        TerminalKind kind{c.missing};
        UpdateWriter writer(xtermCodes(kind));
        ScreenImage screen{};
        screen.cursorVisible = false;
        // The output is not looked at, but the call is needed: it takes the bytes of the first
        // paint out of the comparison, and the writer learns what the terminal shows.
        writer.update(screen);
        screen.at(2, 10).glyph = 'x';
        writer.update(screen);
        // Column 81 runs over into row 3: ScreenColumns + 81 - 1 is index 160, its first cell.
        for (const Change& change : c.changes)
            for (int column = change.from; column <= change.to; ++column)
                screen.cells[static_cast<std::size_t>(ScreenColumns + column - 1)] = change.cell;
        EXPECT_EQ(writer.update(screen), c.expected) << c.what;
    }
    UpdateWriter writer(xtermCodes());
    ScreenImage screen{};
    screen.cursorVisible = false;
    // The reset's own ESC [m is joined with the colours into one sequence that starts with 0. The
    // colours have to come before the clear, which fills the screen with the current background.
    EXPECT_EQ(writer.update(screen), "\x1b[?25l\x1b(B\x1b[0;38;5;" + grey + ";48;5;" + std::to_string(Vga256Colors[0]) +
                                         "m\x1b[H\x1b[2J")
        << "a cleared screen already shows the blanks";
    EXPECT_EQ(writer.update(screen), "") << "nothing changed, nothing written";
}

TEST(UpdateWriter, EightColoursLeaveBoldWithAResetAndSetBothColoursAgain) {
    UpdateWriter writer(xtermCodes({{}, true}));
    ScreenImage screen{};
    screen.cursorVisible = false;
    writer.update(screen);
    screen.at(1, 1) = Cell{'A', 14, 1};
    // 14 is 8 + 6: bold for the 8, 36 for the 6, and 41 for the background.
    EXPECT_EQ(writer.update(screen), "\x1b[1;36;41mA");
    screen.at(1, 1) = Cell{'B', 6, 1};
    // Both texts use 36, but bold has no off string here and goes with a reset, which takes the
    // colours along, so both are set again. The backspace goes from column 2 to the cell just
    // written.
    EXPECT_EQ(writer.update(screen), "\b\x1b(B\x1b[0;36;41mB");
}

// The bytes of fixed frames of the editor at 123's default colours, at
// xterm-256color, against the least they could be (support/byte_bounds.h).
// A key that changes runs in two pairs of colours needs two changes of
// both colours, some 20 bytes each where the bound counts 10.
TEST(UpdateWriter, FixedFramesCostLittleMoreThanTheirBound) {
    TempDir folder;
    writeFile("123.CNF", withDefaultColors(arbitraryBytes(429)));
    writeFile("123_CNF.BK1", {});
    // `shown` has the picture at each read of a key, so frame 0 is from before PgDn and frame 4
    // from after Alt+G.
    const EditorRun run(keys::pageDown + keys::right + keys::up + keys::altG + keys::esc + keys::typed("y"));
    const std::vector<ScreenImage>& shown = run.device.shown;  // one read for each key
    struct Case {
        const char* what;
        std::size_t frame;
        double ratio;
    };
    const Case cases[] = {
        {"the first frame", 0, 1.1},
        {"PgDn", 1, 1.3},
        {"Right", 2, 1.3},
        {"Up", 3, 1.3},
        {"Alt+G", 4, 1.3},
    };
    // One writer for the whole table, so a row's bytes are the change from the row before; the
    // rows have to stay in frame order.
    UpdateWriter writer(xtermCodes());
    ScreenImage before = clearedScreen();
    for (const Case& c : cases) {
        const std::size_t bytes = writer.update(shown.at(c.frame)).size();
        const long bound = strictLowerBound(before, shown.at(c.frame));
        EXPECT_LE(static_cast<double>(bytes), c.ratio * static_cast<double>(bound))
            << c.what << ": " << bytes << " bytes, bound " << bound;
        before = shown.at(c.frame);
    }
}

TEST(UpdateWriter, BlinkingIsSwitchedOnWhereTheTerminalCanAndOffOnlyWithAReset) {
    const std::string white = std::to_string(Vga256Colors[15]), blue = std::to_string(Vga256Colors[1]);
    UpdateWriter writer(xtermCodes());
    ScreenImage screen{};
    screen.cursorVisible = false;
    writer.update(screen);
    screen.at(1, 1) = Cell{'A', 15, 1, true};
    screen.at(1, 2) = Cell{'B', 15, 1, true};
    EXPECT_EQ(writer.update(screen), "\x1b[5;38;5;" + white + ";48;5;" + blue + "mAB");
    screen.at(1, 2) = Cell{'C', 15, 1, false};
    // A is left as it is. The cursor is at column 3 after B and goes back one; the end of blinking
    // costs a reset and both colours.
    EXPECT_EQ(writer.update(screen), "\b\x1b(B\x1b[0;38;5;" + white + ";48;5;" + blue + "mC");

    UpdateWriter steady(xtermCodes({{"blink"}}));  // the cells show in their colours alone
    ScreenImage blank{};
    blank.cursorVisible = false;
    steady.update(blank);
    // A blinks in `screen` and C does not, but with no blink string the two look the same and go
    // out in one run.
    EXPECT_EQ(steady.update(screen), "\x1b[38;5;" + white + ";48;5;" + blue + "mAC");
}

TEST(UpdateWriter, TheNoticeCoversTheTerminalAndTheScreenComesBackWhole) {
    const TerminalKind kind;
    const TerminalCodes codes = xtermCodes(kind);
    UpdateWriter writer(codes);
    TestTerminal terminal(kind);
    ScreenImage screen{};
    screen.cursorVisible = false;
    terminal.apply(writer.update(screen));
    // The lines are padded to 12 columns, 9 + 3 for the first, and the third address has no line
    // and gets 12 spaces. That covers what was there without an erase.
    const std::string notice = writer.notice({"Too small", "Quit? "}, {"\x1b[1;1H", "\x1b[2;1H", "\x1b[3;1H"}, 12);
    EXPECT_EQ(notice, "\x1b[1;1HToo small   \x1b[2;1HQuit?       \x1b[3;1H" + std::string(12, ' '));
    terminal.apply(writer.update(screen));
    EXPECT_EQ(differences(terminal, screen, codes, kind), "") << "the screen cleared and written again";
    // Leaves the terminal with its own attributes and a showing cursor, which the first update had
    // hidden.
    EXPECT_EQ(writer.release(), "\x1b(B\x1b[m\x1b[?25h");
}


// Where a glyph in the bottom right cell scrolls the terminal (auto margins
// without the deferred wrap) and nothing switches the margins off, as on
// many PC consoles, that one cell is left unwritten; everywhere else it is
// written, the run that ends in it too.
TEST(UpdateWriter, TheBottomRightCellIsWrittenOnlyWhereItCannotScroll) {
    struct Case {
        const char* what;
        TerminalKind kind;
        bool written;
    };
    const Case cases[] = {
        {"the wrap deferred", {}, true},
        {"the margins switched off around it", {{"xenl"}}, true},
        {"no auto margins", {{"am", "xenl", "rmam"}}, true},
        {"margins that scroll, none to switch off", {{"xenl", "rmam"}}, false},
        {"the same at 8 colours", {{"xenl", "rmam"}, true}, false},
        {"the same without a clear", {{"xenl", "rmam", "clear"}}, false},
    };
    for (const Case& c : cases) {
        UpdateWriter writer(xtermCodes(c.kind));
        TestTerminal terminal(c.kind);
        ScreenImage screen{};
        screen.cursorVisible = false;
        terminal.apply(writer.update(screen));
        // Eleven equal cells that end in the last column, so the run would suit a repeat, and a
        // repeat must stop short where the corner may not be written.
        for (int column = 70; column <= ScreenColumns; ++column) screen.at(ScreenRows, column) = Cell{'Z', 14, 4};
        terminal.apply(writer.update(screen));
        ASSERT_FALSE(::testing::Test::HasFailure()) << c.what;
        EXPECT_EQ(terminal.cells[TestTerminal::index(ScreenRows, 79)].form.bytes, "Z") << c.what;
        EXPECT_EQ(terminal.cells[TestTerminal::index(ScreenRows, ScreenColumns)].form.bytes == "Z", c.written) << c.what;
    }
}
