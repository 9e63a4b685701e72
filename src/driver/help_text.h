#pragma once
// The text of --help.

#include <string_view>

constexpr std::string_view HelpText =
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
    "  --export, --list  write the colour scheme to standard output\n"
    "  --import SCHEME   apply the colour scheme in the file SCHEME\n"
    "  --                end of the options\n"
    "\n"
    "Keys:\n"
    "  PgUp, PgDn     previous, next area\n"
    "  Left, Right    background colour down, up\n"
    "  Up, Down       text colour up, down\n"
    "  Alt+D          the selected area back to 123's defaults\n"
    "  Alt+G          every area back to 123's defaults; the first is selected\n"
    "  F4             save and quit\n"
    "  Esc            quit without saving, after Y to the question\n"
    "  Ctrl-C         quit at once, saving nothing\n"
    "\n"
    "A scheme has one line per area, such as \"Worksheet Frame = Black on Cyan\".\n"
    "To copy the colours of one installation to another:\n"
    "  palettemaster --export /dos/123 > colours.txt\n"
    "  palettemaster --import colours.txt /mnt/old/123\n"
    "\n"
    "Exit status: 0 done, 1 an error, 2 a wrong command line, 130 Ctrl-C.\n"
    "The manual: man palettemaster\n";
