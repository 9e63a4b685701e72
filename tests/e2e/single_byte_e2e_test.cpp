// The editor under a locale whose character set is not UTF-8, in a real
// terminal: every cell shows its glyph's stand-in, through the terminal's
// alternate character set where it has the line-drawing character, in the
// colours of the screen model.

#include <gtest/gtest.h>

#include <sstream>

#include "config/area_table.h"
#include "e2e/editor_model.h"
#include "e2e/tmux_session.h"
#include "screen/cp437_stand_ins.h"
#include "support/temp_dir.h"

namespace {

// The terminal type's alternate characters, as terminfo gives them.
std::string alternateCharactersOf(const std::string& term) {
    return commandOutput("TERM=" + shellQuote(term) + " tput acsc");
}

std::string standInDifferences(const CapturedScreen& captured, const ScreenImage& model, const std::string& acsc) {
    std::ostringstream out;
    int found = 0;
    for (int row = 1; row <= ScreenRows && found < 8; ++row)
        for (int column = 1; column <= ScreenColumns && found < 8; ++column) {
            const Cell& want = model.at(row, column);
            const CapturedCell& got = captured.at(row, column);
            const Cp437StandIn standIn = Cp437StandIns[want.glyph];
            std::string glyph(1, standIn.ascii);
            bool alternate = false;
            for (std::size_t at = 0; standIn.alternate != 0 && at + 1 < acsc.size(); at += 2)
                if (acsc[at] == standIn.alternate) {
                    glyph = std::string(1, acsc[at + 1]);
                    alternate = true;
                }
            const TerminalColor color = terminalColor(ColorDepth::eight, want.foreground, want.background);
            const bool blank = glyph == " " && !alternate;
            if (got.erased && blank) continue;  // tmux reports no colours there
            if (got.glyph == glyph && got.alternate == alternate && got.background == color.background &&
                (blank || (got.foreground == color.foreground && got.bold == color.bold)))
                continue;
            out << "(" << row << "," << column << ") want '" << glyph << "'" << (alternate ? " alternate " : " ")
                << color.foreground << "/" << color.background << ", got '" << got.glyph << "'"
                << (got.alternate ? " alternate " : " ") << got.foreground << "/" << got.background << "\n";
            ++found;
        }
    return out.str();
}

}  // namespace

TEST(SingleByteE2e, EveryCellShowsItsStandInInTheModelsColours) {
    Bytes config = withDefaultColors(arbitraryBytes(600, 18));
    config[AreaTable[3].attributeOffset] = 0x1E;  // yellow on blue: a bright text colour in bold
    const Keys keys = keys::pageDown + keys::right + keys::up;
    // Both terminal types have eight colours.
    const ScreenImage first = editorModelAfter(config, {}, false, true).screen;
    const ScreenImage edited = editorModelAfter(config, keys, false, true).screen;
    for (const std::string term : {"xterm", "linux"}) {
        TempDir folder;
        writeFile(folder.path() + "/123.CNF", config);
        TmuxSession session(folder.path(), "LANG=C LC_ALL= TERM=" + term + " " + std::string(PALETTEMASTER_BINARY));
        const std::string acsc = alternateCharactersOf(term);
        std::string differences;
        session.waitFor([&](const CapturedScreen& screen) {
            differences = standInDifferences(screen, first, acsc);
            return differences.empty();
        });
        EXPECT_EQ(differences, "") << term << ", the first screen";
        session.sendKeys({"NPage", "Right", "Up"});
        session.waitFor([&](const CapturedScreen& screen) {
            differences = standInDifferences(screen, edited, acsc);
            return differences.empty();
        });
        EXPECT_EQ(differences, "") << term << ", after some edits";
        session.sendKeys({"Escape"});
        ASSERT_TRUE(session.waitForText("OK to Lose Changes?")) << term;
        session.sendKeys({"y"});
        EXPECT_EQ(session.waitForExit(), 0) << term;
    }
}
