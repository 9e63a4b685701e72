// What the screen shows of the edit's help, its mark on the selected area,
// its status line and the note for an area with no piece in the miniature.

#include "driver/help_view.h"

#include <gtest/gtest.h>

#include "config/builtin_schemes.h"
#include "driver/edit_view.h"
#include "driver/key_commands.h"
#include "driver/messages.h"
#include "screen/preview.h"
#include "screen/screen_layout.h"
#include "support/screen_text.h"
#include "support/script_keys.h"
#include "support/scripted_device.h"

namespace {

constexpr const char* BackupStatus = "Backup file 123_CNF.BK1 exists";

ScreenImage drawn(const EditSession& session) {
    ScriptedDevice device;
    TextScreen screen(device);
    drawEditSession(screen, session);
    return screen.image();
}

ScreenImage screenAfter(const Keys& script, BrightColors bright = BrightColors::shown) {
    EditSession session(DefaultScheme.colors, BackupStatus, bright);
    for (const InputEvent& event : script) session.handle(event);
    return drawn(session);
}

// The help's rows, inside its box.
std::vector<std::string> helpRows(const ScreenImage& image) {
    std::vector<std::string> rows;
    for (int row = HelpRegion.row + 1; row < HelpRegion.row + HelpRegion.rows - 1; ++row) {
        std::string text = rowText(image, row, HelpRegion.column + 1, HelpRegion.column + HelpRegion.width - 2);
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

// Whether the rows hold `wanted`, which may go on from one row to the next.
bool containsRow(const std::vector<std::string>& rows, const std::string& wanted) {
    std::string joined;
    for (const std::string& row : rows) {
        const std::size_t text = row.find_first_not_of(' ');
        if (text != std::string::npos) joined += row.substr(text) + " ";
    }
    return joined.find(wanted) != std::string::npos;
}

}  // namespace

TEST(HelpView, F1ShowsEveryKeyOverTheMiniatureAndWhatTheStatusLineSaidAtStartUp) {
    const Keys opened = keys::up + keys::f1;
    for (const BrightColors bright : {BrightColors::shown, BrightColors::asBold}) {
        const ScreenImage shown = screenAfter(opened, bright);
        const std::vector<std::string> rows = helpRows(shown);
        for (const KeyRow& key : KeyTable) {
            EXPECT_TRUE(containsRow(rows, std::string(key.names))) << key.names;
            EXPECT_TRUE(containsRow(rows, std::string(key.brief))) << key.names;
        }
        EXPECT_TRUE(containsRow(rows, BackupStatus));
        EXPECT_EQ(containsRow(rows, std::string(BrightAsBoldNote)), bright == BrightColors::asBold);
        EXPECT_EQ(shown.at(HelpRegion.row, HelpRegion.column).glyph, 0xDA);
        EXPECT_EQ(shown.at(HelpRegion.row + HelpRegion.rows - 1, HelpRegion.column + HelpRegion.width - 1).glyph, 0xD9);
        // The panel, the legend and the readout stay in sight beside it.
        EXPECT_EQ(labelShown(shown), AreaTable[0].label);
        EXPECT_EQ(statusShown(shown), "1 area changed, not saved");
    }
    const ScreenImage before = screenAfter(keys::up);
    EXPECT_EQ(screenAfter(opened + keys::f1).cells, before.cells) << "closed, the screen is as it was";
    EXPECT_EQ(screenAfter(opened + keys::esc).cells, before.cells);
}

// The mark paints the selected area's pieces in swapped colours, or on the
// opposite background where a swap would keep the background, and the
// pieces are drawn in their own colours again once it has gone.
TEST(HelpView, TheMarkPaintsTheSelectedAreasPiecesInColoursThatDiffer) {
    for (int text = 0; text < 16; ++text)
        for (int back = 0; back < 8; ++back) {
            const Attribute marked = markedColors({text, back, true});
            EXPECT_FALSE(marked.blink);
            EXPECT_NE(marked.background, back) << text << " on " << back;
            EXPECT_NE(marked.foreground & 7, marked.background) << text << " on " << back << ": its text shows";
        }
    EditSession session(DefaultScheme.colors, BackupStatus);
    session.begin();
    session.handle(keys::pageDown.front());
    session.handle(keys::pageDown.front());  // the cell pointer, at row 6, column 5
    const Attribute own = DefaultScheme.colors[2];
    const Attribute marked = markedColors(own);
    const ScreenImage markedScreen = drawn(session);
    EXPECT_EQ(markedScreen.at(6, 5).background, marked.background);
    EXPECT_EQ(markedScreen.at(6, 5).foreground, marked.foreground);
    EXPECT_EQ(markedScreen.at(6, 1).background, DefaultScheme.colors[1].background) << "area 1 unmarked";
    session.handle(InputEvent::timeOut());
    const ScreenImage after = drawn(session);
    EXPECT_EQ(after.at(6, 5).background, own.background);
    EXPECT_EQ(after.at(6, 5).foreground, own.foreground);
}

TEST(HelpView, AnAreaWithNoPieceInTheMiniatureSaysSo) {
    const auto note = [](const ScreenImage& image) {
        const ScreenRegion& region = MiniatureNoteRegion;
        std::string text = rowText(image, region.row, region.column, region.column + region.width - 1);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    for (int area = 0; area < AreaCount; ++area) {
        const ScreenImage shown = screenAfter(keys::pageDown * area);
        EXPECT_EQ(note(shown), hasPiece(area) ? "" : std::string(NotInMiniatureNote)) << area;
    }
    EXPECT_FALSE(hasPiece(9));
    EXPECT_TRUE(hasPiece(8) && hasPiece(10));
}

// The status line, with no note and no scheme, counts the areas changed,
// and with none, says what it said at start-up.
TEST(HelpView, TheStatusLineSaysWhereThingsStand) {
    const struct {
        const char* name;
        Keys keys;
        BrightColors bright;
        std::string status;
    } cases[] = {
        {"start-up", {}, BrightColors::shown, BackupStatus},
        {"start-up with eight colours", {}, BrightColors::asBold, std::string(BrightAsBoldNote)},
        {"one area", keys::up, BrightColors::shown, "1 area changed, not saved"},
        {"three areas", keys::up + keys::pageDown + keys::up + keys::pageDown + keys::right,
         BrightColors::shown, "3 areas changed, not saved"},
        {"changed and undone", keys::up + keys::typed("u") + keys::pageDown, BrightColors::asBold,
         std::string(BrightAsBoldNote)},
        {"a note", keys::up + keys::altG, BrightColors::shown, std::string(GlobalDefaultNote)},
        {"a scheme", keys::f2, BrightColors::shown, schemeStatusLine(BuiltinSchemes[0].name)},
    };
    for (const auto& c : cases) EXPECT_EQ(statusShown(screenAfter(c.keys, c.bright)), c.status) << c.name;
    EXPECT_LE(BrightAsBoldNote.size(), static_cast<std::size_t>(StatusRegion.width));
    EXPECT_LE(steppedAreaNote(true, "Set Scr Sub-Menu Key Letters", "Light Magenta on Light Grey blinking").size(),
              static_cast<std::size_t>(StatusRegion.width));
    EXPECT_EQ(steppedAreaNote(true, "Cell Pointer", "Black on Cyan"), "Undone: Cell Pointer back to Black on Cyan");
}
