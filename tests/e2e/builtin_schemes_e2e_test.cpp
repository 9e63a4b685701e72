// The built-in schemes through the real program: listed, imported by name
// or from a pipe with single lines after them, tried in a dry run, shown
// without a terminal exactly as the editor shows them, and stepped through
// with F2 in the editor.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "config/builtin_schemes.h"
#include "config/config_image.h"
#include "config/folder_store.h"
#include "driver/messages.h"
#include "driver/scheme_catalog.h"
#include "driver/scheme_commands.h"
#include "e2e/tmux_session.h"
#include "e2e/vision_match.h"
#include "screen/cp437.h"
#include "screen/screen_layout.h"
#include "system/utf8.h"
#include "screen/color_vision.h"
#include "screen/terminal/color_map.h"
#include "support/temp_dir.h"

namespace {

struct Ran {
    int status = -1;
    std::string out;  // standard output and error together
};

// Runs a shell command line in the current folder, no terminal anywhere.
Ran runShell(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {};
    Ran ran;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) ran.out.append(chunk, got);
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

const std::string Program = shellQuote(PALETTEMASTER_BINARY);

std::map<std::string, Bytes> allFiles() {
    std::map<std::string, Bytes> files;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

Bytes withScheme(Bytes file, const AreaColors& colors) {
    placeColors(file, colors);
    return file;
}

const AreaColors& builtin(std::string_view name) { return findBuiltinScheme(name)->colors; }

class BuiltinSchemesE2eTest : public ::testing::Test {
protected:
    TempDir folder;
    // 123's defaults, every other byte arbitrary.
    const Bytes config = withDefaultColors(arbitraryBytes(600, 16));
};

}  // namespace

TEST_F(BuiltinSchemesE2eTest, ListGivesEachBuiltInSchemeOnALineOfItsOwn) {
    const Ran listed = runShell(Program + " --list </dev/null");
    EXPECT_EQ(listed.status, 0);
    std::string expected;
    for (const BuiltinScheme& scheme : BuiltinSchemes)
        expected += std::string(scheme.name) + std::string(15 - scheme.name.size(), ' ') +
                    std::string(scheme.description) + "\n";
    EXPECT_EQ(listed.out, expected);
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\n')), "123            123's own default colours");
    EXPECT_TRUE(allFiles().empty()) << "--list needs no configuration";
}

TEST_F(BuiltinSchemesE2eTest, ImportByNameChangesOnlyTheColourBytesAfterTheBackup) {
    // Five areas already as amber has them: 17 change.
    Bytes start = config;
    for (const int area : {3, 4, 5, 6, 8}) start[AreaTable[area].attributeOffset] = builtin("amber")[area].byte();
    writeFile("123.CNF", start);
    const Ran imported = runShell(Program + " --import amber </dev/null");
    EXPECT_EQ(imported.status, 0) << imported.out;
    EXPECT_EQ(imported.out, "Backup file 123_CNF.BK1 created\namber (built in): 17 areas changed in 123.CNF\n");
    EXPECT_EQ(allFiles(), (std::map<std::string, Bytes>{{"123.CNF", withScheme(start, builtin("amber"))},
                                                        {"123_CNF.BK1", start}}));

    // A file of that name is the scheme; neither a file nor a scheme's
    // name is an error that offers the name likely meant.
    const Ran missing = runShell(Program + " --import ambr </dev/null");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "palettemaster: ambr: no such file or scheme; did you mean \"amber\"?\n");
    EXPECT_EQ(runShell(Program + " --import teal </dev/null").out,
              "palettemaster: teal: no such file or scheme; 'palettemaster --list' names the schemes\n");
    const std::string mine = "Worksheet Frame = White on Blue\n";
    writeFile("blue", Bytes(mine.begin(), mine.end()));
    EXPECT_EQ(runShell(Program + " --import blue </dev/null").out, "blue: 1 area changed in 123.CNF\n");
    std::filesystem::create_directory("paper");  // a folder is no scheme file
    EXPECT_EQ(runShell(Program + " --import paper </dev/null").out, "paper (built in): 22 areas changed in 123.CNF\n");
    // A scheme's name in any letter case.
    EXPECT_EQ(runShell(Program + " --import High-Contrast </dev/null").out,
              "high-contrast (built in): 20 areas changed in 123.CNF\n");
}

