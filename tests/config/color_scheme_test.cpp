/*
 * Checks the text form of a colour scheme in both directions: exportScheme() writes the colours of
 * the areas as lines, and parseScheme() turns such lines back into one optional attribute per
 * area. A parse that fails gives a problem, a line number, the word at fault and perhaps a
 * suggestion, and leaves each attribute empty. A parse that succeeds is laid over existing colours
 * by withScheme(), which changes only the areas that hold a value. The tests index areas by their
 * place in the table, so a change to the table's order breaks them.
 */
#include "config/color_scheme.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "config/builtin_schemes.h"

namespace {

}  // namespace

// Three areas are set by hand so that the expected lines for them do not hang on the defaults; the
// other lines checked here come from the default scheme.
TEST(ColorScheme, ExportNamesEveryAreaInTableOrderAndTheTopBitAsBlinking) {
    AreaColors colors = DefaultScheme.colors;
    colors[1] = Attribute::fromByte(0x0F);   // White on Black
    // 0x9F splits into foreground 15 (White), background 1 (Blue) and the top bit, which the
    // export writes as the word "blinking".
    colors[13] = Attribute::fromByte(0x9F);
    colors[21] = Attribute::fromByte(0x7E);  // Yellow on Light Grey
    const std::string text = exportScheme(colors);
    EXPECT_TRUE(text.starts_with("# palettemaster colour scheme\n"
                                 "Worksheet Frame = Black on Cyan\n"
                                 "Frame Col/Row Indicators = White on Black\n"
                                 "Cell Pointer = Black on Cyan\n"));
    EXPECT_NE(text.find("\nHelp Topics = White on Blue blinking\n"), std::string::npos);
    EXPECT_NE(text.find("\nSet Screen Key Letter Hilite = Yellow on Blue\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\nText in Menu Shadows = Yellow on Light Grey\n"));
    // One line feed ends the heading and one ends each area's line, so a missing final line feed
    // or a stray blank line changes the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), AreaCount + 1);

    // An area whose comment stays empty gets no "#" part, which is why only the first and last
    // lines are examined for one.
    AreaComments comments{};
    comments[0] = "7.3:1";
    comments[21] = "2.2:1 low";
    const std::string commented = exportScheme(colors, comments);
    // The comments line up in one column, two spaces past the longest line of the whole export,
    // even though that line has no comment itself. It is 51 characters long, so the first area's
    // 31 characters are followed by 51 - 31 + 2 = 22 spaces, and the last area's 43 by 10.
    const std::string widest = "Set Scr Sub-Menu Key Letters = Yellow on Light Grey";
    EXPECT_NE(commented.find("\nWorksheet Frame = Black on Cyan" + std::string(widest.size() - 31 + 2, ' ') + "# 7.3:1\n"),
              std::string::npos) << commented;
    EXPECT_TRUE(commented.ends_with("\nText in Menu Shadows = Yellow on Light Grey" + std::string(widest.size() - 43 + 2, ' ') +
                                    "# 2.2:1 low\n")) << commented;
    EXPECT_EQ(parseScheme(commented).attributes, parseScheme(text).attributes) << "the comments are read past";
}

TEST(ColorScheme, AnExportReadsBackToTheSameBytesForEveryByteValue) {
    // The counter is an int because an eight-bit one would wrap from 255 to 0 and the loop would
    // not end.
    for (int value = 0; value < 256; ++value) {
        AreaColors colors{};
        colors.fill(Attribute::fromByte(static_cast<std::uint8_t>(value)));
        const SchemeParse parse = parseScheme(exportScheme(colors));
        ASSERT_EQ(parse.problem, SchemeProblem::none) << value;
        // The whole byte is compared, so blinking has to survive along with both colours. An
        // attribute left empty would also compare unequal and fail here.
        for (int area = 0; area < AreaCount; ++area) ASSERT_EQ(parse.attributes[area], colors[area]) << value;
    }
}

