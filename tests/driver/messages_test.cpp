// The texts that name files: the files actually used, in the letter case
// found and with the folder as given, and today's texts for the usual names.

#include "config/folder_store.h"
#include "driver/messages.h"

#include <gtest/gtest.h>

#include "config/area_table.h"
#include "driver/editor.h"
#include "screen/frame_layout.h"
#include "support/editor_run.h"
#include "support/faulty_file_system.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

// Runs a whole editor session inside the constructor, so a finished object is a record of it: the
// screens the device was shown and the text sent to each of the two output callbacks. The store
// and the editor are locals and end with the constructor; what they left behind stays in the
// members. The callbacks capture this and append to the strings, which are initialised before the
// constructor body runs.
struct NamedRun {
    NamedRun(const Keys& script, const ConfigTarget& target, FileSystem& files)
        : device(script, true), screen(device) {
        FolderStore store(files);
        Editor editor(screen, store, [this](std::string_view text) { printed += text; },
                      [this](std::string_view text) { printedError += text; }, target);
        editor.run();
    }
    // Reads the status from the first screen shown, where the backup message stands, so later
    // screens don't matter. A run that ends with an error before showing a screen gives "", and
    // the check for empty keeps front() from being called on nothing.
    std::string statusLine() const { return device.shown.empty() ? std::string() : statusShown(device.shown.front()); }
    // Declared before screen, which is constructed from it; members are initialised in the order
    // of declaration, so swapping the two would hand TextScreen a device not yet constructed.
    ScriptedDevice device;
    TextScreen screen;
    std::string printed, printedError;
};

// 500 bytes, above the 429 that the error texts name as the least length, so a run on it gets past
// the length check.
Bytes sampleConfig() {
    return withDefaultColors(arbitraryBytes(500, 3));
}

}  // namespace

// Word for word, as scripts and habits may rely on them; with the usual
// names each exit text fits in 64 columns and each status in the row.
TEST(Messages, TheTextsForTheUsualNamesReadAsBefore) {
    // Each pair is the text as built, then the text expected. Constants stand among the functions
    // so that both kinds go through the same two checks below.
    const std::pair<std::string, std::string> exitTexts[] = {
        {startOpenError("123.CNF"), "ERROR - can't open file 123.CNF\n"},
        {backupError("123_CNF.BK1"), "ERROR creating backup file 123_CNF.BK1\n"},
        {saveOpenError("123.CNF"), "ERROR - can't open file 123.CNF\n"},
        {tooShortError("123.CNF"), "ERROR - file 123.CNF is shorter than 429 bytes\n"},
        {readError("123.CNF"), "ERROR - can't read file 123.CNF\n"},
        {writeError("123.CNF", "123_CNF.BK1"), "ERROR writing file 123.CNF - its backup is 123_CNF.BK1\n"},
        {replacedError("123.CNF"), "ERROR - 123.CNF was replaced while editing; nothing saved\n"},
        {changedDuringSaveError("123.CNF", "123_CNF.BK1"), "ERROR - 123.CNF changed while saving; its backup is 123_CNF.BK1\n"},
        {backupNameTakenError("123_CNF.BK1", NameHolder::fifo), "ERROR creating backup file 123_CNF.BK1: it is a FIFO\n"},
        {backupNameTakenError("123_CNF.BK1", NameHolder::device), "ERROR creating backup file 123_CNF.BK1: it is a device\n"},
        {backupNameTakenError("123_CNF.BK1", NameHolder::danglingLink),
         "ERROR creating backup file 123_CNF.BK1: it is a dangling link\n"},
        {backupNameTakenError("123_CNF.BK1", NameHolder::folder), "ERROR creating backup file 123_CNF.BK1: it is a folder\n"},
        // What the editor's tests expect of a run on ./123.CNF.
        {TooShortError, "ERROR - file 123.CNF is shorter than 429 bytes\n"},
        {std::string(SignOffLine), "Palettemaster for 123 v " PALETTEMASTER_VERSION " finished\n"},
    };
    for (const auto& [text, expected] : exitTexts) {
        EXPECT_EQ(text, expected);
        // The size includes the closing newline. The longest here, for a file changed while
        // saving, comes to 63 characters plus the newline, exactly 64, so one more character in
        // that wording fails.
        EXPECT_LE(text.size(), 64u) << text;
    }
    // Ties the constant to the function's result, whose wording the table above fixes, so the two
    // can't drift apart.
    EXPECT_EQ(std::string(ReplacedError), replacedError("123.CNF"));
    EXPECT_EQ(backupExistsStatus("123_CNF.BK1"), "Backup file 123_CNF.BK1 exists");
    EXPECT_EQ(backupCreatedStatus("123_CNF.BK1"), "Backup file 123_CNF.BK1 created");
    // "created" is one letter longer than "exists", so checking this status covers the other too.
    // The cast keeps the comparison between unsigned values.
    EXPECT_LE(backupCreatedStatus("123_CNF.BK1").size(), static_cast<std::size_t>(StatusRegion.width));
}

