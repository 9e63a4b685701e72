// The edit's undo and redo, the notes of its status line, the help and
// the mark on the selected area, as transitions of the edit's state.

#include <gtest/gtest.h>

#include <algorithm>

#include "config/builtin_schemes.h"
#include "config/color_scheme.h"
#include "driver/edit_session.h"
#include "driver/messages.h"
#include "support/script_keys.h"

namespace {

// Colours away from every bound of the arrows and from 123's defaults.
const AreaColors Start = [] {
    // No area blinks here, so a pair written with false in a test equals the one an arrow
    // produces. Foregrounds are 3 to 12 and backgrounds 1 to 6, leaving room for a step either
    // way.
    AreaColors colors{};
    for (int area = 0; area < AreaCount; ++area) colors[area] = {3 + area % 10, 1 + area % 6, false};
    return colors;
}();

// Scripts, not single events, so that they can be joined with + and repeated with *; a test that
// calls handle() itself takes their front().
const Keys Undo = keys::typed("u"), Redo = keys::pressed(controlKey('r')),
           ShiftF2 = keys::pressed(keyPress(Key::f2, Modifier::shift)), TimeOut{InputEvent::timeOut()},
           F3 = keys::pressed(keyPress(Key::f3));

// Wake-ups stay among the effects, since the test of the selection mark counts them. The other
// tests therefore look for a certain effect instead of expecting an empty list.
struct Edit {
    EditSession session;
    EditEffects effects;  // of every event, in their order
};

// Runs the script on a new session without calling begin(), so no opening mark or wake-up comes
// before the script.
Edit editAfter(const Keys& script, const AreaColors& start = Start) {
    Edit edit{EditSession(start, "Backup file 123_CNF.BK1 exists"), {}};
    for (const InputEvent& event : script) {
        const EditEffects effects = edit.session.handle(event);
        edit.effects.insert(edit.effects.end(), effects.begin(), effects.end());
    }
    return edit;
}

// Works on its own copy, so Start stays as it is and calls can be nested to change several areas.
AreaColors with(AreaColors colors, int area, Attribute attribute) {
    colors[area] = attribute;
    return colors;
}

// The note names the colours the area has after the undo, not those taken away. The first argument
// is true for an undo and false for a redo.
std::string undoneNote(int area, Attribute colors) {
    return steppedAreaNote(true, schemeAreaName(area), attributeText(colors));
}

}  // namespace

TEST(EditUndo, UndoWalksBackThroughEveryChangeSelectingTheAreaItTouchedAndRedoForward) {
    // Area 0 starts as foreground 3 on background 1 and area 2 as 5 on 3; the changes below make
    // them 4 on 1 and 5 on 4.
    const Attribute area0 = Start[0], area2 = Start[2];
    const Attribute area0Up{area0.foreground + 1, area0.background, false};
    const Attribute area2Right{area2.foreground, area2.background + 1, false};
    const AreaColors both = with(with(Start, 0, area0Up), 2, area2Right);
    struct Case {
        const char* name;
        Keys keys;
        AreaColors colors;
        int selected;
        std::string note;
    };
    // Moving the selection is not a step of its own: two undos take back a Right and an Up with
    // PgDn between them. An undo selects the area it changed, so after five more PgDn, at area 7,
    // it returns to area 2. Alt+G is one step for all areas, and a grid closed with Esc is none.
    const Case cases[] = {
        {"nothing to undo", Undo, Start, 0, std::string(NothingToUndoNote)},
        {"one change undone", keys::up + Undo, Start, 0, undoneNote(0, area0)},
        {"the capital U too", keys::up + keys::typed("U"), Start, 0, undoneNote(0, area0)},
        {"the area it touched is selected", keys::up + keys::pageDown * 2 + keys::right + keys::pageDown * 5 + Undo,
         with(Start, 0, area0Up), 2, undoneNote(2, area2)},
        {"back to the colours as loaded", keys::up + keys::pageDown * 2 + keys::right + Undo * 2, Start, 0,
         undoneNote(0, area0)},
        {"and no further", keys::up + keys::pageDown * 2 + keys::right + Undo * 3, Start, 0,
         std::string(NothingToUndoNote)},
        {"redo", keys::up + keys::pageDown * 2 + keys::right + Undo * 2 + Redo, with(Start, 0, area0Up), 0,
         steppedAreaNote(false, schemeAreaName(0), attributeText(area0Up))},
        {"redo all", keys::up + keys::pageDown * 2 + keys::right + Undo * 2 + Redo * 2, both, 2,
         steppedAreaNote(false, schemeAreaName(2), attributeText(area2Right))},
        {"nothing to redo", keys::up + Redo, with(Start, 0, area0Up), 0, std::string(NothingToRedoNote)},
        {"a new change drops the redo", keys::up + Undo + keys::down + Redo,
         with(Start, 0, {area0.foreground - 1, area0.background, false}), 0, std::string(NothingToRedoNote)},
        {"Alt+G undone", keys::pageDown * 4 + keys::altG + Undo, Start, 0, steppedAreasNote(true, AreaCount)},
        {"Alt+D undone", keys::pageDown * 3 + keys::altD + Undo, Start, 3, undoneNote(3, Start[3])},
        {"a pair taken from the grid", keys::pageDown + F3 + keys::down + keys::enter + keys::pageDown + Undo, Start, 1,
         undoneNote(1, Start[1])},
        {"the grid put back is no change", keys::up + F3 + keys::down + keys::esc + Undo, Start, 0,
         undoneNote(0, area0)},
    };
    // Colours, selection and note are checked together, because an undo or redo sets all three.
    for (const Case& c : cases) {
        const Edit edit = editAfter(c.keys);
        EXPECT_EQ(edit.session.colors(), c.colors) << c.name;
        EXPECT_EQ(edit.session.selectedArea(), c.selected) << c.name;
        EXPECT_EQ(edit.session.note(), c.note) << c.name;
    }
}