TEST(ColorScheme, NamesAndColoursMatchInAnyLetterCaseAndSpacingAndByNumber) {
    // The text mixes the accepted forms: a byte order mark on a line of its own, a carriage return
    // before the line feed, runs of spaces, a tab-only line, and a last line with no line feed.
    // Bytes that are not UTF-8 occur only after a "#", where they are passed over.
    const SchemeParse parse = parseScheme(
        "\xEF\xBB\xBF\n"
        "   # a comment\n"
        "  worksheet   FRAME=light   grey ON blue  \r\n"
        "Cell Pointer = 14 on 7   # my pointer, \xff not UTF-8\n"
        "# \xfe\xff a comment of any bytes\n"
        "\t\n"
        "help topics = 0x8f\n"
        "Settings Screen Main = Yellow on Red BLINKING\n"
        "Frame Col/Row Indicators = white on 0");
    ASSERT_EQ(parse.problem, SchemeProblem::none);
    // Light Grey is 7 and Blue is 1, and the background sits in the upper half of the byte, giving
    // 0x17. In the same way "14 on 7" becomes 0x7E.
    EXPECT_EQ(parse.attributes[0], Attribute::fromByte(0x17));
    EXPECT_EQ(parse.attributes[1], Attribute::fromByte(0x0F));
    EXPECT_EQ(parse.attributes[2], Attribute::fromByte(0x7E));
    EXPECT_EQ(parse.attributes[13], Attribute::fromByte(0x8F));
    // Yellow is 14, Red is 4 and blinking adds the top bit: 0x80 + 0x40 + 0x0E = 0xCE.
    EXPECT_EQ(parse.attributes[14], Attribute::fromByte(0xCE));
    int named = 0;
    for (const auto& attribute : parse.attributes) named += attribute.has_value();
    EXPECT_EQ(named, 5) << "the areas the scheme does not name are left out";
}

// The literals namespace is needed for the case with a NUL in it: the s suffix keeps the full
// length, while a string built from a plain character pointer would end at the NUL and the bad
// byte would be lost.
TEST(ColorScheme, EveryKindOfBadLineIsRefusedWithItsLineNumberAndNothingToApply) {
    using namespace std::string_literals;
    struct Case {
        std::string badLine;
        SchemeProblem problem;
    };
    const Case cases[] = {
        {"Worksheet Frames = Black on Cyan", SchemeProblem::unknownArea},
        {"Cell Pointer = Black on Teal", SchemeProblem::unknownColor},
        {"Cell Pointer = Black", SchemeProblem::missingOn},
        {"Cell Pointer = 16 on 0", SchemeProblem::unknownColor},
        {"Cell Pointer = 0x100", SchemeProblem::unknownColor},
        {"Cell Pointer = 0xZZ", SchemeProblem::unknownColor},
        {"Cell Pointer = 0x-1", SchemeProblem::unknownColor},
        {"Cell Pointer = -1 on 0", SchemeProblem::unknownColor},
        {"Cell Pointer = Black on Yellow", SchemeProblem::backgroundTooHigh},
        {"Cell Pointer = 1 on 8", SchemeProblem::backgroundTooHigh},
        {"Worksheet Frame = Blue on Black", SchemeProblem::repeatedArea},
        {"Cell Pointer Black on Cyan", SchemeProblem::missingEquals},
        {"Cell Pointer = Black on \xff", SchemeProblem::notText},
        {"# a comment with a NUL \0 byte"s, SchemeProblem::notText},
    };
    for (const Case& c : cases) {
        // Three lines come first, a comment, a good setting and a blank, so the bad line is the
        // fourth and the count has to include lines that set nothing. The good setting also makes
        // a second "Worksheet Frame" a repeat.
        std::string text = "# scheme\nWorksheet Frame = Black on Cyan\n\n";
        text += c.badLine + "\nHelp Topics = Red on Light Grey\n";
        const SchemeParse parse = parseScheme(text);
        EXPECT_EQ(parse.problem, c.problem) << c.badLine;
        EXPECT_EQ(parse.line, 4) << c.badLine;
        // The lines before and after the bad one are valid, so an empty result shows that a failed
        // parse hands over none of the settings it had already read.
        for (const auto& attribute : parse.attributes) EXPECT_FALSE(attribute.has_value()) << c.badLine;
    }
}