TEST_F(BuiltinSchemesE2eTest, ASchemeFromAPipeAndSetLinesAfterItApplyInThatOrder) {
    writeFile("123.CNF", config);
    const Ran applied = runShell("printf 'Cell Pointer = White on Red\\nHelp Topics = 14 on 1\\n' | " + Program +
                                 " --import - --set 'worksheet frame = yellow on blue' --set 'Cell Pointer=0x1F'");
    EXPECT_EQ(applied.status, 0) << applied.out;
    EXPECT_EQ(applied.out, "Backup file 123_CNF.BK1 created\nstandard input and --set: 3 areas changed in 123.CNF\n");
    Bytes expected = config;
    expected[AreaTable[0].attributeOffset] = 0x1E;
    expected[AreaTable[2].attributeOffset] = 0x1F;  // the last word on the pointer
    expected[AreaTable[13].attributeOffset] = 0x1E;
    EXPECT_EQ(readFile("123.CNF"), expected);
    EXPECT_EQ(readFile("123_CNF.BK1"), config);

    // One bad line refuses all of it.
    const Ran refused = runShell(Program + " --set 'Cell Pointer = Red' --set 'Worksheet Frame = 1 on 2' </dev/null");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out,
              "palettemaster: --set 'Cell Pointer = Red': expected \"TEXT on BACKGROUND\" after \"=\", as in "
              "\"Black on Cyan\"\n");
    EXPECT_EQ(readFile("123.CNF"), expected);
}

TEST_F(BuiltinSchemesE2eTest, ADryRunListsTheChangesAndTouchesNothing) {
    writeFile("123.CNF", config, 0444);
    const Ran tried = runShell(Program + " --dry-run --import paper --set 'Text in Menu Shadows = Dark Grey on Black' "
                                         "</dev/null");
    EXPECT_EQ(tried.status, 0) << tried.out;
    // Against 123's defaults, worked out by hand from paper's bytes.
    EXPECT_EQ(tried.out,
              "Frame Col/Row Indicators: Light Grey on Blue -> Blue on Light Grey\n"
              "Cell Pointer: Black on Cyan -> White on Blue\n"
              "Protected Neg Values: Red on Light Grey -> Blue on Light Grey\n"
              "Cell Pointer Un-Expand: Black on Light Grey -> White on Blue\n"
              "Error Message Box Border: Light Grey on Red -> White on Red\n"
              "Help Box Border & Highlight: Light Grey on Blue -> Black on Cyan\n"
              "Help Topics: Red on Light Grey -> Blue on Light Grey\n"
              "Settings Screen Main: Black on Cyan -> Black on Light Grey\n"
              "Settings Screen Highlight: Light Grey on Blue -> Black on Cyan\n"
              "Settings Screen Key Letters: Yellow on Cyan -> Blue on Light Grey\n"
              "Set Screen Key Letter Hilite: Yellow on Blue -> Blue on Cyan\n"
              "Set Scr Sub-Menu Key Letters: Yellow on Light Grey -> Blue on Light Grey\n"
              "Settings Screens Title Line: Light Grey on Black -> White on Blue\n"
              "paper (built in) and --set: 13 areas would change in 123.CNF; nothing written\n");
    EXPECT_EQ(allFiles(), (std::map<std::string, Bytes>{{"123.CNF", config}})) << "no backup either";
}

