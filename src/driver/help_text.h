#pragma once
// The text of --help.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "driver/key_commands.h"
#include "driver/option_table.h"

// Up to the option list.
constexpr std::string_view HelpBeforeOptions =
    "usage: palettemaster [OPTION] [FOLDER | FILE]\n"
    "\n"
    "Edits the 22 screen colours that the spreadsheet 123 keeps in its\n"
    "configuration file 123.CNF, on a miniature 123 screen painted in them.\n"
    "With no argument it uses the 123.CNF of the current folder; with a\n"
    "FOLDER, the 123.CNF in it (in any letter case); with a FILE, that file.\n"
    "The first run makes a backup beside it (123.CNF gives 123_CNF.BK1).\n"
    "\n"
    "Options:\n";

// Between the option list, which comes from the option table, and the keys.
constexpr std::string_view HelpBeforeKeys =
    "\n"
    "Keys:\n";

constexpr std::string_view HelpAfterKeys =
    "\n"
    "A scheme has one line per area, such as \"Worksheet Frame = Black on Cyan\".\n"
    "To copy the colours of one installation to another:\n"
    "  palettemaster --export /dos/123 > colours.txt\n"
    "  palettemaster --import colours.txt /mnt/old/123\n"
    "To look at a built-in scheme, then apply it:\n"
    "  palettemaster --show amber\n"
    "  palettemaster --import amber /dos/123\n"
    "\n"
    "Exit status: 0 done, 1 an error, 2 a wrong command line, 130 Ctrl-C.\n"
    "This is palettemaster " PALETTEMASTER_VERSION "; the manual: man palettemaster\n";

// The names of the options and of the keys stand in columns this wide.
constexpr std::size_t HelpOptionColumn = 18;
constexpr std::size_t HelpKeyColumn = 15;

// An option's names as --help and the manual give them: "-h, --help",
// "--import SCHEME".
inline std::string optionTerm(const OptionRow& row) {
    std::string term;
    if (!row.shortName.empty()) term = std::string(row.shortName) + ", ";
    term += row.longName;
    if (!row.argument.empty()) term += " " + std::string(row.argument);
    return term;
}

inline std::string helpOptionList() {
    std::string text;
    for (const OptionRow& row : OptionTable) {
        const std::string term = optionTerm(row);
        text += "  " + term;
        text.append(HelpOptionColumn - std::min(term.size(), HelpOptionColumn - 1), ' ');
        for (const char c : row.help) {
            text += c;
            if (c == '\n') text.append(2 + HelpOptionColumn, ' ');
        }
        text += '\n';
    }
    return text;
}

inline std::string helpText() {
    std::string text = std::string(HelpBeforeOptions) + helpOptionList() + std::string(HelpBeforeKeys);
    for (const KeyRow& row : KeyTable) {
        if (row.help.empty()) continue;
        text += "  ";
        text += row.names;
        text.append(HelpKeyColumn - std::min(row.names.size(), HelpKeyColumn - 1), ' ');
        text += row.help;
        text += '\n';
    }
    return text + std::string(HelpAfterKeys);
}
