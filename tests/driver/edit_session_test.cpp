// The edit as transitions of its state: each key, click and request to end
// from a given state to the next, and what the edit asks the program to do,
// with no device and no file.

#include "driver/edit_session.h"

#include <signal.h>

#include <ostream>

#include <gtest/gtest.h>

#include "config/builtin_schemes.h"
#include "support/script_keys.h"

namespace {

constexpr const char* BackupStatus = "Backup file 123_CNF.BK1 exists";

// Colours away from every bound of the arrows and from 123's defaults; area
// 7 blinks.
const AreaColors Start = [] {
    // Foregrounds run from 3 to 12 of 0 to 15 and backgrounds from 1 to 6 of 0 to 7, so one step
    // of an arrow in either direction really moves; a test that expects a change of 1 relies on
    // this.
    AreaColors colors{};
    for (int area = 0; area < AreaCount; ++area) colors[area] = {3 + area % 10, 1 + area % 6, area == 7};
    return colors;
}();

// What a script leaves behind: the session for its state, and the effects apart from wake-ups so
// that they can be compared whole.
struct Edit {
    EditSession session;
    EditEffects effects;  // of every event, in their order, but for the wake-ups
    int wakeUps = 0;      // how many times the edit asked to be woken
};

// Plays the script on a new session, so it must hold the whole history a test needs. begin() is
// not called; what is seen comes from handle() alone.
Edit editAfter(const Keys& script, const AreaColors& start = Start) {
    Edit edit{EditSession(start, BackupStatus), {}};
    for (const InputEvent& event : script)
        for (const EditEffect& effect : edit.session.handle(event)) {
            // Selecting an area asks for a wake-up. Left among the effects, it would break the
            // tests that expect none after PgDn, or exactly a save and a quit.
            if (effect.kind == EditEffect::Kind::wakeAfter)
                ++edit.wakeUps;
            else
                edit.effects.push_back(effect);
        }
    return edit;
}

// `colors` with one area's byte replaced.
AreaColors withArea(AreaColors colors, int area, std::uint8_t byte) {
    // The low hex digit is the foreground and the high one the background: 0x31 is foreground 1 on
    // background 3.
    colors[area] = Attribute::fromByte(byte);
    return colors;
}

const EditEffects Quits{{EditEffect::Kind::quit}};
// The order counts in the comparison: a quit handed out before the save would not match.
const EditEffects SavesAndQuits{{EditEffect::Kind::save}, {EditEffect::Kind::quit}};

}  // namespace

// An area's colours in a failure message, as its byte.
void PrintTo(const Attribute& colors, std::ostream* out) {
    // High four bits first, then the low four, so foreground 15 on background 3 prints as 0x3F.
    // The function stands outside the unnamed namespace because googletest finds PrintTo by
    // argument-dependent lookup, which does not search there.
    static const char digits[] = "0123456789ABCDEF";
    *out << "0x" << digits[colors.byte() >> 4] << digits[colors.byte() & 15];
}

TEST(EditSession, EveryEditKeyStepsTheSelectedColourWithinItsBounds) {
    // These cases start from the defaults and not from Start, because the expected bytes are
    // counted from them: area 0 is 0x30 and area 1 is 0x17.
    const AreaColors defaults = DefaultScheme.colors;
    struct Case {
        const char* name;
        Keys keys;
        int area;
        std::uint8_t byte;  // of that area afterwards; every other area as at the start
    };
    // Presses beyond a bound are held, not wrapped. Area 1 starts at 0x17: seven Downs bring the
    // foreground to 0 and the eighth leaves 0x10; six Rights bring the background to 7 and three
    // more leave 0x77. The Up or Down after a selection key shows by the changed byte which area
    // was selected.
    const Case cases[] = {
        {"Up once", keys::up, 0, 0x31},
        {"Shift+Up is Up", keys::pressed(keyPress(Key::up, Modifier::shift)), 0, 0x31},
        {"Up past 15", keys::up * 20, 0, 0x3F},
        {"Down past 0", keys::pageDown + keys::down * 8, 1, 0x10},
        {"Right past 7", keys::pageDown + keys::right * 9, 1, 0x77},
        {"Left past 0", keys::left * 5, 0, 0x00},
        {"Alt+D resets the selected area", keys::up + keys::left + keys::altD, 0, 0x30},
        {"PgUp at area 0 stays", keys::pageUp + keys::up, 0, 0x31},
        {"PgDn then PgUp", keys::pageDown * 2 + keys::pageUp + keys::up, 1, 0x18},
        {"25 PgDn end at area 21", keys::pageDown * 25 + keys::down, 21, 0x07},
        {"Alt+G reselects area 0", keys::pageDown * 3 + keys::left + keys::altG + keys::up, 0, 0x31},
    };
    for (const Case& c : cases) {
        const Edit edit = editAfter(c.keys, defaults);
        // Comparing the whole table also catches a key that changes an area other than the
        // selected one.
        EXPECT_EQ(edit.session.colors(), withArea(defaults, c.area, c.byte)) << c.name;
        EXPECT_EQ(edit.session.selectedArea(), c.area) << c.name;
        EXPECT_TRUE(edit.effects.empty()) << c.name;
    }
}