TEST_F(BuiltinSchemesE2eTest, ShowPrintsTheEditorsFirstScreenInTheSchemeWithoutATerminal) {
    writeFile("123.CNF", withScheme(config, builtin("green-screen")));
    // Into a file, with nothing to read on standard input; then the file
    // shown on a terminal one row taller, for the line after the picture.
    std::map<std::string, Bytes> files = allFiles();
    const Ran shown = runShell("TERM=xterm-256color " + Program + " --show green-screen </dev/null >picture.ans");
    ASSERT_EQ(shown.status, 0) << shown.out;
    files["picture.ans"] = readFile("picture.ans");
    EXPECT_EQ(allFiles(), files) << "nothing but the picture written";
    TmuxSession cat(folder.path(), "cat picture.ans", 80, 26);
    ASSERT_TRUE(cat.waitForText("<<rc=0>>"));
    const CapturedScreen pictured = cat.capture();

    // The editor's first screen once the mark on the first area has gone.
    const auto drawn = [&pictured](const CapturedScreen& screen) {
        return screen.text(24).find("Black on Green") != std::string::npos &&
               screen.text(25).find(":1") != std::string::npos &&
               screen.at(5, 1).background == pictured.at(5, 1).background;
    };
    TmuxSession editor(folder.path(), "TERM=xterm-256color " + Program);
    ASSERT_TRUE(editor.waitFor(drawn)) << editor.capture().text(24);
    const CapturedScreen edited = editor.capture();
    for (int row = 1; row <= 25; ++row) {
        if (row == 3) continue;  // the status line: the backup, or the scheme
        for (int column = 1; column <= 80; ++column) {
            const CapturedCell& a = edited.at(row, column);
            const CapturedCell& b = pictured.at(row, column);
            if (a.erased || b.erased) {  // a blank whose colours tmux does not report
                EXPECT_TRUE(a.glyph == " " && b.glyph == " ") << "row " << row << " column " << column;
                continue;
            }
            if (a.glyph == " " && b.glyph == " ") {  // a blank's text colour does not show
                EXPECT_EQ(a.background, b.background) << "row " << row << " column " << column;
                continue;
            }
            EXPECT_TRUE(a.glyph == b.glyph && a.foreground == b.foreground && a.background == b.background &&
                        a.bold == b.bold && a.blink == b.blink)
                << "row " << row << " column " << column;
        }
    }
    EXPECT_NE(edited.text(3).find("Backup file 123_CNF.BK1 created"), std::string::npos);
    EXPECT_NE(pictured.text(3).find("Scheme: green-screen (built in)"), std::string::npos) << pictured.text(3);
    EXPECT_EQ(pictured.text(26).rfind("<<rc=0>>", 0), 0u) << "the next line starts below the picture";

    // With no SCHEME, the configuration's colours.
    const Ran own = runShell("TERM=xterm-256color " + Program + " --show . </dev/null");
    EXPECT_EQ(own.status, 0);
    EXPECT_NE(own.out.find("Colours of ./123.CNF"), std::string::npos);
    // One argument is the SCHEME when it is scheme text or names nothing.
    const std::string partial = "Cell Pointer = White on Red\n";
    writeFile("mine.txt", Bytes(partial.begin(), partial.end()));
    EXPECT_NE(runShell("TERM=xterm-256color " + Program + " --show mine.txt </dev/null").out.find("Scheme: mine.txt"),
              std::string::npos);
    EXPECT_EQ(runShell("TERM=xterm-256color " + Program + " --show ambr </dev/null").out,
              unknownSchemeError("ambr", "amber"));
    // An unknown terminal type fails as the editor does, and prints no picture.
    const Ran unknown = runShell("TERM=no-such-terminal " + Program + " --show amber </dev/null");
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.out, std::string(UnknownTerminalError));
}

