#pragma once
// The editor's keys, one row each: the names --help and the manual give
// them, what --help says they do, and the extended keys they bind to
// commands by scan code. The bindings, the --help key list and the check of
// the manual's key list all read this table, so a new key is one row here
// (and its command in the editor, and its words in the manual).

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/scan_codes.h"

enum class KeyCommand {
    areaDefault,
    globalDefault,
    nextScheme,
    saveAndQuit,
    foregroundUp,
    foregroundDown,
    backgroundDown,
    backgroundUp,
    previousArea,
    nextArea,
};

// Whether the command changes colours (rather than the selection, the
// scheme on view, or the run).
constexpr bool changesColors(KeyCommand command) {
    switch (command) {
    case KeyCommand::areaDefault:
    case KeyCommand::globalDefault:
    case KeyCommand::foregroundUp:
    case KeyCommand::foregroundDown:
    case KeyCommand::backgroundDown:
    case KeyCommand::backgroundUp: return true;
    case KeyCommand::nextScheme:
    case KeyCommand::saveAndQuit:
    case KeyCommand::previousArea:
    case KeyCommand::nextArea: break;
    }
    return false;
}

struct KeyBinding {
    std::uint8_t scanCode = 0;  // 0: none
    KeyCommand command = KeyCommand::nextArea;
};

struct KeyRow {
    std::string_view names;  // as --help and the manual name the keys
    std::string_view help;   // what --help says they do; empty when --help leaves the row out
    // The extended keys of the row; a key the editor reads otherwise (a
    // plain key, a signal, the mouse) binds none here.
    std::array<KeyBinding, 2> bindings{};
};

constexpr KeyRow KeyTable[] = {
    {"PgUp, PgDn", "previous, next area",
     {{{ExtendedKey::PageUp, KeyCommand::previousArea}, {ExtendedKey::PageDown, KeyCommand::nextArea}}}},
    {"Left, Right", "background colour down, up",
     {{{ExtendedKey::Left, KeyCommand::backgroundDown}, {ExtendedKey::Right, KeyCommand::backgroundUp}}}},
    {"Up, Down", "text colour up, down",
     {{{ExtendedKey::Up, KeyCommand::foregroundUp}, {ExtendedKey::Down, KeyCommand::foregroundDown}}}},
    {"Alt+D", "the selected area back to 123's defaults", {{{ExtendedKey::AltD, KeyCommand::areaDefault}}}},
    {"Alt+G", "every area back to 123's defaults; the first is selected",
     {{{ExtendedKey::AltG, KeyCommand::globalDefault}}}},
    {"F2", "next built-in scheme; after the last, the colours from before",
     {{{ExtendedKey::F2, KeyCommand::nextScheme}}}},
    {"F4", "save and quit", {{{ExtendedKey::F4, KeyCommand::saveAndQuit}}}},
    {"Esc", "quit without saving, after Y to the question"},
    {"Ctrl-C", "quit at once, saving nothing"},
    {"Ctrl-Z", ""},
    {"Mouse", ""},
};