// An arrow that could go no further changed nothing, so undo does not
// spend a press on it: each press of U takes back one real change.
TEST(EditUndo, AKeyThatChangedNothingIsNotUndone) {
    // From foreground 3 to 15 is 12 real steps; the script presses Up 17 times.
    const int steps = Attribute::HighestForeground - Start[0].foreground;
    const Keys pastTheTop = keys::up * (steps + 5);
    // If the five idle presses were recorded, 12 undos would take back just seven real steps and
    // stop at foreground 8.
    EXPECT_EQ(editAfter(pastTheTop + Undo * steps).session.colors(), Start);
    // One undo fewer leaves foreground 4, so an undo takes back a single step and not the whole
    // run of presses.
    EXPECT_EQ(editAfter(pastTheTop + Undo * (steps - 1)).session.colors()[0].foreground, Start[0].foreground + 1);
    EXPECT_EQ(editAfter(keys::altG + keys::altG + Undo).session.colors(), Start) << "the second Alt+G changed nothing";
}

// A step of F2 is a change like any other; undoing it puts back the scheme
// on view before it, so F2 goes on from there and still comes back to the
// colours from before the first step.
TEST(EditUndo, UndoingAStepOfF2PutsBackTheSchemeOnViewBeforeIt) {
    // Three F2 show index 2; the undo brings back index 1 with its colours.
    const Edit stepped = editAfter(keys::f2 * 3 + Undo);
    EXPECT_EQ(stepped.session.shownScheme(), std::optional<std::size_t>(1));
    EXPECT_EQ(stepped.session.colors(), BuiltinSchemes[1].colors);
    // Undoing the first step as well leaves no scheme on view, as before the first F2.
    EXPECT_EQ(editAfter(keys::f2 * 3 + Undo * 3).session.shownScheme(), std::nullopt);
    EXPECT_EQ(editAfter(keys::f2 * 3 + Undo * 3).session.colors(), Start);

    const int schemes = static_cast<int>(BuiltinSchemes.size());
    // The Up ends the scheme on view and the undo restores it at index 1. From there schemes - 2
    // presses reach the last scheme and one more the user's own colours; had F2 started again from
    // the top, this count would stop short.
    const Edit round = editAfter(keys::f2 * 2 + keys::up + Undo + keys::f2 * (schemes - 1));
    EXPECT_EQ(round.session.colors(), Start) << "after the last scheme, the colours from before the first F2";
    EXPECT_EQ(round.session.note(), OwnColorsNote);
    // The step from the last scheme back to the user's own colours can be undone too, and the last
    // scheme is on view again.
    EXPECT_EQ(editAfter(keys::f2 * (schemes + 1) + Undo).session.shownScheme(),
              std::optional<std::size_t>(schemes - 1));
}