// --show with --vision paints each cell in its colours as seen with that
// kind: read back from a real terminal, every cell of the picture is the
// cell of the normal picture with its VGA colours mapped through the
// simulated palette, exactly in direct colour and by the nearest entry in
// 256 colours; the status line says which view it is.
TEST_F(BuiltinSchemesE2eTest, ShowWithVisionPaintsEveryCellAsSeenWithThatKind) {
    writeFile("123.CNF", config);
    std::ofstream("terminals.src") << "pmdirect|terminal with direct colour,\n"
                                      "\tRGB, colors#0x1000000, pairs#0x10000,\n"
                                      "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;"
                                      "%p1%{255}%&%d%;m,\n"
                                      "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;"
                                      "%p1%{255}%&%d%;m,\n"
                                      "\tuse=xterm-256color,\n";
    ASSERT_EQ(runShell("tic -x -o terminfo terminals.src").status, 0);
    const auto pictured = [&](const std::string& term, const std::string& options) {
        const Ran shown = runShell("TERMINFO=terminfo TERM=" + term + " " + Program + " --show amber " + options +
                                   " </dev/null >picture.ans");
        EXPECT_EQ(shown.status, 0) << shown.out;
        TmuxSession cat(folder.path(), "cat picture.ans", 80, 26);
        EXPECT_TRUE(cat.waitForText("<<rc=0>>"));
        return cat.capture();
    };
    struct Depth {
        const char* term;
        ColorDepth depth;
    };
    const Depth depths[] = {{"pmdirect", ColorDepth::direct}, {"xterm-256color", ColorDepth::twoHundredFiftySix}};
    for (const Depth& d : depths) {
        const CapturedScreen normal = pictured(d.term, "");
        for (const VisionKind& kind : VisionKinds) {
            if (kind.vision == Vision::normal) continue;
            const CapturedScreen seen = pictured(d.term, "--vision " + std::string(kind.name));
            // The status line says more.
            EXPECT_EQ(seenDifferences(normal, seen, d.depth, kind.vision, {3}), "") << d.term << " " << kind.name;
            const std::string status = "Scheme: amber (built in), as seen with " + std::string(kind.name);
            EXPECT_NE(seen.text(3).find(status), std::string::npos) << seen.text(3);
        }
    }
    // Amber's brown bars as a deuteranope sees them, worked out by hand
    // from the published matrix: (131, 116, 0).
    const CapturedScreen deuteranope = pictured("pmdirect", "--vision=deuteranopia");
    EXPECT_EQ(deuteranope.at(5, 2).background, DirectColorFlag | 0x837400) << "the worksheet frame";

    // --vision wants --show and one of the kinds, and is refused otherwise.
    const Ran alone = runShell(Program + " --vision deuteranopia");
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.out, "palettemaster: --vision needs --show\nTry 'palettemaster --help'.\n");
    const Ran unknown = runShell(Program + " --show amber --vision deutan");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "palettemaster: deutan is no kind of colour vision (normal, protanopia, deuteranopia, "
                           "tritanopia, achromatopsia)\nTry 'palettemaster --help'.\n");
}

TEST_F(BuiltinSchemesE2eTest, F2ThreeTimesThenF4SavesThatBuiltInScheme) {
    writeFile("123.CNF", config);
    TmuxSession editor(folder.path(), "TERM=xterm-256color " + Program);
    ASSERT_TRUE(editor.waitForText("Selected Area"));
    editor.sendKeys({"F2", "F2", "F2"});
    ASSERT_TRUE(editor.waitForText("Scheme: monochrome (F2 for the next)"));
    editor.sendKeys({"F4"});
    EXPECT_EQ(editor.waitForExit(), 0);
    EXPECT_EQ(readFile("123.CNF"), withScheme(config, builtin("monochrome")));
}

namespace {

// A data folder with schemes of the user's own in it: two that can be
// used, "mine" with a description, and three that cannot.
class OwnSchemesE2eTest : public BuiltinSchemesE2eTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(SchemesFolder);
        putScheme("mine", "\n#\n# my evening colours  \nCell Pointer = White on Red\n");
        putScheme("Zed", "Worksheet Frame = Yellow on Blue\r\n\x1a");  // from DOS, its end mark kept
        putScheme("broken", "# almost\nCell Pointer = Teal on Red\n");
        putScheme("empty", "# only a comment\n");
        putScheme("Amber", "Cell Pointer = White on Red\n");
        putScheme(".hidden", "Cell Pointer = White on Red\n");
        putScheme("mine~", "Cell Pointer = White on Red\n");
        std::filesystem::create_directory(SchemesFolder + "/folder");
    }
    static void putScheme(const std::string& name, const std::string& text) {
        writeFile(SchemesFolder + "/" + name, Bytes(text.begin(), text.end()));
    }
    static inline const std::string SchemesFolder = "data/palettemaster/schemes";
    std::string withData() const { return "XDG_DATA_HOME=" + shellQuote(folder.path() + "/data") + " "; }
};

}  // namespace