TEST(ColorScheme, TheSpellingsUsersTypeAreRead) {
    // "Bright" and "Light" add 8 to a colour of the lower half, so Bright Blue is 1 + 8 = 9. A
    // colour already in the upper half stays as it is: Bright Yellow is still 14, which on Red
    // gives 0x4E.
    const std::pair<const char*, std::uint8_t> lines[] = {
        {"Cell Pointer = Light Gray on Blue", 0x17},
        {"Cell Pointer = Dark Gray on Light Gray", 0x78},
        {"Cell Pointer = Bright White on Black", 0x0F},
        {"Cell Pointer = Bright Blue on Black", 0x09},
        {"Cell Pointer = Light Red on Black", 0x0C},
        {"Cell Pointer = bright brown on black", 0x0E},
        {"Cell Pointer = Bright Yellow on Red", 0x4E},
        {"Cell Pointer = Bright Dark Grey on Black", 0x08},  // already of the bright half
        {"Cell Pointer = Light Dark Gray on Black", 0x08},
        {"Cell Pointer = Bright Black on Blue", 0x18},
        {"Cell Pointer = Black on Cyan # my pointer", 0x30},
        {"Cell Pointer = Black on Cyan blinking  # \xff\xfe not UTF-8", 0xB0},
        {"Setting Screen Sub-Menus = Black on Cyan", 0x30},
        {"Settings Screen Sub-Menus = Black on Cyan", 0x30},
    };
    for (const auto& [line, byte] : lines) {
        const SchemeParse parse = parseScheme(line);
        ASSERT_EQ(parse.problem, SchemeProblem::none) << line << ": " << parse.word;
        // The table uses just two areas: lines that begin with "Cell" set area 2, and both
        // spellings of the sub-menu name set area 18. A new row for another area needs this choice
        // extended.
        const int area = std::string_view(line).starts_with("Cell") ? 2 : 18;
        EXPECT_EQ(parse.attributes[area], Attribute::fromByte(byte)) << line;
    }
}

TEST(ColorScheme, AByteOrderMarkIsSkippedAtTheStartOfEveryLine) {
    // Two schemes from editors that mark UTF-8, joined with cat.
    const std::string first = "\xEF\xBB\xBF# palettemaster colour scheme\nWorksheet Frame = Black on Cyan\n";
    // The literal is split in two because a hex escape takes in as many hex digits as follow it,
    // and the "C" of "Cell" is one.
    const std::string second = "\xEF\xBB\xBF" "Cell Pointer = Yellow on Blue\n";
    const std::string third = "\xEF\xBB\xBF\n\xEF\xBB\xBF# a comment\n\xEF\xBB\xBFHelp Topics = Red on Black\n";
    // Joined up, the marks stand before a comment, a setting, an empty line, another comment and
    // another setting, so each kind of line is tried with one.
    const SchemeParse parse = parseScheme(first + second + third);
    ASSERT_EQ(parse.problem, SchemeProblem::none) << parse.line << ": " << parse.word;
    EXPECT_EQ(parse.attributes[0], Attribute::fromByte(0x30));
    EXPECT_EQ(parse.attributes[2], Attribute::fromByte(0x1E));
    EXPECT_EQ(parse.attributes[13], Attribute::fromByte(0x04));

    // Anywhere else it is a character of the name, which then names no area.
    const SchemeParse inside = parseScheme("Cell \xEF\xBB\xBFPointer = Black on Cyan\n");
    EXPECT_EQ(inside.problem, SchemeProblem::unknownArea);
    EXPECT_EQ(inside.word, "Cell \xEF\xBB\xBFPointer");
}

TEST(ColorScheme, ADosEndOfFileMarkEndingTheTextIsNoPartOfIt) {
    // A run of 0x1A bytes is dropped only when it reaches the very end of the text. Anything after
    // it, even a single line feed, leaves the byte inside a line, and the parse fails.
    const struct {
        std::string text;
        bool read;
    } cases[] = {
        {"Worksheet Frame = Black on Cyan\r\n\x1a", true},
        {"Worksheet Frame = Black on Cyan\x1a", true},
        {"Worksheet Frame = Black on Cyan\r\n\x1a\x1a\x1a\x1a", true},  // a last block padded with them
        {"Worksheet Frame = Black on Cyan\r\n\x1a" "Cell Pointer = Red on Black\n", false},
        {"Worksheet Frame = Black on Cyan\x1a\n", false},
    };
    for (const auto& row : cases) {
        const SchemeParse parse = parseScheme(row.text);
        EXPECT_EQ(parse.problem == SchemeProblem::none, row.read) << row.text;
        if (row.read) {
            EXPECT_EQ(parse.attributes[0], Attribute::fromByte(0x30)) << row.text;
        }
    }
}