TEST(EditUndo, ShiftF2StepsBackThroughTheSchemesToYourOwnColours) {
    const int schemes = static_cast<int>(BuiltinSchemes.size());
    // Going backwards from the user's own colours wraps round to the last scheme.
    EXPECT_EQ(editAfter(ShiftF2).session.shownScheme(), std::optional<std::size_t>(schemes - 1));
    EXPECT_EQ(editAfter(ShiftF2).session.colors(), BuiltinSchemes[schemes - 1].colors);
    EXPECT_EQ(editAfter(keys::f2 * 3 + ShiftF2).session.shownScheme(), std::optional<std::size_t>(1));
    // One step back from the first scheme leaves the list, and the user's own colours return with
    // their note.
    const Edit back = editAfter(keys::f2 + ShiftF2);
    EXPECT_EQ(back.session.colors(), Start);
    EXPECT_EQ(back.session.shownScheme(), std::nullopt);
    EXPECT_EQ(back.session.note(), OwnColorsNote);
}

TEST(EditUndo, TheStatusNotesSayWhatTheLastKeyDidOrWhyItCouldNot) {
    // Area 0 sits at both upper bounds and area 1 at both lower ones, so a single arrow is already
    // refused.
    AreaColors atBounds = Start;
    atBounds[0] = {Attribute::HighestForeground, Attribute::HighestBackground, false};
    atBounds[1] = {0, 0, false};
    struct Case {
        const char* name;
        Keys keys;
        std::string note;
        int changed;
    };
    // `changed` counts areas that differ from the colours loaded, so a refused arrow leaves 0 and
    // a second Alt+D still leaves 1. The Down after a refused Up moves from 15 to 14 and clears
    // the note; a time-out is not a key and keeps it.
    const Case cases[] = {
        {"nothing yet", {}, "", 0},
        {"the brightest text colour", keys::up, "White is the brightest text colour", 0},
        {"the brightest background", keys::right, "Light Grey is the brightest background", 0},
        {"the darkest text colour", keys::pageDown + keys::down, "Black is the darkest text colour", 0},
        {"the darkest background", keys::pageDown + keys::left, "Black is the darkest background", 0},
        {"a note lasts one key", keys::up + keys::down, "", 1},
        {"Alt+G", keys::altG, std::string(GlobalDefaultNote), AreaCount},
        {"Alt+D", keys::altD, areaDefaultNote(schemeAreaName(0), true), 1},
        {"Alt+D on an area at its default", keys::altD * 2, areaDefaultNote(schemeAreaName(0), false), 1},
        {"a time-out keeps the note", keys::up + TimeOut, "White is the brightest text colour", 0},
    };
    for (const Case& c : cases) {
        const Edit edit = editAfter(c.keys, atBounds);
        EXPECT_EQ(edit.session.note(), c.note) << c.name;
        EXPECT_EQ(edit.session.changedAreas(), c.changed) << c.name;
    }
    // Loaded with the defaults, the session has nothing for Alt+G to change, and the note says so
    // instead of reporting a reset.
    EXPECT_EQ(editAfter(keys::altG + keys::altG, DefaultScheme.colors).session.note(), AlreadyDefaultsNote);
}

// Esc asks only where there is something to lose: with every colour as
// loaded (never changed, or changed and undone) it quits at once.
TEST(EditUndo, EscWithNothingChangedQuitsAtOnce) {
    const EditEffect quit{EditEffect::Kind::quit};
    // Up followed by Down counts as unchanged although two changes were made: what matters is
    // whether the colours equal those loaded, not whether there is something to undo.
    for (const Keys& unchanged : {Keys{}, keys::up + Undo, keys::up + keys::down, keys::pageDown * 3}) {
        const Edit edit = editAfter(unchanged + keys::esc);
        EXPECT_EQ(edit.session.question(), Question::none);
        // back() on an empty list is undefined, so the test must stop here if no effect came.
        ASSERT_FALSE(edit.effects.empty());
        // Looks at the last effect, because PgDn and undo put wake-ups before the quit.
        EXPECT_EQ(edit.effects.back(), quit);
    }
    const Edit asked = editAfter(keys::up + keys::esc);
    EXPECT_EQ(asked.session.question(), Question::quitWithoutSaving);
    EXPECT_EQ(editAfter(keys::f2 + keys::esc).session.question(), Question::quitWithoutSaving)
        << "a scheme on view is a change";
}