TEST_F(OwnSchemesE2eTest, ListShowsTheUsersSchemesAfterTheBuiltInOnesEachWithItsDescriptionOrError) {
    std::string expected;
    for (const BuiltinScheme& scheme : BuiltinSchemes)
        expected += std::string(scheme.name) + std::string(15 - scheme.name.size(), ' ') +
                    std::string(scheme.description) + "\n";
    expected += "Amber          (yours) error: a built-in scheme has this name; give the file another one\n"
                "broken         (yours) error: line 2: there is no colour \"Teal\"\n"
                "empty          (yours) error: names no area\n"
                "mine           (yours) my evening colours\n"
                "Zed            (yours)\n";
    const Ran listed = runShell(withData() + Program + " --list </dev/null");
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, expected);

    // Without XDG_DATA_HOME, or with one that is empty or relative, the
    // data folder is the one under HOME.
    std::filesystem::create_directories("home/.local/share");
    std::filesystem::rename("data/palettemaster", "home/.local/share/palettemaster");
    const std::string home = "HOME=" + shellQuote(folder.path() + "/home") + " ";
    for (const std::string dataHome : {"", "XDG_DATA_HOME= ", "XDG_DATA_HOME=data "})
        EXPECT_EQ(runShell("unset XDG_DATA_HOME; " + dataHome + home + Program + " --list </dev/null").out, expected)
            << dataHome;
}

TEST_F(OwnSchemesE2eTest, ImportAndShowTakeTheUsersSchemesByNameInAnyLetterCase) {
    writeFile("123.CNF", config);
    const Ran imported = runShell(withData() + Program + " --import MINE </dev/null");
    EXPECT_EQ(imported.status, 0) << imported.out;
    EXPECT_EQ(imported.out, "Backup file 123_CNF.BK1 created\nmine (yours): 1 area changed in 123.CNF\n");
    Bytes expected = config;
    expected[AreaTable[2].attributeOffset] = 0x4F;
    EXPECT_EQ(readFile("123.CNF"), expected);

    // A built-in scheme keeps its name; a near miss is offered the user's
    // scheme too; one with an error names its file and line and changes
    // nothing.
    EXPECT_NE(runShell(withData() + Program + " --import amber --dry-run </dev/null").out.find("amber (built in)"),
              std::string::npos);
    EXPECT_EQ(runShell(withData() + Program + " --import zedd </dev/null").out,
              "palettemaster: zedd: no such file or scheme; did you mean \"Zed\"?\n");
    const Ran broken = runShell(withData() + Program + " --import broken </dev/null");
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.out, folder.path() + "/data/palettemaster/schemes/broken:2: there is no colour \"Teal\"\n");
    const Ran empty = runShell(withData() + Program + " --import empty </dev/null");
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "palettemaster: " + folder.path() + "/data/palettemaster/schemes/empty: names no area\n");
    EXPECT_EQ(readFile("123.CNF"), expected);

    const Ran shown = runShell(withData() + "TERM=xterm-256color " + Program + " --show zed </dev/null");
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("Scheme: Zed (yours)"), std::string::npos);
}

TEST_F(OwnSchemesE2eTest, F2StepsOnFromTheBuiltInSchemesToTheUsersThatCanBeUsed) {
    writeFile("123.CNF", config);
    TmuxSession editor(folder.path(), withData() + "TERM=xterm-256color " + Program);
    ASSERT_TRUE(editor.waitForText("Selected Area"));
    editor.sendKeys({"F2", "F2", "F2", "F2", "F2", "F2", "F2"});
    ASSERT_TRUE(editor.waitForText("Scheme: blue (F2 for the next)"));
    editor.sendKeys({"F2"});
    ASSERT_TRUE(editor.waitForText("Scheme: mine (F2 for the next)")) << "Amber, broken and empty are skipped";
    editor.sendKeys({"F2"});
    ASSERT_TRUE(editor.waitForText("Scheme: Zed (F2 for the next)"));
    editor.sendKeys({"F4"});
    EXPECT_EQ(editor.waitForExit(), 0);
    // Zed sets one area; the others are as they were before the first F2.
    Bytes expected = config;
    expected[AreaTable[0].attributeOffset] = 0x1E;
    EXPECT_EQ(readFile("123.CNF"), expected);
}

