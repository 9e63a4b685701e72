// The key table is the one list of the editor's keys: the manual's list
// must name the same keys in the same order, and no key may be bound twice
// (the second binding would never act).

#include "driver/key_commands.h"

#include <string>

#include <gtest/gtest.h>

#include "driver/help_text.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The terms of the manual's KEYS section, font changes taken out:
// ".B PgUp\fR, \fBPgDn" reads "PgUp, PgDn".
std::vector<std::string> manualKeyNames() {
    std::ifstream manual(MANUAL_PAGE);
    std::vector<std::string> names;
    std::string line;
    bool inKeys = false;
    bool termNext = false;
    while (std::getline(manual, line)) {
        if (line.starts_with(".SH")) inKeys = line == ".SH KEYS";
        if (!inKeys) continue;
        if (termNext) {
            if (line.starts_with(".B ")) line.erase(0, 3);
            for (const std::string font : {"\\fR", "\\fB", "\\fI"})
                for (std::size_t at; (at = line.find(font)) != std::string::npos;) line.erase(at, font.size());
            names.push_back(line);
        }
        termNext = line == ".TP";
    }
    return names;
}

}  // namespace

TEST(KeyTable, TheManualListsTheKeysOfTheTableInItsOrder) {
    std::vector<std::string> table;
    for (const KeyRow& row : KeyTable) table.emplace_back(row.names);
    EXPECT_EQ(manualKeyNames(), table);
}

TEST(KeyTable, TheHelpListsEveryKeyAndTheMouseWithWhatItDoes) {
    const std::string help = helpText();
    for (const KeyRow& row : KeyTable) {
        EXPECT_FALSE(row.help.empty()) << row.names;
        EXPECT_NE(help.find("\n  " + std::string(row.names) + " "), std::string::npos) << row.names;
        EXPECT_NE(help.find(std::string(row.help) + "\n"), std::string::npos) << row.names;
    }
}

TEST(KeyTable, EachKeyIsBoundOnce) {
    std::vector<KeyPress> bound;
    for (const KeyRow& row : KeyTable)
        for (const KeyBinding& binding : row.bindings) {
            if (binding.press.key == Key::none) continue;
            for (const KeyPress& earlier : bound)
                EXPECT_FALSE(isBoundKey(earlier, binding.press)) << row.names << ": bound before";
            bound.push_back(binding.press);
        }
}

// A key with a scan code is known by it, as on a PC; any other by its
// character and modifiers alike.
TEST(KeyTable, AKeyIsKnownByItsScanCodeOrElseByItsCharacterAndModifiers) {
    struct Case {
        const char* name;
        KeyPress bound, pressed;
        bool same;
    };
    const Case cases[] = {
        {"Up", keyPress(Key::up), keyPress(Key::up), true},
        {"Shift+Up is Up", keyPress(Key::up), keyPress(Key::up, Modifier::shift), true},
        {"Ctrl+Up is not Up", keyPress(Key::up), keyPress(Key::up, Modifier::control), false},
        {"'H' is not Up, whose scan code is its value", keyPress(Key::up), characterKey('H'), false},
        {"'>' is not F4", keyPress(Key::f4), characterKey('>'), false},
        {"Shift+F4 is not F4", keyPress(Key::f4), keyPress(Key::f4, Modifier::shift), false},
        {"Alt+D by a capital is Alt+D", *altKey('d'), *altKey('D'), true},
        {"'d' is not Alt+D", *altKey('d'), characterKey('d'), false},
        {"Ctrl+R", controlKey('r'), controlKey('r'), true},
        {"'r' is not Ctrl+R", controlKey('r'), characterKey('r'), false},
        {"Alt+R is not Ctrl+R", controlKey('r'), *altKey('r'), false},
        {"'v'", characterKey('v'), characterKey('v'), true},
        {"'V' is another character", characterKey('v'), characterKey('V'), false},
        {"Esc", keyPress(Key::escape), keyPress(Key::escape), true},
        {"nothing is bound by none", KeyPress{}, KeyPress{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isBoundKey(c.bound, c.pressed), c.same) << c.name;
}