TEST(Messages, EachRunNamesTheFilesItUsedAsFoundOrGiven) {
    // Nothing changed: Esc quits at once.
    const Keys quit = keys::esc;
    // 41 characters with the slash. With it the status would take 12 + 41 + 11 + 8 = 72
    // characters, more than the row's 56, and the case that uses it expects the status without the
    // folder.
    const std::string longFolder = std::string(40, 'd') + "/";
    struct Case {
        const char* config;  // "" for none
        Bytes contents;
        const char* backup;  // there before the run, or ""
        // The file name, left empty for the usual one in whatever letter case it is found, and the
        // folder to put before names in texts. The files are written below by their bare names, so
        // a folder such as "dos/" matters just to the wording.
        ConfigTarget target;
        Keys script;
        Fault fault;
        // Empty where the run stops before it shows a screen.
        std::string status;
        // The whole output, expected on the error callback if it starts with "ERROR" and on the
        // other one if not.
        std::string printed;
    };
    const Bytes good = sampleConfig();
    // What a session that ends without saving prints: the sign-off, then the line saying nothing
    // changed.
    const std::string quitLines = std::string(SignOffLine) + std::string(NoChangeLine);
    // A new backup's name follows the file's: the dot becomes "_", and the ending is ".bk1" if the
    // name has no capital, else ".BK1", so 123.cnf gives 123_cnf.bk1 but 123.Cnf gives
    // 123_Cnf.BK1. A backup already there keeps its own spelling, as 123_cnf.Bk1 does. In the
    // write error case, Up makes a change for F4 to save, so that the write is reached. The two
    // UTF-8 bytes of the accented letter appear as the one byte \x82 in the status.
    const Case cases[] = {
        {"123.cnf", good, "", {}, quit, Fault::none, "Backup file 123_cnf.bk1 created", quitLines},
        {"123.Cnf", good, "", {}, quit, Fault::none, "Backup file 123_Cnf.BK1 created", quitLines},
        {"123.CNF", good, "123_cnf.Bk1", {}, quit, Fault::none, "Backup file 123_cnf.Bk1 exists",
         quitLines},
        {"123.Cnf", good, "", {{}, "dos/"}, quit, Fault::none, "Backup file dos/123_Cnf.BK1 created",
         quitLines},
        {"Colours.cfg", good, "Colours_cfg.BK1", {"Colours.cfg", "../a/"}, keys::up + keys::f4, Fault::writeError,
         "Backup file ../a/Colours_cfg.BK1 exists",
         "ERROR writing file ../a/Colours.cfg: Input/output error - its backup is ../a/Colours_cfg.BK1\n"},
        {"colours", arbitraryBytes(100), "", {"colours", "a/"}, {}, Fault::none, "",
         "ERROR - file a/colours is shorter than 429 bytes\n"},
        {"123.CNF", arbitraryBytes(428), "", {}, {}, Fault::none, "", "ERROR - file 123.CNF is shorter than 429 bytes\n"},
        {"", {}, "", {{}, "dos/"}, {}, Fault::none, "", startOpenError("dos/123.CNF", ENOENT)},
        {"123.cnf", good, "", {{}, longFolder}, quit, Fault::none, "Backup file 123_cnf.bk1 created",
         quitLines},
        {"caf\xc3\xa9.cnf", good, "", {"caf\xc3\xa9.cnf", "n/"}, quit, Fault::none,
         "Backup file n/caf\x82_cnf.bk1 created", quitLines},
        // A control character in a name: "?" on the screen, a visible escape in a message.
        {"e\x1b[2J.cnf", good, "", {"e\x1b[2J.cnf", "n/"}, quit, Fault::none, "Backup file n/e?[2J_cnf.BK1 created",
         quitLines},
        {"e\x1b[2J.cnf", arbitraryBytes(100), "", {"e\x1b[2J.cnf", "n/"}, {}, Fault::none, "",
         "ERROR - file n/e\\033[2J.cnf is shorter than 429 bytes\n"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, since names are matched in any letter case: a 123.cnf left
        // by one case could be found by the next. Declared first, it also outlasts the run.
        TempDir folder;
        // An empty string's first character is its NUL, which is false, so no file is written for
        // it.
        if (*c.config) writeFile(c.config, c.contents);
        if (*c.backup) writeFile(c.backup, c.contents);
        FaultyFileSystem files(c.fault);
        const NamedRun run(c.script, c.target, files);
        EXPECT_EQ(run.statusLine(), c.status) << c.config << " in " << c.target.shownFolder;
        // The text itself tells which callback must have received it; the other one must have
        // received nothing, so an error sent to both would fail too.
        const bool error = c.printed.starts_with("ERROR");
        EXPECT_EQ(error ? run.printedError : run.printed, c.printed) << c.config << " in " << c.target.shownFolder;
        EXPECT_EQ(error ? run.printed : run.printedError, "") << c.config << " in " << c.target.shownFolder;
    }
}

TEST(Messages, TheSchemeAndImportTextsWordForWord) {
    // Each bad line as the fourth of a scheme, and its message word for word.
    const std::pair<const char*, const char*> lines[] = {
        {"Cell Pointer = Black on Teal", "there is no colour \"Teal\""},
        {"Cell Pointer = Yelow on Blue", "there is no colour \"Yelow\"; did you mean \"Yellow\"?"},
        {"Cell Pointer = Light Grean on Blue", "there is no colour \"Light Grean\"; did you mean \"Light Green\"?"},
        {"Cell Pointr = Black on Cyan", "there is no area \"Cell Pointr\"; did you mean \"Cell Pointer\"?"},
        {"Cell\xEF\xBB\xBF Pointer = Black on Cyan",
         "there is no area \"Cell\\357\\273\\277 Pointer\"; did you mean \"Cell Pointer\"?"},
        {"Spreadsheet = Black on Cyan", "there is no area \"Spreadsheet\""},
        {"Cell Pointer = Black", "expected \"TEXT on BACKGROUND\" after \"=\", as in \"Black on Cyan\""},
        {"Cell Pointer = Black Cyan", "expected \"TEXT on BACKGROUND\" after \"=\", as in \"Black on Cyan\""},
        {"Cell Pointer Black on Cyan",
         "expected \"AREA = TEXT on BACKGROUND\", as in \"Worksheet Frame = Black on Cyan\""},
        {"Cell Pointer = Black on Yellow",
         "the background \"Yellow\" is not one of the first eight colours, Black to Light Grey"},
        {"Worksheet Frame = Blue on Black", "a second line for \"Worksheet Frame\""},
        {"Cell Pointer = Black on \xff", "not text (a NUL byte, or bytes that are not UTF-8 outside a comment)"},
        {"Cell Pointer = Black on Te\x1b[2Jal", "there is no colour \"Te\\033[2Jal\""},
    };
    for (const auto& [line, words] : lines) {
        // A comment, a good line and a blank line come first, which makes the tested line number
        // 4. The good line also sets Worksheet Frame, and that is what turns "Worksheet Frame =
        // Blue on Black" into a second line for it.
        const SchemeParse parse =
            parseScheme(std::string("# scheme\nWorksheet Frame = Black on Cyan\n\n") + line + "\nHelp Topics = Red on Light Grey\n");
        EXPECT_EQ(schemeLineError("colours.txt", parse), "colours.txt:4: " + std::string(words) + "\n") << line;
        // Here the line is parsed by itself, where a second Worksheet Frame line repeats nothing,
        // so just the opening shared by all of them is compared.
        EXPECT_EQ(setLineError(line, parseScheme(line)).find("palettemaster: --set '"), 0u) << line;
    }
    EXPECT_EQ(schemeReadError("s.txt", EACCES), "palettemaster: s.txt: can't read the scheme: Permission denied\n");
    EXPECT_EQ(schemeFolderError("s"), "palettemaster: s: a folder, not a scheme file\n");
    EXPECT_EQ(schemeTooLargeError("/dev/zero"),
              "palettemaster: /dev/zero: larger than 64 KiB, too large to be a colour scheme\n");
    // Each escaped byte becomes a backslash and three octal digits: tab is 9, so \011, and 0x9b is
    // 2*64 + 3*8 + 3, so \233. The last two bytes form a valid accented letter and pass unchanged.
    EXPECT_EQ(visibleName("a\tb\x7f\xc2\x9b\xff\xc3\xa9"), "a\\011b\\177\\302\\233\\377\xc3\xa9")
        << "controls, C1 controls and broken bytes escaped; other characters kept";
    // The literal is split before "b" because b is a hex digit: in one piece, \xAE and the letter
    // would be read as a single, longer escape.
    EXPECT_EQ(visibleName("a\xE2\x80\xAE" "b\xE2\x80\x8B.cnf\xEF\xBB\xBF"), "a\\342\\200\\256b\\342\\200\\213.cnf\\357\\273\\277")
        << "a direction mark, a zero-width space and a byte order mark escaped";
    // The count picks the wording: none says nothing was written, 1 takes the singular, 22 the
    // plural.
    EXPECT_EQ(importChangedText("s.txt", 0, "a/123.CNF"), "s.txt: no areas changed in a/123.CNF; nothing written\n");
    EXPECT_EQ(importChangedText("--set", 1, "a/123.CNF"), "--set: 1 area changed in a/123.CNF\n");
    EXPECT_EQ(importChangedText(appliedName(builtinSchemeName("amber"), true), 22, "a/123.CNF"),
              "amber (built in) and --set: 22 areas changed in a/123.CNF\n");
    EXPECT_EQ(dryRunCountText("-", 1, "123.CNF"), "-: 1 area would change in 123.CNF; nothing written\n");
    EXPECT_EQ(dryRunChangeLine("Worksheet Frame", "Black on Cyan", "Yellow on Blue"),
              "Worksheet Frame: Black on Cyan -> Yellow on Blue\n");
    EXPECT_EQ(tooShortError("a/123.CNF"), "ERROR - file a/123.CNF is shorter than 429 bytes\n");
}

// Words and --set lines are quoted up to 64 characters, cut between
// characters with an ellipsis in place of the rest.
TEST(Messages, AQuotedWordOrLineLongerThanAnyRealOneIsCutWithAnEllipsis) {
    const std::string accented = "\xC3\xA9";  // two bytes, one character
    std::string accents64;
    // 128 bytes but 64 characters, so it shows whether the limit counts characters.
    for (int i = 0; i < 64; ++i) accents64 += accented;
    struct Case {
        std::string word;
        std::string quoted;
    };
    // An escape counts as the one character it stands for: after 63 letters, the control character
    // is the 64th and is written out in full as \033 before the cut. A broken byte counts as one
    // character as well, so \xff is kept and \xfe falls away.
    const Case cases[] = {
        {std::string(64, 'x'), std::string(64, 'x')},
        {std::string(65, 'x'), std::string(64, 'x') + "..."},
        {std::string(60000, 'x'), std::string(64, 'x') + "..."},
        {accents64, accents64},
        {accents64 + accented, accents64 + "..."},
        {std::string(63, 'x') + "\x1b[2J", std::string(63, 'x') + "\\033..."},
        {std::string(63, 'x') + "\xff\xfe", std::string(63, 'x') + "\\377..."},
    };
    // Prints the length on failure, as the word itself may have 60000 characters.
    for (const Case& c : cases) EXPECT_EQ(quotedText(c.word), c.quoted) << c.word.size();
    const std::string longName(60000, 'x');
    EXPECT_EQ(schemeLineError("s", parseScheme(longName + " = Black on Cyan")),
              "s:1: there is no area \"" + std::string(64, 'x') + "...\"\n");
    // Everything after "on " is taken as the background's name, so the quoted colour is "Cyan "
    // and 59 of the x's, 64 characters, while the line is cut at its own 64th character.
    const std::string longLine = "Cell Pointer = Black on Cyan " + std::string(60000, 'x');
    EXPECT_EQ(setLineError(longLine, parseScheme(longLine)),
              "palettemaster: --set '" + longLine.substr(0, 64) + "...': there is no colour \"Cyan " +
                  std::string(59, 'x') + "...\"\n");
}

TEST(Messages, AStatusLineTooLongForItsRowIsCutThereAndChangesNothingElse) {
    TempDir folder;
    const std::string longName = std::string(70, 'n') + ".cnf";
    // Both files hold the same bytes, so the two first screens can differ in nothing but the
    // status.
    writeFile("123.cnf", sampleConfig());
    writeFile(longName, sampleConfig());
    const Keys quit = keys::esc + keys::typed("y");
    const NamedRun usual(quit, {}, systemFileSystem());
    const NamedRun cut(quit, {longName, ""}, systemFileSystem());
    // Fatal checks, because front() below must not be called on an empty list.
    ASSERT_FALSE(usual.device.shown.empty());
    ASSERT_FALSE(cut.device.shown.empty());
    // The full text has 12 + 70 + 8 + 8 = 98 characters; the row keeps the first 56, which end
    // inside the run of n's.
    EXPECT_EQ(cut.statusLine(), ("Backup file " + std::string(70, 'n') + "_cnf.bk1 created").substr(0, 56));
    // Rows and columns count from 1. In row 3 the comparison stops at column 24, as the 56
    // characters after it belong to the status, which differs on purpose. An overlong text that
    // ran on into another cell would show up here.
    for (int row = 1; row <= ScreenRows; ++row)
        for (int column = 1; column <= (row == 3 ? 24 : ScreenColumns); ++column)
            EXPECT_EQ(cut.device.shown.front().at(row, column), usual.device.shown.front().at(row, column))
                << row << ", " << column;
}