namespace {

// Every cell of rows `fromRow` to `toRow` of `pictured`, starting at row
// `pictureRow` of it, as `edited` shows it: glyphs and colours alike.
void expectSameCells(const CapturedScreen& edited, const CapturedScreen& pictured, int fromRow, int toRow,
                     int pictureRow, const std::string& how) {
    for (int row = fromRow; row <= toRow; ++row) {
        if (row == 3) continue;  // the status line: the backup, or the scheme
        for (int column = 1; column <= 80; ++column) {
            const CapturedCell& a = edited.at(row, column);
            const CapturedCell& b = pictured.at(pictureRow + row - 1, column);
            if (a.erased || b.erased) {  // a blank whose colours tmux does not report
                EXPECT_TRUE(a.glyph == " " && b.glyph == " ") << how << ": row " << row << " column " << column;
                continue;
            }
            if (a.glyph == " " && b.glyph == " ") {  // a blank's text colour does not show
                EXPECT_EQ(a.background, b.background) << how << ": row " << row << " column " << column;
                continue;
            }
            EXPECT_TRUE(a.glyph == b.glyph && a.foreground == b.foreground && a.background == b.background &&
                        a.bold == b.bold && a.blink == b.blink)
                << how << ": row " << row << " column " << column;
        }
    }
}

// The control sequences in `bytes` that are not colours or attributes
// (CSI ... m) or the choice of a character set (ESC ( B, which a reset
// of the attributes may carry), such as cursor addressing, moves and
// clearing.
std::vector<std::string> nonColorSequences(const std::string& bytes) {
    std::vector<std::string> found;
    for (std::size_t at = bytes.find('\033'); at != std::string::npos; at = bytes.find('\033', at + 1)) {
        std::size_t end = at + 1;
        if (end + 1 < bytes.size() && bytes[end] == '(') continue;
        if (end < bytes.size() && bytes[end] == '[') {
            ++end;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
            if (end < bytes.size() && bytes[end] == 'm') continue;
        }
        found.push_back(bytes.substr(at, std::min<std::size_t>(end + 1, bytes.size()) - at));
    }
    return found;
}

}  // namespace

TEST_F(BuiltinSchemesE2eTest, ShowWritesThePictureLineByLineSoThatAPagerOrAWiderWindowShowsItWhole) {
    writeFile("123.CNF", withScheme(config, builtin("amber")));
    ASSERT_EQ(runShell("TERM=xterm-256color " + Program + " --show amber </dev/null >picture.ans").status, 0);
    TmuxSession reference(folder.path(), "cat picture.ans", 80, 26);
    ASSERT_TRUE(reference.waitForText("<<rc=0>>"));
    const CapturedScreen referenced = reference.capture();
    // The editor's first screen once the mark on the first area has gone.
    TmuxSession editor(folder.path(), "TERM=xterm-256color " + Program);
    ASSERT_TRUE(editor.waitFor([&referenced](const CapturedScreen& screen) {
        return screen.text(25).find(":1") != std::string::npos &&
               screen.at(5, 1).background == referenced.at(5, 1).background;
    }));
    const CapturedScreen edited = editor.capture();
    const Bytes read = readFile("picture.ans");
    const std::string picture(read.begin(), read.end());
    EXPECT_EQ(nonColorSequences(picture), std::vector<std::string>{}) << "colours, text and line ends only";
    EXPECT_EQ(std::count(picture.begin(), picture.end(), '\n'), 25);
    EXPECT_TRUE(picture.ends_with("\033[m\n") || picture.ends_with("\033[0m\n") || picture.ends_with("\033(B\033[m\n"))
        << "the colours are normal again at the end";

    // Printed below a line already on a window wider and taller than the
    // picture, the picture stands whole under it and nothing is drawn right
    // of it.
    TmuxSession wide(folder.path(), "echo before; cat picture.ans", 100, 30);
    ASSERT_TRUE(wide.waitForText("<<rc=0>>"));
    const CapturedScreen widely = wide.capture();
    EXPECT_EQ(widely.text(1).substr(0, 6), "before");
    expectSameCells(edited, widely, 1, 25, 2, "cat, 100 x 30");
    for (int row = 2; row <= 26; ++row)
        for (int column = 81; column <= 100; ++column)
            EXPECT_TRUE(widely.at(row, column).glyph == " " && widely.at(row, column).background == -1)
                << "row " << row << " column " << column;
    EXPECT_EQ(widely.text(27).rfind("<<rc=0>>", 0), 0u);

    // Through a pager, as a whole screen of it.
    TmuxSession pager(folder.path(), "TERM=xterm-256color LESS= less -R picture.ans", 80, 25);
    ASSERT_TRUE(pager.waitFor([](const CapturedScreen& screen) { return screen.text(25).find("picture.ans") != std::string::npos || screen.text(25).rfind(":", 0) == 0; }));
    expectSameCells(edited, pager.capture(), 1, 24, 1, "less -R");
    pager.sendKeys({"q"});
    EXPECT_TRUE(pager.waitForText("<<rc=0>>"));
}

