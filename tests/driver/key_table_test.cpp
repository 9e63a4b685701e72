// The key table is the one list of the editor's keys: the manual's list
// must name the same keys in the same order, and no extended key may be
// bound twice (the second binding would never act).

#include "driver/key_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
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

TEST(KeyTable, EachExtendedKeyIsBoundOnce) {
    std::set<int> scanCodes;
    for (const KeyRow& row : KeyTable)
        for (const KeyBinding& binding : row.bindings) {
            if (binding.scanCode == 0) continue;
            EXPECT_TRUE(scanCodes.insert(binding.scanCode).second) << row.names;
        }
}