TEST(EditSession, TheArrowsKeepAnAreaBlinkingAndTheDefaultsDoNot) {
    // Start has area 7 blinking, and seven PgDn from area 0 select it.
    const Keys toArea7 = keys::pageDown * 7;
    EXPECT_TRUE(editAfter(toArea7 + keys::up + keys::left).session.colors()[7].blink);
    // A reset takes over the blink bit of the default along with its two colours.
    EXPECT_FALSE(editAfter(toArea7 + keys::altD).session.colors()[7].blink);
    // Area 0 is selected here, so area 7 loses its blink without being the selected one.
    EXPECT_FALSE(editAfter(keys::altG).session.colors()[7].blink);
}

TEST(EditSession, AltGResetsEveryAreaAndAltDOnlyTheSelected) {
    // Area 1 takes its default while the others keep their Start colours, which differ from the
    // defaults.
    EXPECT_EQ(editAfter(keys::pageDown + keys::altD).session.colors(),
              withArea(Start, 1, DefaultScheme.colors[1].byte()));
    // Area 4 is selected before Alt+G, so finding area 0 selected afterwards shows that the key
    // moved the selection.
    const Edit reset = editAfter(keys::pageDown * 4 + keys::altG);
    EXPECT_EQ(reset.session.colors(), DefaultScheme.colors);
    EXPECT_EQ(reset.session.selectedArea(), 0);
}

TEST(EditSession, F2StepsThroughTheBuiltInSchemesAndBackToTheColoursBefore) {
    // The result is dereferenced without a check, so the name must be that of a built-in scheme.
    const auto scheme = [](std::string_view name) { return findBuiltinScheme(name)->colors; };
    const int schemes = static_cast<int>(BuiltinSchemes.size());
    AreaColors startUp = Start;
    // Changes the copy in place, giving the colours expected after one Up on area 0.
    foregroundUp(startUp, 0);
    // `shown` is the index of the scheme on view, or nullopt when the colours are the user's own.
    struct Case {
        const char* name;
        Keys keys;
        AreaColors colors;
        std::optional<std::size_t> shown;
        int selected;
    };
    // The round has one stop more than there are schemes, the user's own colours, hence schemes +
    // 1 presses to come back. Amber has index 4 and needs five presses in a row; one F2, a PgDn or
    // click, and four more F2 still reach it, but after an edit all five are needed again.
    const Case cases[] = {
        {"F2 once: the first in the list", keys::f2, BuiltinSchemes[0].colors, 0, 0},
        {"F2 five times", keys::f2 * 5, scheme("amber"), 4, 0},
        {"F2 after the last: the colours as they were", keys::f2 * (schemes + 1), Start, std::nullopt, 0},
        {"selection keys keep the stepping", keys::f2 + keys::pageDown * 3 + keys::f2 * 4, scheme("amber"), 4, 3},
        {"an edit goes on from the scheme", keys::f2 * 5 + keys::pageDown * 2 + keys::up,
         withArea(scheme("amber"), 2, 0x6F), std::nullopt, 2},
        {"after an edit F2 starts again", keys::f2 * 5 + keys::up + keys::f2 * 5, scheme("amber"), 4, 0},
        {"the colours before include edits", keys::up + keys::f2 * (schemes + 1), startUp, std::nullopt, 0},
        {"a click keeps the stepping", keys::f2 + Keys{InputEvent::click(6, 7)} + keys::f2 * 4, scheme("amber"), 4, 2},
    };
    for (const Case& c : cases) {
        const Edit edit = editAfter(c.keys);
        EXPECT_EQ(edit.session.colors(), c.colors) << c.name;
        EXPECT_EQ(edit.session.shownScheme(), c.shown) << c.name;
        EXPECT_EQ(edit.session.selectedArea(), c.selected) << c.name;
    }
}

