// The editor itself in a real terminal: real keys in, the screen read back
// cell by cell against the screen model, the files checked byte for byte.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "config/area_colors.h"
#include "config/builtin_schemes.h"
#include "config/color_scheme.h"
#include "driver/edit_session.h"
#include "driver/key_commands.h"
#include "driver/messages.h"
#include "e2e/editor_model.h"
#include "e2e/screen_match.h"
#include "e2e/tmux_session.h"
#include "screen/preview.h"
#include "support/editor_run.h"
#include "support/temp_dir.h"

namespace {

// One key as tmux names it and as the editor reads it.
struct TypedKey {
    // Passed as it stands to sendKeys by type().
    std::string name;
    // The input events the model run is fed for the same key. Both halves must mean the same key,
    // or the model and the terminal drift apart.
    Keys values;
};

const TypedKey Up{"Up", keys::up}, Down{"Down", keys::down}, Left{"Left", keys::left}, Right{"Right", keys::right},
    PgUp{"PPage", keys::pageUp}, PgDn{"NPage", keys::pageDown}, AltD{"M-d", keys::altD},
    AltG{"M-g", keys::altG}, F4{"F4", keys::f4}, F1{"F1", keys::f1}, Home{"Home", keys::home},
    ShiftF4{"S-F4", keys::shiftF4}, F5{"F5", keys::pressed(keyPress(Key::f5))}, Esc{"Escape", keys::esc}, Enter{"Enter", keys::enter}, LetterN{"n", keys::typed("n")},
    LetterA{"a", keys::typed("a")}, LetterY{"y", keys::typed("y")};

// A count of 0 gives an empty list. A negative count would turn into a huge vector size, so
// callers pass plain positive numbers.
std::vector<TypedKey> times(const TypedKey& key, int count) { return std::vector<TypedKey>(count, key); }

// The left list is taken by value, so the caller's own list stays as it was. The order is kept,
// since the model replays the keys in that order.
std::vector<TypedKey> operator+(std::vector<TypedKey> a, const std::vector<TypedKey>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class EditorE2eTest : public ::testing::Test {
protected:
    // Builds the 600-byte configuration each test starts from and keeps a copy in `original`,
    // which is both the model's starting point and what the files are compared with. Area 7
    // differs from its default from the start, which is why resetting all areas to their defaults
    // counts it as changed: 0x9F becomes 0x71.
    EditorE2eTest() {
        Bytes bytes = withDefaultColors(arbitraryBytes(600, 21));
        bytes[AreaTable[7].attributeOffset] = 0x9F;  // a top-bit byte left unedited
        original = bytes;
        writeFile(folder.path() + "/123.CNF", original);
    }

    // Runs the editor in `home`, so a test that wants another folder must set `home` first. The
    // redirect is put after the program's path, where the shell that runs the command reads it. A
    // second call replaces the session but leaves the folder's files as the last run left them.
    void startEditor(const std::string& term = "xterm-256color", const std::string& redirect = "") {
        session = std::make_unique<TmuxSession>(
            home, "TERM=" + term + " " + std::string(PALETTEMASTER_BINARY) + redirect);
    }

    // Joins the events of all keys into one flat list for the model, as one key may stand for more
    // than one event.
    static Keys valuesOf(const std::vector<TypedKey>& typed) {
        Keys values;
        for (const TypedKey& key : typed) values.insert(values.end(), key.values.begin(), key.values.end());
        return values;
    }

    // Sends one key per call and doesn't wait for the editor to react. Follow it with
    // showsModelOf() or waitForText() before relying on the screen.
    void type(const std::vector<TypedKey>& typed) {
        for (const TypedKey& key : typed) session->sendKeys({key.name});
    }

    // Waits until the terminal shows the model of `typed`; gives the differences left.
    std::string showsModelOf(const std::vector<TypedKey>& typed, ColorDepth depth = ColorDepth::twoHundredFiftySix) {
        // With eight colours the model must also carry the status note about bright colours, or
        // row 3 would differ.
        const bool brightAsBold = depth == ColorDepth::eight;
        // The model starts anew from `original` each time, so `typed` must hold every key since
        // the editor started, not just the latest ones.
        return waitForScreen(*session, editorModelAfter(original, valuesOf(typed), false, brightAsBold).screen, depth);
    }

    // The exit text as the terminal shows it after the editor ended,
    // "<<rc=N>>" marking where the shell's next output began.
    std::string exitText() {
        // Without this wait the capture could catch the editor's screen or half of the closing
        // text.
        session->waitForExit();
        const CapturedScreen screen = session->capture();
        std::string text;
        for (int row = 1; row <= static_cast<int>(screen.rows.size()); ++row) {
            // Screen rows count from 1, hence the loop's bounds.
            std::string line = screen.text(row);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            // Blank rows are dropped and padding is cut, so expected texts name only the lines
            // that hold something, each ended by one line feed.
            if (!line.empty()) text += line + "\n";
        }
        return text;
    }

    std::string path(const std::string& name) const { return home + "/" + name; }

    // Must stay above `home`, which is initialised from it: members are set up in the order they
    // are declared.
    TempDir folder;
    std::string home = folder.path();  // where the editor runs
    // The bytes of 123.CNF before the editor ran. Tests that expect a save copy this and alter
    // only the bytes that should change.
    Bytes original;
    // Declared last, so it is destroyed first, while the folder the editor runs in still exists.
    std::unique_ptr<TmuxSession> session;
};

}  // namespace

// The whole screen against the model of the same keys, and beside it the
// selected area and its colours in words, worked out by hand from 123's
// defaults, so that a fault in the editor's own code that the model shares
// is caught too.
TEST_F(EditorE2eTest, EveryCommandOfTheKeyTableWithItsBounds) {
    startEditor();
    // Every key since the start, because the model replays the whole run at each step.
    std::vector<TypedKey> typed;
    struct Step {
        const char* name;
        // Typed on top of all earlier steps, so each expected result depends on those before it.
        std::vector<TypedKey> keys;
        int area;           // selected afterwards
        const char* words;  // its colours, as row 24 names them
    };
    // Area 0 starts at text 0 on background 3. Up 17 times stops at 15 (White), Down twice gives
    // 13 (Light Magenta), Right 9 times stops at background 7, and Left twice gives 5 (Magenta).
    // PgDn 25 times stops at area 21, and PgUp three times gives 18. The steps build on each
    // other, so inserting one changes what the later ones should show.
    const Step steps[] = {
        {"start", {}, 0, "Black on Cyan"},
        {"Up to the bound", times(Up, 17), 0, "White on Cyan"},
        {"Down", times(Down, 2), 0, "Light Magenta on Cyan"},
        {"Right to the bound", times(Right, 9), 0, "Light Magenta on Light Grey"},
        {"Left", times(Left, 2), 0, "Light Magenta on Magenta"},
        {"PgUp at area 0", {PgUp}, 0, "Light Magenta on Magenta"},
        {"PgDn past area 21", times(PgDn, 25), 21, "Dark Grey on Black"},
        {"Left to the bound", times(Left, 2), 21, "Dark Grey on Black"},
        {"PgUp", times(PgUp, 3), 18, "Black on Light Grey"},
        {"Down to the bound", times(Down, 16), 18, "Black on Light Grey"},
        {"Alt+D", {Up, Right, AltD}, 18, "Black on Light Grey"},
        {"keys outside the table", {F5, LetterA, Home, ShiftF4, Enter}, 18, "Black on Light Grey"},
        {"Alt+G", {PgDn, Up, AltG}, 0, "Black on Cyan"},
        {"after Alt+G", {PgDn, Up, PgDn, Right}, 2, "Black on Red"},
    };
    for (const Step& step : steps) {
        type(step.keys);
        typed = typed + step.keys;
        // This also waits until the terminal has caught up, so the capture below shows the state
        // after this step's keys.
        EXPECT_EQ(showsModelOf(typed), "") << step.name;
        const CapturedScreen screen = session->capture();
        // Reads columns 50 to 78, which is 29 cells, the width both comparisons below rely on.
        const auto slot = [&screen](int row) {
            std::string text;
            for (int column = 50; column <= 78; ++column) text += screen.at(row, column).glyph;
            return text;
        };
        // The label is compared without padding, so the table's labels must fill all 29 cells
        // themselves.
        EXPECT_EQ(slot(7), AreaTable[step.area].label) << step.name;
        std::string words = step.words;
        // Pads the colour names with blanks to the 29 cells, so leftovers of a longer earlier name
        // would show up as a difference.
        words.resize(29, ' ');
        EXPECT_EQ(slot(24), words) << step.name;
    }
    EXPECT_EQ(readFile(path("123.CNF")), original) << "nothing is written before F4";
    type({F4});
    // Three areas differ from the file: 1 and 2, edited after Alt+G, and 7, whose 0x9F went back
    // to its default. Area 0 was edited too, but Alt+G put it back to the value it has in the
    // file.
    EXPECT_EQ(exitText(), std::string(SignOffLine) + areasSavedLine(3, "123.CNF") + "<<rc=0>>\n");
    // Alt+G put every area at its defaults, the top-bit byte of area 7
    // included; after it area 1 got text 8 and area 2 background 4.
    Bytes saved = original;
    // The high half of the byte is the background and the low half the text: 0x17 with the text
    // raised by one is 0x18, and below 0x30 with the background raised by one is 0x40.
    saved[AreaTable[1].attributeOffset] = 0x18;
    saved[AreaTable[2].attributeOffset] = 0x40;
    saved[AreaTable[7].attributeOffset] = 0x71;
    EXPECT_EQ(readFile(path("123.CNF")), saved);
    EXPECT_NE(readFile(path("123.CNF")), original);
    // The backup holds the file as it was before the run, not as it was saved.
    EXPECT_EQ(readFile(path("123_CNF.BK1")), original);
}

TEST_F(EditorE2eTest, TheQuitPromptAndItsAnswers) {
    startEditor();
    // One unsaved change, so that Esc has something to ask about and the last check can tell that
    // it was dropped.
    std::vector<TypedKey> typed = {Up};
    type(typed);
    // Each of these answers closes the prompt and leaves the editor running. F4 counts here as an
    // answer, not as a save: the next Esc still finds an editor that asks.
    for (const TypedKey& answer : {LetterN, Enter, Esc, F4}) {
        type({Esc});
        typed.push_back(Esc);
        // Waiting for the prompt also keeps the Esc apart from the answer that follows it.
        ASSERT_EQ(showsModelOf(typed), "") << "prompt before " << answer.name;
        ASSERT_TRUE(session->capture().text(22).find(std::string(QuitPrompt)) != std::string::npos);
        type({answer});
        typed.push_back(answer);
        EXPECT_EQ(showsModelOf(typed), "") << "after " << answer.name;
    }
    // Looks for a piece of the prompt, so a partly erased one is noticed as well.
    EXPECT_FALSE(session->capture().text(22).find("Changes?") != std::string::npos);
    type({Esc});
    // Esc and y typed within the same instant read as Alt+Y, as on any terminal.
    ASSERT_TRUE(session->waitForText(std::string(QuitPrompt)));
    type({LetterY});
    EXPECT_EQ(exitText(), std::string(SignOffLine) + "Nothing saved\n<<rc=0>>\n");
    EXPECT_EQ(readFile(path("123.CNF")), original);
}

TEST_F(EditorE2eTest, F4WithoutEditsWritesNothing) {
    startEditor();
    // Waits until start-up is over, so that the time read next is not taken while the editor is
    // still opening its files.
    ASSERT_EQ(showsModelOf({}), "");
    struct stat before {};
    ::stat(path("123.CNF").c_str(), &before);
    // Text 0 goes to 1 and back to 0, so the colours equal the file's again even though keys were
    // used.
    type({Up, Down, F4});  // changed and changed back
    EXPECT_EQ(exitText(), std::string(SignOffLine) + "No change to save\n<<rc=0>>\n");
    struct stat after {};
    ::stat(path("123.CNF").c_str(), &after);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // Writing the same bytes again would pass the comparison of contents, so the time is checked
    // down to the nanosecond.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "the file was written";
    EXPECT_EQ(readFile(path("123.CNF")), original);
    // The backup is made at the start, even when nothing is saved later.
    EXPECT_EQ(readFile(path("123_CNF.BK1")), original);
}

TEST_F(EditorE2eTest, EachErrorTextWithItsLineEnd) {
    struct Case {
        const char* name;
        // Runs before the editor starts. It is a plain function pointer, so the lambdas below
        // can't capture anything and get the folder as an argument.
        void (*prepare)(const std::string& home);
        // Set where the editor should start normally and fail only when it saves.
        bool pressF4;
        std::string shown;
    };
    const Case cases[] = {
        // The error, then what the program is for and where it looks.
        {"missing 123.CNF", [](const std::string& home) { ::unlink((home + "/123.CNF").c_str()); }, false,
         "ERROR - can't open file 123.CNF: No such file or directory\n" + std::string(NoConfigAdvice) + "<<rc=1>>\n"},
        {"backup name taken",
         [](const std::string& home) { ::mkdir((home + "/123_CNF.BK1").c_str(), 0755); }, false,
         "ERROR creating backup file 123_CNF.BK1: it is a folder\n<<rc=1>>\n"},
        {"123.CNF removed before F4", [](const std::string&) {}, true,
         "ERROR - can't open file 123.CNF: No such file or directory\n<<rc=1>>\n"},
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so a backup or a blocking folder from one case can't affect the
        // next.
        TempDir caseFolder;
        // path() and startEditor() both use `home`, so it must change before either is called.
        home = caseFolder.path();
        writeFile(path("123.CNF"), original);
        c.prepare(home);
        startEditor();
        if (c.pressF4) {
            // Removing the file any earlier would test the failure at the start instead.
            ASSERT_TRUE(session->waitForText("Selected Area")) << c.name;
            ::unlink(path("123.CNF").c_str());
            // Up gives F4 a change to save. Without one the run would end with nothing to write.
            type({Up, F4});
        }
        EXPECT_EQ(exitText(), c.shown) << c.name;
        // The normal screen is back, and below, the cursor is visible: an error must leave the
        // terminal as usable as a normal end does.
        EXPECT_EQ(session->display("#{alternate_on}"), "0") << c.name;
        EXPECT_EQ(session->display("#{cursor_flag}"), "1") << c.name;
        if (c.pressF4) {
            // The failed save must not create the file anew.
            EXPECT_FALSE(fileExists(path("123.CNF"))) << c.name;
        }
    }
}

TEST_F(EditorE2eTest, ATerminalThatCannotShowTheEditorIsRefusedBeforeAnyFileIsTouched) {
    struct Case {
        const char* term;
        const char* redirect;
        const char* message;
    };
    // The last case names a capable terminal, so the redirected input is the one thing wrong with
    // it.
    const Case cases[] = {
        {"dumb", "", "the terminal type in TERM is unknown or cannot address the screen"},
        {"vt100", "", "this terminal cannot show colours"},
        {"no-such-terminal", "", "the terminal type in TERM is unknown"},
        {"xterm-256color", " < /dev/null", "standard input and output must be a terminal"},
    };
    for (const Case& c : cases) {
        // The cases share one folder. That works because a refused run leaves nothing behind,
        // which the checks below confirm each time.
        startEditor(c.term, c.redirect);
        EXPECT_EQ(session->waitForExit(), 1) << c.term;
        EXPECT_TRUE(session->capture().contains(std::string("palettemaster: ") + c.message)) << c.term;
        EXPECT_EQ(readFile(path("123.CNF")), original);
        EXPECT_FALSE(fileExists(path("123_CNF.BK1"))) << c.term;
    }
}

TEST_F(EditorE2eTest, EightColourTerminalsShowTheSameScreenWithBoldBrights) {
    startEditor("xterm");
    EXPECT_EQ(showsModelOf({}, ColorDepth::eight), "");
    // Area 1 goes from text 7 on background 1 to text 8 on background 2. Text 8 is the first
    // bright colour, so it has to come out as bold here.
    type({PgDn, Up, Right});
    EXPECT_EQ(showsModelOf({PgDn, Up, Right}, ColorDepth::eight), "");
}

// Undo takes back each change in turn, selecting the area it touched and
// saying so; redo does it again; F4 then saves what is on view.
TEST_F(EditorE2eTest, UndoAndRedoStepThroughTheChangesAndTheStatusLineSaysWhat) {
    startEditor();
    // Both u and U undo, so each is typed at least once.
    const TypedKey Undo{"u", keys::typed("u")}, UndoCapital{"U", keys::typed("U")},
        Redo{"C-r", keys::pressed(controlKey('r'))};
    // Area 0 gets text 1, area 2 gets its background raised by two, and the last PgDn selects area
    // 3. Undo thus has to move the selection back to the area it touches.
    const std::vector<TypedKey> edits = {Up, PgDn, PgDn, Right, Right, PgDn};
    type(edits);
    std::vector<TypedKey> typed = edits;
    struct Step {
        TypedKey key;
        int selected;
        std::string status;
    };
    // The defaults by area number, from which the expected texts and bytes are worked out.
    const Attribute pointer = DefaultScheme.colors[2], frame = DefaultScheme.colors[0];
    const std::string pointerName(schemeAreaName(2)), frameName(schemeAreaName(0));
    // Each Right press is a change of its own: the first undo takes the background from +2 to +1,
    // the second to the default. The fourth finds nothing left and only says so. Two redos bring
    // back the text of area 0 and one of the two background steps.
    const Step steps[] = {
        {Undo, 2, steppedAreaNote(true, pointerName, attributeText({pointer.foreground, pointer.background + 1}))},
        {UndoCapital, 2, steppedAreaNote(true, pointerName, attributeText(pointer))},
        {Undo, 0, steppedAreaNote(true, frameName, attributeText(frame))},
        {Undo, 0, std::string(NothingToUndoNote)},
        {Redo, 0, steppedAreaNote(false, frameName, attributeText({frame.foreground + 1, frame.background}))},
        {Redo, 2, steppedAreaNote(false, pointerName, attributeText({pointer.foreground, pointer.background + 1}))},
    };
    for (const Step& step : steps) {
        type({step.key});
        typed.push_back(step.key);
        EXPECT_EQ(showsModelOf(typed), "") << step.key.name;
        const CapturedScreen screen = session->capture();
        EXPECT_NE(screen.text(3).find(step.status), std::string::npos) << screen.text(3);
        EXPECT_NE(screen.text(7).find(AreaTable[step.selected].label), std::string::npos) << step.key.name;
    }
    type({F4});
    // Both areas count as changed, though the second Right of area 2 stays undone. The file gets
    // +1 there, not +2.
    EXPECT_EQ(exitText(), std::string(SignOffLine) + areasSavedLine(2, "123.CNF") + "<<rc=0>>\n");
    Bytes saved = original;
    saved[AreaTable[0].attributeOffset] = Attribute{frame.foreground + 1, frame.background}.byte();
    saved[AreaTable[2].attributeOffset] = Attribute{pointer.foreground, pointer.background + 1}.byte();
    EXPECT_EQ(readFile(path("123.CNF")), saved);
}

TEST_F(EditorE2eTest, TheStatusLineSaysWhereThingsStand) {
    startEditor();
    // The first status is the one about the backup, which is new as the folder held only 123.CNF.
    ASSERT_TRUE(session->waitForText("Backup file 123_CNF.BK1 created"));
    const int schemes = static_cast<int>(BuiltinSchemes.size());
    const TypedKey F2{"F2", keys::f2};
    struct Step {
        std::vector<TypedKey> keys;
        std::string status;
    };
    // Area 2 starts at text 0, so 15 Up presses reach White and the 16th meets the bound. Its
    // background is at 4 by then, so three Right presses reach 7 and the rest meet the bound. F2
    // first shows scheme 0. As many presses again as there are schemes pass the remaining ones and
    // end at the file's own colours.
    const Step steps[] = {
        {{Up}, "1 area changed, not saved"},
        {{PgDn, Up, PgDn, Right}, "3 areas changed, not saved"},
        {times(Up, 16), "White is the brightest text colour"},
        {times(Right, 8), "Light Grey is the brightest background"},
        {{AltG}, std::string(GlobalDefaultNote)},
        {{PgDn}, "1 area changed, not saved"},  // area 7's blinking byte is the one left changed
        {{F2}, schemeStatusLine(BuiltinSchemes[0].name)},
        {times(F2, schemes), std::string(OwnColorsNote)},
    };
    std::vector<TypedKey> typed;
    for (const Step& step : steps) {
        type(step.keys);
        typed = typed + step.keys;
        EXPECT_EQ(showsModelOf(typed), "") << step.status;
        EXPECT_NE(session->capture().text(3).find(step.status), std::string::npos) << session->capture().text(3);
    }
}

TEST_F(EditorE2eTest, OnAnEightColourTerminalTheStatusLineSaysTheMiniatureIsApproximate) {
    startEditor("xterm");
    ASSERT_TRUE(session->waitForText(std::string(BrightAsBoldNote)));
    // On this terminal the note about bright colours has the status line, so the message about the
    // backup is looked up in the help.
    type({F1});
    ASSERT_TRUE(session->waitForText("Backup file 123_CNF.BK1 created")) << "F1 shows what the backup was";
    // F1 closes the help, then Esc ends the run without a question, as nothing was changed.
    type({F1, Esc});
    EXPECT_EQ(session->waitForExit(), 0);
    // The same folder again, so the backup of the first run is found instead of made.
    startEditor("xterm-256color");
    ASSERT_TRUE(session->waitForText("Backup file 123_CNF.BK1 exists"));
    EXPECT_FALSE(session->capture().contains(std::string(BrightAsBoldNote)));
}

// F1 shows every key over the miniature and changes nothing; F1 or Esc
// closes it, and Esc there neither asks nor quits.
TEST_F(EditorE2eTest, F1ShowsEveryKeyAndChangesNothing) {
    startEditor();
    type({Up});
    std::vector<TypedKey> typed = {Up};
    // The help is opened twice, to be closed once by each key.
    for (const TypedKey& closing : {F1, Esc}) {
        type({F1});
        ASSERT_TRUE(session->waitForText(std::string(HelpTitle)));
        // Waits for the caption as well as the title, so that the capture isn't taken of a
        // half-drawn help.
        ASSERT_TRUE(session->waitForText(std::string(HelpStartUpCaption)));
        const CapturedScreen help = session->capture();
        for (const KeyRow& row : KeyTable) EXPECT_TRUE(help.contains(std::string(row.brief))) << row.names;
        EXPECT_TRUE(help.contains("Backup file 123_CNF.BK1 created"));
        type({Down, PgDn, AltG, LetterA});  // ignored while the help is shown
        type({closing});
        typed = typed + std::vector<TypedKey>{F1, Down, PgDn, AltG, LetterA, closing};
        // The first comparison replays the help keys too. The second replays only Up, which shows
        // that the keys pressed in between left no trace on the screen.
        EXPECT_EQ(showsModelOf(typed), "") << "closed by " << closing.name;
        EXPECT_EQ(showsModelOf({Up}), "") << "as before the help";
    }
    type({F4});
    EXPECT_EQ(exitText(), std::string(SignOffLine) + areasSavedLine(1, "123.CNF") + "<<rc=0>>\n");
}

// The selected area's pieces are marked for a moment and then drawn in
// their own colours again with no key pressed. A busy machine may show the
// mark for less time than it takes to read the screen, so the area is
// selected anew until the mark has been seen.
TEST_F(EditorE2eTest, TheSelectedAreaIsMarkedForAMomentThenDrawnInItsOwnColours) {
    startEditor();
    ASSERT_TRUE(session->waitForText("Selected Area"));
    const Attribute own = DefaultScheme.colors[1];  // row number 1, at row 6 column 1
    const Attribute marked = markedColors(own);
    // Compares the glyph and both colours of one cell, so a cell that isn't drawn yet can't pass
    // for either state.
    const auto shows = [](const CapturedScreen& screen, Attribute colors) {
        const TerminalColor color = terminalColor(ColorDepth::twoHundredFiftySix, colors.foreground, colors.background);
        const CapturedCell& cell = screen.at(6, 1);
        return cell.glyph == "1" && cell.foreground == color.foreground && cell.background == color.background;
    };
    bool seen = false;
    // Even attempts select area 1 with PgDn and odd ones go back to area 0 with PgUp, so that the
    // next PgDn selects it afresh. Only even attempts can set `seen`, so area 1 is still selected
    // when the loop ends with success.
    for (int attempt = 0; attempt < 10 && !seen; ++attempt) {
        type({attempt % 2 == 0 ? PgDn : PgUp});
        if (attempt % 2 == 0)
            seen = session->waitFor([&](const CapturedScreen& screen) { return shows(screen, marked); },
                                    std::chrono::milliseconds(SelectionMarkMs));
    }
    ASSERT_TRUE(seen) << "area 1 marked";
    const auto before = std::chrono::steady_clock::now();
    // No key is sent between the two waits, so the change back must come from the editor's own
    // timing.
    EXPECT_TRUE(session->waitFor([&](const CapturedScreen& screen) { return shows(screen, own); }));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_NE(session->capture().text(7).find(AreaTable[1].label), std::string::npos);
}