// The help changes nothing: while it is shown only F1 and Esc act, and
// they close it; a request to end still ends the run.
TEST(EditUndo, TheHelpChangesNothingAndF1OrEscClosesIt) {
    // Keys that would edit, select, step, undo or save if the help were not shown.
    const Keys keysMeanwhile = keys::up + keys::pageDown + keys::altG + keys::f2 + Undo + keys::f4 +
                               Keys{InputEvent::click(6, 7), InputEvent::wheel(false)};
    // The Up before F1 leaves one change, which the keys under the help must neither undo nor add
    // to.
    const Edit shown = editAfter(keys::up + keys::f1 + keysMeanwhile);
    EXPECT_TRUE(shown.session.helpShown());
    EXPECT_EQ(shown.session.colors(), editAfter(keys::up).session.colors());
    EXPECT_EQ(shown.session.selectedArea(), 0);
    for (const EditEffect& effect : shown.effects) EXPECT_NE(effect.kind, EditEffect::Kind::save);
    for (const Keys& closing : {keys::f1, keys::esc}) {
        // With that change made, an Esc that reached the edit would open the question; finding
        // none shows that the help used it up.
        const Edit closed = editAfter(keys::up + keys::f1 + keysMeanwhile + closing);
        EXPECT_FALSE(closed.session.helpShown());
        EXPECT_EQ(closed.session.question(), Question::none) << "Esc closed the help and asked nothing";
        // One Up before the help and one after it take foreground 3 to 5, so the closing key
        // itself edits nothing.
        EXPECT_EQ(editAfter(keys::up + keys::f1 + closing + keys::up).session.colors()[0].foreground,
                  Start[0].foreground + 2)
            << "editing goes on";
    }
    // A request to end passes through the help with its signal number unchanged.
    EXPECT_EQ(editAfter(keys::f1 + Keys{InputEvent::endBy(15)}).effects,
              (EditEffects{{EditEffect::Kind::endBySignal, 15}}));
}

// Selecting an area marks it and asks to be woken; the time-out ends the
// mark. A key in between acts at once and leaves the mark as it is.
TEST(EditUndo, ASelectedAreaIsMarkedUntilTheTimeOut) {
    // The third field is the delay after which the edit wants its time-out event.
    const EditEffect wake{EditEffect::Kind::wakeAfter, 0, SelectionMarkMs};
    EditSession session(Start, "");
    EXPECT_FALSE(session.selectionMarked());
    // begin() marks the area selected at the start and returns the wake-up that will end the mark;
    // before it nothing is marked.
    EXPECT_EQ(session.begin(), EditEffects{wake});
    EXPECT_TRUE(session.selectionMarked());
    // The arrow returns no effect at all, so it does not ask for a second wake-up while the first
    // is pending.
    EXPECT_EQ(session.handle(keys::up.front()), EditEffects{});
    EXPECT_TRUE(session.selectionMarked()) << "an edit acts without ending the mark";
    EXPECT_EQ(session.handle(TimeOut.front()), EditEffects{});
    EXPECT_FALSE(session.selectionMarked());
    // The edit made during the mark outlives the time-out.
    EXPECT_EQ(session.colors()[0].foreground, Start[0].foreground + 1);

    struct Case {
        const char* name;
        Keys keys;
        bool marks;
    };
    // PgUp at area 0 marks although the selection cannot move, and so do undo and Alt+G, which
    // select an area themselves. F2 changes colours without selecting, so it does not mark.
    const Case cases[] = {
        {"PgDn", keys::pageDown, true},
        {"PgUp at the first area", keys::pageUp, true},
        {"a click on the miniature", {InputEvent::click(6, 7)}, true},
        {"the wheel", {InputEvent::wheel(false)}, true},
        {"an undo", keys::up + TimeOut + Undo, true},
        {"Alt+G, which selects the first area", keys::altG, true},
        {"an arrow", keys::right, false},
        {"a click outside the miniature", {InputEvent::click(1, 30)}, false},
        {"F2", keys::f2, false},
    };
    for (const Case& c : cases) {
        // The leading time-out makes sure that no mark is on, so one found afterwards comes from
        // the case's own keys.
        const Edit edit = editAfter(TimeOut + c.keys);
        EXPECT_EQ(edit.session.selectionMarked(), c.marks) << c.name;
        // A mark must come with exactly one wake-up, or nothing would end it; without a mark none
        // may be asked for.
        EXPECT_EQ(std::count(edit.effects.begin(), edit.effects.end(), wake), c.marks ? 1 : 0) << c.name;
        EXPECT_FALSE(editAfter(TimeOut + c.keys + TimeOut).session.selectionMarked()) << c.name;
    }
}