namespace {

std::string hexColor(const Rgb& color) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", color.red, color.green, color.blue);
    return hex;
}

// What the page checker prints for each row of `screen`: its text, a tab,
// and each cell's colours in `palette`.
std::vector<std::string> pageRows(const ScreenImage& screen, const std::array<Rgb, 16>& palette) {
    std::vector<std::string> rows;
    for (int row = 1; row <= ScreenRows; ++row) {
        std::string text, colours;
        for (int column = 1; column <= ScreenColumns; ++column) {
            const Cell& cell = screen.at(row, column);
            appendUtf8(text, Cp437Glyphs[cell.glyph]);
            colours += (column == 1 ? "" : " ") + hexColor(palette[cell.foreground]) + "/" +
                       hexColor(palette[cell.background]);
        }
        rows.push_back(text + "\t" + colours);
    }
    return rows;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

}  // namespace

TEST_F(BuiltinSchemesE2eTest, ShowHtmlWritesOnePageThatAnHtmlParserReadsAsThePictureInItsColours) {
    writeFile("123.CNF", config);
    const std::string check = "python3 " + shellQuote(HTML_PAGE_CHECK);
    const auto noError = [](std::string_view text) { ADD_FAILURE() << text; };
    // No terminal type is needed for a page.
    const Ran shown = runShell("TERM=no-such-terminal " + Program + " --show --html amber </dev/null >page.html && " +
                               check + " page.html");
    ASSERT_EQ(shown.status, 0) << shown.out;
    FolderStore store(systemFileSystem());
    const std::optional<SchemeScreen> amber = schemeScreen(
        store, ConfigTarget{}, SchemeSource{everyArea(builtin("amber")), "amber (built in)"}, noError);
    ASSERT_TRUE(amber);
    std::vector<std::string> expected = pageRows(amber->image, VgaPalette);
    expected.insert(expected.begin(), "title: Scheme: amber (built in)");
    expected.push_back("ok");
    EXPECT_EQ(linesOf(shown.out), expected);

    // The configuration's own name in the title, escaped where HTML would
    // read it; seen with a colour vision, in the colours seen.
    std::filesystem::create_directory("a<b&c");
    writeFile("a<b&c/123.CNF", config);
    const Ran named = runShell(Program + " --show --html --vision protanopia 'a<b&c' </dev/null >page.html && " +
                               check + " page.html");
    ASSERT_EQ(named.status, 0) << named.out;
    const std::vector<std::string> lines = linesOf(named.out);
    ASSERT_EQ(lines.size(), 27u) << named.out;
    EXPECT_EQ(lines[0], "title: Colours of a<b&c/123.CNF, as seen with protanopia (red-green)");
    EXPECT_NE(readFile("page.html").size(), 0u);
    const Bytes page = readFile("page.html");
    EXPECT_NE(std::string(page.begin(), page.end()).find("<title>Colours of a&lt;b&amp;c/123.CNF"), std::string::npos);
    const std::optional<SchemeScreen> own = schemeScreen(store, ConfigTarget{}, std::nullopt, noError);
    ASSERT_TRUE(own);
    const std::vector<std::string> seen = pageRows(own->image, seenPalette(Vision::protanopia));
    for (int row = 1; row <= ScreenRows; ++row) {
        if (row == StatusRegion.row) continue;  // names the folder
        EXPECT_EQ(lines[row], seen[row - 1]) << "row " << row;
    }
}
