// The screen drawn from the state of the edit: the status line, the
// selected area's label and the question follow the edit alone.

#include "driver/edit_view.h"

#include <gtest/gtest.h>

#include "config/builtin_schemes.h"
#include "driver/messages.h"
#include "screen/screen_layout.h"
#include "support/screen_text.h"
#include "support/script_keys.h"
#include "support/scripted_device.h"

namespace {

// Given to the session as its start-up status, which the status line falls back on when there is
// no note, no scheme and no changed area.
constexpr const char* BackupStatus = "Backup file 123_CNF.BK1 exists";

// The screen as drawn after the edit took `script`, once the mark on the
// area selected last has gone.
ScreenImage screenAfter(const Keys& script, const AreaColors& start = DefaultScheme.colors) {
    EditSession session(start, BackupStatus);
    for (const InputEvent& event : script) session.handle(event);
    session.handle(InputEvent::timeOut());
    ScriptedDevice device;
    TextScreen screen(device);
    drawEditSession(screen, session);
    return screen.image();
}

// Reads the whole question region, both end columns included. Comparing the result with QuitPrompt
// therefore also holds the region's width to the prompt's exact length.
std::string promptShown(const ScreenImage& image) {
    const ScreenRegion& region = QuitQuestionRegion;
    return rowText(image, region.row, region.column, region.column + region.width - 1);
}

}  // namespace

TEST(EditView, TheStatusLineNamesTheSchemeOnViewUntilAnEditAndTheSelectionStays) {
    const struct {
        Keys keys;
        const char* status;
    } cases[] = {
        {{}, BackupStatus},
        {keys::pageDown * 2 + keys::f2 * 5, "Scheme: amber (F2 for the next)"},
        {keys::pageDown * 2 + keys::f2 * 5 + keys::up, "22 areas changed, not saved"},
        {keys::pageDown * 2 + keys::f2 * 5 + keys::up + keys::f2 * 3, "Scheme: monochrome (F2 for the next)"},
        {keys::pageDown * 2 + keys::f2 * static_cast<int>(BuiltinSchemes.size() + 1), OwnColorsNote.data()},
        {keys::pageDown * 2 + keys::f2 * static_cast<int>(BuiltinSchemes.size() + 1) + keys::pageDown, BackupStatus},
    };
    // One F2 more than there are schemes comes back to the starting colours, so nothing counts as
    // changed and the next PageDown brings the backup status back.
    for (const auto& c : cases) {
        const ScreenImage shown = screenAfter(c.keys);
        EXPECT_EQ(statusShown(shown), c.status);
        // Selection starts at area 0 and two PageDowns reach area 2, where F2 and Up leave it.
        // Only the last script ends on PageDown, its third, hence area 3.
        EXPECT_EQ(labelShown(shown), AreaTable[c.keys.empty() ? 0 : c.keys.back() == keys::pageDown.front() ? 3 : 2].label)
            << c.status;
    }
    EXPECT_EQ(screenAfter(keys::f2 * 5).at(6, 5).background, 6) << "the cell pointer painted in amber";
}

TEST(EditView, TheSelectedAreasLabelShowsInItsCurrentColours) {
    // Area 1 starts as 7 on 1. Up makes the text 8 and Right the background 2, the pair expected
    // in the cells below.
    const ScreenImage shown = screenAfter(keys::pageDown + keys::up + keys::right);
    EXPECT_EQ(labelShown(shown), AreaTable[1].label);
    EXPECT_EQ(shown.at(7, 50), (Cell{' ', 8, 2}));
    EXPECT_EQ(shown.at(6, 1).foreground, 8) << "the row number 1 belongs to area 1";
    EXPECT_EQ(shown.at(6, 1).background, 2);
    EXPECT_EQ(shown.at(7, 49).glyph, 0xDB) << "the panel edge stays";
}

// The question stands over the screen while it is asked, and once it is
// answered the screen is as it was before.
TEST(EditView, TheQuestionShowsWhileAskedAndLeavesTheScreenAsItWas) {
    const ScreenImage before = screenAfter(keys::up);
    const ScreenImage asking = screenAfter(keys::up + keys::esc);
    EXPECT_EQ(promptShown(asking), QuitPrompt);
    EXPECT_EQ(asking.at(QuitQuestionRegion.row, QuitQuestionRegion.column), (Cell{' ', 15, 4}));
    EXPECT_EQ(promptShown(before), std::string(QuitPrompt.size(), ' '));
    // Every one of these keys only closes the question. If Up also acted on the edit, area 0's
    // text would go from 1 to 2 and the cells would differ.
    for (const Keys& answer : {keys::typed("n"), keys::enter, keys::esc, keys::f4, keys::up})
        EXPECT_EQ(screenAfter(keys::up + keys::esc + answer).cells, before.cells);

    // Checks the question as text, apart from the drawn cells: it is empty except between Esc and
    // the answer.
    EditSession session(DefaultScheme.colors, BackupStatus);
    session.handle(keys::up.front());
    EXPECT_EQ(questionOf(session), "");
    session.handle(keys::esc.front());
    EXPECT_EQ(questionOf(session), QuitPrompt);
    session.handle(keys::typed("n").front());
    EXPECT_EQ(questionOf(session), "");
}
