#pragma once
// The text of --help.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "driver/key_commands.h"

// Up to the key list, which comes from the key table.
constexpr std::string_view HelpBeforeKeys =
    "usage: palettemaster [OPTION] [FOLDER | FILE]\n"
    "\n"
    "Edits the 22 screen colours that the spreadsheet 123 keeps in its\n"
    "configuration file 123.CNF, on a miniature 123 screen painted in them.\n"
    "With no argument it uses the 123.CNF of the current folder; with a\n"
    "FOLDER, the 123.CNF in it (in any letter case); with a FILE, that file.\n"
    "The first run makes a backup beside it (123.CNF gives 123_CNF.BK1).\n"
    "\n"
    "Options:\n"
    "  -h, --help        show this text and exit\n"
    "  -V, --version     show the version and exit\n"
    "  --list            list the built-in colour schemes\n"
    "  --export          write the colour scheme to standard output\n"
    "  --import SCHEME   apply a colour scheme: the file SCHEME, - for standard\n"
    "                    input, or else the built-in scheme of that name\n"
    "  --set LINE        apply one scheme line, such as \"Cell Pointer = White on\n"
    "                    Red\"; may be repeated, and comes after --import\n"
    "  --dry-run         with --import or --set: list what would change, write\n"
    "                    nothing\n"
    "  --show [SCHEME]   print the editor's screen in SCHEME, or in the colours\n"
    "                    of the configuration, for the terminal in TERM\n"
    "  --vision KIND     with --show: the screen as seen with protanopia,\n"
    "                    deuteranopia, tritanopia or achromatopsia\n"
    "  --force           use a FILE whose name does not end in .CNF\n"
    "  --                end of the options\n"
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
    "The manual: man palettemaster\n";

// The names of the keys stand in a column this wide.
constexpr std::size_t HelpKeyColumn = 15;

inline std::string helpText() {
    std::string text(HelpBeforeKeys);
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