// A suggestion is within a third of the word's letters, or two letters in a
// short word, and is only what would be taken where the word stands: a
// background among the first eight colours, an area no earlier line set.
TEST(ColorScheme, ASuggestionIsNearEnoughAndWouldBeTakenInTheWordsPlace) {
    struct Case {
        const char* line;
        const char* word;
        const char* suggestion;  // empty: none
    };
    // The limit grows with the word: nine characters allow three edits, so "Lite Grey" finds Light
    // Grey, while "Lite Gry" has eight, which allows two, and lies four away. "Light Gren" is one
    // edit from both Light Green and Light Grey, but only the second can be a background.
    const Case cases[] = {
        {"Cell Pointer = Yelo on Blue", "Yelo", "Yellow"},  // two letters off, the most for four
        {"Cell Pointer = Ylo on Blue", "Ylo", ""},          // three off
        {"Cell Pointer = Dak Gry on Blue", "Dak Gry", "Dark Grey"},
        {"Cell Pointer = Ligt Magnta on Blue", "Ligt Magnta", "Light Magenta"},
        {"Cell Pointer = Lihgt Magnta on Blue", "Lihgt Magnta", "Light Magenta"},  // four off of twelve
        {"Cell Pointer = Whit on Black", "Whit", "White"},
        {"Cell Pointer = Black on Whit", "Whit", ""},  // White is no background
        {"Cell Pointer = Black on Yelo", "Yelo", ""},
        {"Cell Pointer = Black on Bleu", "Bleu", "Blue"},
        {"Cell Pointer = Black on Lite Grey", "Lite Grey", "Light Grey"},  // three off of nine
        {"Cell Pointer = Black on Lite Gry", "Lite Gry", ""},
        {"Cell Pointer = Black on Light Gren", "Light Gren", "Light Grey"},  // not Light Green
        {"Cell Pointr = Black on Cyan", "Cell Pointr", "Cell Pointer"},
        {"Worksheet Fram = Black on Cyan", "Worksheet Fram", ""},  // set on the line before
    };
    // This line makes the first area taken, which is why "Worksheet Fram" gets no suggestion
    // although it is one letter short. It also puts each tested line at number 2.
    const std::string before = "Worksheet Frame = Black on Cyan\n";
    for (const Case& c : cases) {
        const SchemeParse parse = parseScheme(before + c.line + "\n");
        ASSERT_NE(parse.problem, SchemeProblem::none) << c.line;
        EXPECT_EQ(parse.line, 2) << c.line;
        EXPECT_EQ(parse.word, c.word) << c.line;
        EXPECT_EQ(parse.suggestion, c.suggestion) << c.line;
        if (parse.suggestion.empty()) continue;
        // What is suggested, put in the word's place, is taken.
        std::string mended = c.line;
        mended.replace(mended.find(c.word), parse.word.size(), parse.suggestion);
        // The earlier line is put in front again, since a suggested area that it had already set
        // would be refused as a repeat.
        const SchemeParse again = parseScheme(before + mended + "\n");
        EXPECT_EQ(again.problem, SchemeProblem::none) << mended << ": " << again.word;
    }
}

TEST(ColorScheme, ANameOfThousandsOfLettersIsRefusedWithNoSuggestion) {
    // A third of 60000 letters would allow 20000 edits, but the distance to a name is at least the
    // difference in length, so no name of ordinary length comes within the limit.
    const std::string name(60000, 'x');
    const SchemeParse area = parseScheme(name + " = Black on Cyan\n");
    EXPECT_EQ(area.problem, SchemeProblem::unknownArea);
    EXPECT_EQ(area.word, name);
    EXPECT_EQ(area.suggestion, "");
    // There is no space before the long run, so "Cyan" and the letters form a single word and the
    // colour is unknown.
    const SchemeParse color = parseScheme("Cell Pointer = Black on Cyan" + name + "\n");
    EXPECT_EQ(color.problem, SchemeProblem::unknownColor);
    EXPECT_EQ(color.suggestion, "");
}

TEST(ColorScheme, AppliedOverColoursItSetsOnlyTheAreasItNames) {
    // The value 0x00 is a real setting, black on black. An area set to it must hold a value, or it
    // would be mistaken for one the scheme does not name and keep its old colour.
    const SchemeParse parse = parseScheme("Cell Pointer = White on Red blinking\nText in Menu Shadows = 0x00\n");
    ASSERT_EQ(parse.problem, SchemeProblem::none);
    AreaColors expected = DefaultScheme.colors;
    expected[2] = Attribute{15, 4, true};
    expected[21] = Attribute{0, 0, false};
    EXPECT_EQ(withScheme(DefaultScheme.colors, parse.attributes), expected);
}
