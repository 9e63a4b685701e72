#pragma once
// The editor's keys, one row each: the names --help and the manual give
// them, what the help screen (F1) and --help say they do, and the keys they
// bind to commands. The bindings, the help screen, the --help key list and
// the check of the manual's key list all read this table, so a new key is
// one row here (and its command in the edit, and its words in the manual).

#include <array>
#include <optional>
#include <string_view>

#include "screen/key_press.h"

enum class KeyCommand {
    areaDefault,
    globalDefault,
    nextScheme,
    previousScheme,
    undo,
    redo,
    help,
    saveAndQuit,
    foregroundUp,
    foregroundDown,
    backgroundDown,
    backgroundUp,
    previousArea,
    nextArea,
    colorGrid,
    nextVision,
};

// Whether the command changes colours by an edit of its own (rather than
// the selection, the scheme on view, the help, the history, or the run).
constexpr bool changesColors(KeyCommand command) {
    switch (command) {
    case KeyCommand::areaDefault:
    case KeyCommand::globalDefault:
    case KeyCommand::foregroundUp:
    case KeyCommand::foregroundDown:
    case KeyCommand::backgroundDown:
    case KeyCommand::backgroundUp: return true;
    case KeyCommand::nextScheme:
    case KeyCommand::previousScheme:
    case KeyCommand::undo:
    case KeyCommand::redo:
    case KeyCommand::help:
    case KeyCommand::saveAndQuit:
    case KeyCommand::previousArea:
    case KeyCommand::nextArea:
    case KeyCommand::colorGrid:
    case KeyCommand::nextVision: break;
    }
    return false;
}

struct KeyBinding {
    KeyPress press;  // Key::none: none
    KeyCommand command = KeyCommand::nextArea;
};

// Whether `press` is the key `bound`. A key with a scan code is known by it,
// as a PC knows it: Shift with a cursor key is that key, Alt with Shift and
// a letter is Alt with the letter. Any other key must be the same key with
// the same modifiers.
constexpr bool isBoundKey(const KeyPress& bound, const KeyPress& press) {
    if (bound.key == Key::none) return false;
    if (bound.scanCode != 0) return press.scanCode == bound.scanCode;
    return press.key == bound.key && press.character == bound.character && press.modifiers == bound.modifiers;
}

struct KeyRow {
    std::string_view names;  // as --help and the manual name the keys
    std::string_view brief;  // what the help screen says they do, in a few words
    std::string_view help;   // what --help says they do; empty when --help leaves the row out
    // The keys of the row and their commands; a key the editor reads
    // otherwise (Esc, a signal, the mouse) binds none here.
    std::array<KeyBinding, 2> bindings{};
};

constexpr KeyRow KeyTable[] = {
    {"PgUp, PgDn", "previous, next area", "previous, next area",
     {{{keyPress(Key::pageUp), KeyCommand::previousArea}, {keyPress(Key::pageDown), KeyCommand::nextArea}}}},
    {"Left, Right", "background down, up", "background colour down, up",
     {{{keyPress(Key::left), KeyCommand::backgroundDown}, {keyPress(Key::right), KeyCommand::backgroundUp}}}},
    {"Up, Down", "text colour up, down", "text colour up, down",
     {{{keyPress(Key::up), KeyCommand::foregroundUp}, {keyPress(Key::down), KeyCommand::foregroundDown}}}},
    {"Alt+D", "this area to 123's default", "the selected area back to 123's defaults",
     {{{*altKey('d'), KeyCommand::areaDefault}}}},
    {"Alt+G", "all areas to 123's defaults", "every area back to 123's defaults; the first is selected",
     {{{*altKey('g'), KeyCommand::globalDefault}}}},
    {"F2, Shift+F2", "next, previous scheme", "next, previous built-in scheme; past the ends, your own colours",
     {{{keyPress(Key::f2), KeyCommand::nextScheme}, {keyPress(Key::f2, Modifier::shift), KeyCommand::previousScheme}}}},
    {"F3", "pick colours from a grid", "pick the selected area's colours from a grid",
     {{{keyPress(Key::f3), KeyCommand::colorGrid}}}},
    {"V", "as seen with each vision", "the screen as seen with each colour vision deficiency in turn",
     {{{characterKey('v'), KeyCommand::nextVision}, {characterKey('V'), KeyCommand::nextVision}}}},
    {"U", "undo a change of colours", "undo the last change of colours, back to the colours as loaded",
     {{{characterKey('u'), KeyCommand::undo}, {characterKey('U'), KeyCommand::undo}}}},
    {"Ctrl+R", "redo what was undone", "redo what was undone", {{{controlKey('r'), KeyCommand::redo}}}},
    {"F1", "this help; F1 or Esc closes", "help: every key and the mouse; F1 or Esc closes it",
     {{{keyPress(Key::f1), KeyCommand::help}}}},
    {"F4", "save and quit", "save and quit", {{{keyPress(Key::f4), KeyCommand::saveAndQuit}}}},
    {"Esc", "quit; asks after changes", "quit; after a change, only after Y to the question"},
    {"Ctrl-C", "quit at once, saving nothing", "quit at once, saving nothing"},
    {"Ctrl-Z", "suspend; fg to go on", "suspend; fg brings the editor back"},
    {"Mouse", "click, wheel: select an area", "a click selects the area there; the wheel steps like PgUp, PgDn"},
};

// The command `press` is bound to, if any.
constexpr std::optional<KeyCommand> commandOfKey(const KeyPress& press) {
    for (const KeyRow& row : KeyTable)
        for (const KeyBinding& binding : row.bindings)
            if (isBoundKey(binding.press, press)) return binding.command;
    return std::nullopt;
}