// Every key that changes a colour ends the scheme on view, so that the
// next F2 starts the list again and the one after the last brings back
// what the user made, not the colours from before the first F2.
TEST(EditSession, EveryColourKeyEndsTheSchemeOnView) {
    const int schemes = static_cast<int>(BuiltinSchemes.size());
    // The four arrows and the two resets; F2 is left out because it moves to another scheme
    // instead of ending the stepping.
    const std::pair<const char*, Keys> colourKeys[] = {
        {"Left", keys::left}, {"Right", keys::right}, {"Up", keys::up},
        {"Down", keys::down}, {"Alt+D", keys::altD},  {"Alt+G", keys::altG},
    };
    for (const auto& [name, key] : colourKeys) {
        // The key on the first scheme, area 1 selected so that Alt+G's own
        // change of the selection shows too.
        const Keys onScheme = keys::pageDown + keys::f2 + key;
        // The colours to come back to: the first scheme with this key's change applied.
        const Edit made = editAfter(onScheme);
        EXPECT_EQ(made.session.shownScheme(), std::nullopt) << name;
        // Index 0 tells a new start from a continued round, which would show index 1.
        EXPECT_EQ(editAfter(onScheme + keys::f2).session.shownScheme(), std::optional<std::size_t>(0))
            << name << ": F2 starts again";
        // A full round after the edit must end on the edited colours. The F4 after it shows that
        // saving works from there, and it leaves the colours as they are.
        const Edit back = editAfter(onScheme + keys::f2 * (schemes + 1) + keys::f4);
        EXPECT_EQ(back.session.colors(), made.session.colors()) << name << ": what the user made";
        EXPECT_EQ(back.effects, SavesAndQuits) << name;
    }
}

TEST(EditSession, KeysOutsideTheTableChangeNothing) {
    // Near misses of keys that do act: Shift+F4 is not F4, and Control+Up is not Up although
    // Shift+Up is.
    const Keys others = keys::typed("a7H>") + keys::enter + keys::backspace + keys::tab + keys::home +
                        keys::pressed(keyPress(Key::f5)) + keys::shiftF4 + keys::pressed(controlKey('e')) +
                        keys::pressed(*altKey('y')) +
                        keys::pressed(keyPress(Key::up, Modifier::control));
    // The state is moved away from the start, to area 1 and the second scheme, so that a key which
    // reset either would be noticed.
    const Keys before = keys::pageDown + keys::f2 * 2;
    const Edit edit = editAfter(before + others);
    // The same opening without the other keys gives the colours to compare with.
    const Edit reference = editAfter(before);
    EXPECT_EQ(edit.session.colors(), reference.session.colors());
    EXPECT_EQ(edit.session.selectedArea(), 1);
    EXPECT_EQ(edit.session.shownScheme(), std::optional<std::size_t>(1));
    EXPECT_EQ(edit.session.question(), Question::none);
    EXPECT_TRUE(edit.effects.empty());
}

// The question takes the next input whole, whatever it is: a key with a
// scan code is one answer, and nothing of it acts afterwards.
TEST(EditSession, EscAsksAndOnlyYAnswersYes) {
    // The Up is needed: Esc asks only when some colour differs from those loaded, and otherwise
    // quits at once.
    const Edit asked = editAfter(keys::up + keys::esc);
    EXPECT_EQ(asked.session.question(), Question::quitWithoutSaving);
    EXPECT_TRUE(asked.effects.empty());
    struct Case {
        const char* name;
        Keys answer;
        bool yes;
    };
    // A plain y in either case is the one yes. With Alt or Control it is a no, and keys that would
    // save, edit or select in the normal state are used up as a no.
    const Case cases[] = {
        {"y", keys::typed("y"), true},
        {"Y", keys::typed("Y"), true},
        {"n", keys::typed("n"), false},
        {"Enter", keys::enter, false},
        {"Esc", keys::esc, false},
        {"F4 saves nothing", keys::f4, false},
        {"Up is not applied", keys::up, false},
        {"H, whose code is Up's scan code", keys::typed("H"), false},
        {"Alt+Y", keys::pressed(*altKey('y')), false},
        {"Ctrl+Y", keys::pressed(controlKey('y')), false},
        {"a click selects nothing", {InputEvent::click(6, 7)}, false},
        {"the wheel moves nothing", {InputEvent::wheel(false)}, false},
    };
    // A time-out is the exception to the rule that any input answers: the question stays open.
    EXPECT_EQ(editAfter(keys::up + keys::esc + Keys{InputEvent::timeOut()}).session.question(),
              Question::quitWithoutSaving)
        << "time passing answers nothing";
    for (const Case& c : cases) {
        const Edit answered = editAfter(keys::up + keys::esc + c.answer);
        EXPECT_EQ(answered.session.question(), Question::none) << c.name;
        // A yes quits without a save effect, and a no asks nothing of the program.
        EXPECT_EQ(answered.effects, c.yes ? Quits : EditEffects{}) << c.name;
        EXPECT_EQ(answered.session.colors(), asked.session.colors()) << c.name << ": the edit is kept";
        // Had the answer also acted, the click would have selected area 2 and the wheel area 1.
        EXPECT_EQ(answered.session.selectedArea(), 0) << c.name;
        // Editing goes on after a no.
        if (!c.yes) {
            // Area 0 starts at foreground 3; the Up before the question and the one after it make
            // 5. An answer of Up that was applied as well would make 6.
            EXPECT_EQ(editAfter(keys::up + keys::esc + c.answer + keys::up).session.colors()[0].foreground,
                      Start[0].foreground + 2)
                << c.name;
        }
    }
}

