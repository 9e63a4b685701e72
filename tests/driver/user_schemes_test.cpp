// The user's own schemes: where their folder is, which of its files are
// schemes and in what order, what each one's trouble is, and how a name
// finds a scheme among the built-in ones and the user's.

#include "driver/user_schemes.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "driver/messages.h"
#include "driver/scheme_catalog.h"
#include "support/temp_dir.h"

namespace {

// The name is relative, so a TempDir must already be alive in the test: the files written here are
// the ones found under folder.path().
void putText(const std::string& name, const std::string& text) { writeFile(name, Bytes(text.begin(), text.end())); }

// Keeps the order of the schemes, so comparing the result checks the sorting as well as which
// files were taken.
std::vector<std::string> namesOf(const std::vector<UserScheme>& schemes) {
    std::vector<std::string> names;
    for (const UserScheme& scheme : schemes) names.push_back(scheme.name);
    return names;
}

}  // namespace

TEST(UserSchemesTest, TheFolderIsUnderAnAbsoluteDataHomeElseUnderAnAbsoluteHome) {
    // An unset variable (nullptr), an empty one and a relative one all fall through to the next
    // choice; when neither gives an absolute folder the result is empty. A result that is not
    // empty ends in one slash, whether or not the variable did.
    const struct {
        const char* dataHome;
        const char* home;
        std::string folder;
    } cases[] = {
        {"/data", "/home/u", "/data/palettemaster/schemes/"},
        {"/data/", "/home/u", "/data/palettemaster/schemes/"},
        {nullptr, "/home/u", "/home/u/.local/share/palettemaster/schemes/"},
        {"", "/home/u/", "/home/u/.local/share/palettemaster/schemes/"},
        {"data", "/home/u", "/home/u/.local/share/palettemaster/schemes/"},  // relative: ignored
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"data", "home", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(userSchemesFolder(row.dataHome, row.home), row.folder)
            << (row.dataHome ? row.dataHome : "(unset)") << " / " << (row.home ? row.home : "(unset)");
}

TEST(UserSchemesTest, EachRegularFileIsASchemeInNameOrderWhateverTheLetterCase) {
    TempDir folder;
    // Every file written here holds the same valid line, so only its name or its kind can decide
    // whether it is listed.
    putText("beta", "Cell Pointer = 15 on 4\n");
    putText("Alpha", "Cell Pointer = 15 on 4\n");
    putText("alpha", "Cell Pointer = 15 on 4\n");
    putText("Gamma", "Cell Pointer = 15 on 4\n");
    putText(".hidden", "Cell Pointer = 15 on 4\n");
    putText("beta~", "Cell Pointer = 15 on 4\n");
    std::filesystem::create_directory("a folder");
    ASSERT_EQ(::mkfifo("a fifo", 0600), 0);  // read, it would wait for a writer for ever
    // A link to a regular file counts as a scheme of its own, under the link's name and not its
    // target's.
    std::filesystem::create_symlink("beta", "linked");
    // Letter case is ignored first, which puts beta before Gamma although 'G' is the smaller byte.
    // Names that differ only in case still need a fixed order: Alpha comes before alpha.
    EXPECT_EQ(namesOf(readUserSchemes(systemFileSystem(), folder.path())),
              (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma", "linked"}));
    // The folder is given with its slash here and without it above; both are accepted, and the
    // path of the file does not get a second slash.
    EXPECT_EQ(readUserSchemes(systemFileSystem(), folder.path() + "/")[0].file, folder.path() + "/Alpha");

    EXPECT_TRUE(readUserSchemes(systemFileSystem(), folder.path() + "/not there").empty());
    EXPECT_TRUE(readUserSchemes(systemFileSystem(), "").empty()) << "no folder at all";
}

TEST(UserSchemesTest, ASchemeThatCannotBeUsedSaysWhyAndSetsNothing) {
    TempDir folder;
    putText("good", "# evening\nWorksheet Frame = Yellow on Blue\n");
    // The first line is valid on its own, so this file shows that one bad line keeps the good ones
    // from being set too.
    putText("bad", "Worksheet Frame = Yellow on Blue\nCell Pointr = White on Red\n");
    putText("comments", "# nothing but this\n\n");
    putText("BLUE", "Worksheet Frame = Yellow on Blue\n");
    // One byte over the limit, and a single long comment otherwise, so the size is what must be
    // reported rather than a scheme without areas.
    putText("huge", std::string(LargestScheme + 1, '#'));
    // The length is given because a string built from the literal alone would end at the NUL and
    // leave the file empty.
    putText("binary", std::string("\x00\x01", 2));
    const std::vector<UserScheme> schemes = readUserSchemes(systemFileSystem(), folder.path() + "/");
    // In the order the folder is read, letter case ignored: binary, then BLUE, then comments.
    const struct {
        std::string name;
        UserSchemeProblem problem;
        std::string text;
    } expected[] = {
        {"bad", UserSchemeProblem::badLine, "line 2: there is no area \"Cell Pointr\"; did you mean \"Cell Pointer\"?"},
        {"binary", UserSchemeProblem::badLine,
         "line 1: not text (a NUL byte, or bytes that are not UTF-8 outside a comment)"},
        {"BLUE", UserSchemeProblem::builtinName, "a built-in scheme has this name; give the file another one"},
        {"comments", UserSchemeProblem::namesNoArea, "names no area"},
        {"good", UserSchemeProblem::none, ""},
        {"huge", UserSchemeProblem::tooLarge, "larger than 64 KiB, too large to be a colour scheme"},
    };
    // Stops the test on a different count, since the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(schemes.size(), std::size(expected));
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        EXPECT_EQ(schemes[i].name, expected[i].name);
        EXPECT_EQ(schemes[i].problem, expected[i].problem) << expected[i].name;
        EXPECT_EQ(userSchemeProblemText(schemes[i]), expected[i].text);
        // True if even one area is set; a scheme with a problem must leave them all unset.
        const bool setsSome = std::any_of(schemes[i].attributes.begin(), schemes[i].attributes.end(),
                                          [](const std::optional<Attribute>& set) { return set.has_value(); });
        EXPECT_EQ(setsSome, expected[i].problem == UserSchemeProblem::none) << expected[i].name;
    }
    EXPECT_EQ(schemes[4].description, "evening");
    // Yellow is 14 and Blue is 1, with the background in the high four bits: 1 * 16 + 14 = 0x1E.
    EXPECT_EQ(schemes[4].attributes[0], Attribute::fromByte(0x1E));
}

TEST(UserSchemesTest, TheDescriptionIsTheFirstCommentThatSaysSomethingBeforeAnySetting) {
    const struct {
        std::string text;
        std::string description;
    } cases[] = {
        {"# palettemaster colour scheme\nWorksheet Frame = 0 on 3\n", "palettemaster colour scheme"},
        {"\n  \t# \t dark, for the evening \r\n# second\n", "dark, for the evening"},
        {"#\n#   \n# third line\n", "third line"},
        {"\xEF\xBB\xBF# with a byte order mark\n", "with a byte order mark"},
        {"Worksheet Frame = 0 on 3  # a comment after a setting\n# later\n", ""},
        {"", ""},
        {"# no line end", "no line end"},
    };
    // Blanks around the comment and a carriage return are trimmed, and comments with no text are
    // passed over. A setting ends the search, even for a comment on its own line.
    for (const auto& row : cases) EXPECT_EQ(schemeDescription(row.text), row.description) << row.text;
}

TEST(SchemeCatalogTest, ANameFindsABuiltInFirstThenTheUsersExactSpellingFirstElseOffersTheNearest) {
    // Two names differ only in case: each exact spelling must find its own entry, while NIGHT,
    // matching neither exactly, takes the earlier one.
    std::vector<UserScheme> user(3);
    user[0].name = "Night";
    user[1].name = "night";
    user[2].name = "sunset";
    const struct {
        std::string name;
        std::string_view builtin;  // its name; empty for none
        const UserScheme* user;
        std::string suggestion;
    } cases[] = {
        {"amber", "amber", nullptr, ""},
        {"AMBER", "amber", nullptr, ""},
        {"High-Contrast", "high-contrast", nullptr, ""},
        {"night", "", &user[1], ""},
        {"Night", "", &user[0], ""},
        {"NIGHT", "", &user[0], ""},
        {"SunSet", "", &user[2], ""},
        {"ambr", "", nullptr, "amber"},
        {"monochrom", "", nullptr, "monochrome"},
        {"sunsett", "", nullptr, "sunset"},
        {"teal", "", nullptr, ""},
        {"", "", nullptr, ""},
    };
    for (const auto& row : cases) {
        const SchemeLookup lookup = findScheme(row.name, user);
        EXPECT_EQ(lookup.builtin ? lookup.builtin->name : "", row.builtin) << row.name;
        // Compares addresses, not names: the lookup points into the vector passed in, so that
        // vector must outlive it unchanged.
        EXPECT_EQ(lookup.user, row.user) << row.name;
        EXPECT_EQ(lookup.suggestion, row.suggestion) << row.name;
    }
}

TEST(SchemeCatalogTest, AllSchemesAreTheBuiltInOnesThenTheUsersThatCanBeUsed) {
    std::vector<UserScheme> user(3);
    user[0].name = "broken";
    // Only this entry has a problem, so it alone must be missing from the catalogue.
    user[0].problem = UserSchemeProblem::badLine;
    user[1].name = "mine";
    user[1].attributes[2] = Attribute::fromByte(0x4F);
    user[2].name = "zed";
    user[2].attributes[0] = Attribute::fromByte(0x1E);
    const std::vector<CatalogScheme> schemes = allSchemes(user);
    ASSERT_EQ(schemes.size(), BuiltinSchemes.size() + 2);
    for (std::size_t i = 0; i < BuiltinSchemes.size(); ++i) {
        EXPECT_EQ(schemes[i].name, BuiltinSchemes[i].name);
        // An unset area would not equal a colour, so this also shows that a built-in scheme sets
        // every area.
        for (int area = 0; area < AreaCount; ++area)
            EXPECT_EQ(schemes[i].attributes[area], BuiltinSchemes[i].colors[area]);
    }
    EXPECT_EQ(schemes[BuiltinSchemes.size()].name, "mine");
    // Compares the unset areas too: a scheme of the user's that sets one area must not have the
    // others filled in.
    EXPECT_EQ(schemes[BuiltinSchemes.size()].attributes, user[1].attributes);
    EXPECT_EQ(schemes[BuiltinSchemes.size() + 1].name, "zed");
}