TEST(EditSession, AClickSelectsTheAreaPaintedThereAndTheWheelStepsLikePgUpAndPgDn) {
    struct Case {
        const char* name;
        Keys events;
        int selected;
    };
    // Clicks are given as row, then column. Where a click should be ignored, one on the cell
    // pointer comes first, so that staying at area 2 differs from falling back to area 0. Column
    // 45 still belongs to the miniature and column 46 does not.
    const Case cases[] = {
        {"row number 1", {InputEvent::click(6, 1)}, 1},
        {"the cell pointer", {InputEvent::click(6, 7)}, 2},
        {"the negative value", {InputEvent::click(8, 31)}, 3},
        {"a column letter", {InputEvent::click(5, 18)}, 0},
        {"the bottom right corner of the miniature", {InputEvent::click(22, 45)}, 14},
        {"the panel is not the miniature", {InputEvent::click(6, 7), InputEvent::click(6, 55)}, 2},
        {"the title row", {InputEvent::click(6, 7), InputEvent::click(1, 30)}, 2},
        {"just right of the miniature", {InputEvent::click(6, 7), InputEvent::click(10, 46)}, 2},
        {"wheel down twice", {InputEvent::wheel(false), InputEvent::wheel(false)}, 2},
        {"wheel down then up", {InputEvent::wheel(false), InputEvent::wheel(false), InputEvent::wheel(true)}, 1},
        {"wheel up at the first area", {InputEvent::wheel(true)}, 0},
        {"wheel down past the last area", Keys(25, InputEvent::wheel(false)), 21},
        {"a click then the wheel", {InputEvent::click(6, 7), InputEvent::wheel(false)}, 3},
    };
    for (const Case& c : cases) {
        // The Up added to each script shows that edits go to the area the mouse selected, and not
        // merely that the selected number changed.
        const Edit edit = editAfter(c.events + keys::up);
        EXPECT_EQ(edit.session.selectedArea(), c.selected) << c.name;
        EXPECT_EQ(edit.session.colors()[c.selected].foreground, Start[c.selected].foreground + 1) << c.name;
    }
}

TEST(EditSession, WhileTheScreenCannotBeSeenEditsAndMovesAreDroppedButEscAsksAndF4Saves) {
    // Seen, this script would end with area 2 selected: the click selects area 1 and the wheel
    // moves one on. It mixes edits, resets, a scheme step and mouse input.
    const Keys blind = keys::up + keys::right + keys::pageDown + keys::altD + keys::altG + keys::f2 +
                       Keys{InputEvent::click(6, 1), InputEvent::wheel(false)};
    const Edit dropped = editAfter(unseen(blind));
    EXPECT_EQ(dropped.session.colors(), Start);
    EXPECT_EQ(dropped.session.selectedArea(), 0);
    EXPECT_EQ(dropped.session.shownScheme(), std::nullopt);
    // F4 saves and quits even though the dropped keys left the colours as they were loaded.
    EXPECT_EQ(editAfter(unseen(blind + keys::f4)).effects, SavesAndQuits);
    // The Up is seen, so there is a change to ask about; the Esc alone arrives unseen.
    EXPECT_EQ(editAfter(keys::up + unseen(keys::esc)).session.question(), Question::quitWithoutSaving);
    // The answer counts unseen too, so a user without a picture can still leave.
    EXPECT_EQ(editAfter(keys::up + unseen(keys::esc + keys::typed("y"))).effects, Quits);
}

TEST(EditSession, ARequestToEndEndsByItsSignalWhateverIsAsked) {
    struct Case {
        const char* name;
        Keys events;
        EditEffects effects;
    };
    // The effect carries the number of the signal that came. At the question these events are not
    // taken as an answer, and a lost terminal has an effect of its own, without a number.
    const Case cases[] = {
        {"interrupt while editing", keys::up + Keys{InputEvent::endBy(SIGINT)},
         {{EditEffect::Kind::endBySignal, SIGINT}}},
        {"hang-up at the question", keys::up + keys::esc + Keys{InputEvent::endBy(SIGHUP)},
         {{EditEffect::Kind::endBySignal, SIGHUP}}},
        {"the terminal gone under nohup", keys::up + keys::esc + Keys{InputEvent::terminalGone()},
         {{EditEffect::Kind::terminalGone}}},
        {"unseen", unseen(Keys{InputEvent::endBy(SIGTERM)}), {{EditEffect::Kind::endBySignal, SIGTERM}}},
    };
    // The lists must match exactly, so ending this way adds no save and no quit.
    for (const Case& c : cases) EXPECT_EQ(editAfter(c.events).effects, c.effects) << c.name;
}
