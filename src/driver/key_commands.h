#pragma once
// What each extended key does in the editor, by its scan code.

#include <cstdint>

#include "screen/scan_codes.h"

enum class KeyCommand {
    areaDefault,
    globalDefault,
    saveAndQuit,
    foregroundUp,
    foregroundDown,
    backgroundDown,
    backgroundUp,
    previousArea,
    nextArea,
};

struct KeyBinding {
    std::uint8_t scanCode;
    KeyCommand command;
};

constexpr KeyBinding KeyBindings[] = {
    {ScanCode::AltD, KeyCommand::areaDefault},
    {ScanCode::AltG, KeyCommand::globalDefault},
    {ScanCode::F4, KeyCommand::saveAndQuit},
    {ScanCode::Up, KeyCommand::foregroundUp},
    {ScanCode::Down, KeyCommand::foregroundDown},
    {ScanCode::Left, KeyCommand::backgroundDown},
    {ScanCode::Right, KeyCommand::backgroundUp},
    {ScanCode::PageUp, KeyCommand::previousArea},
    {ScanCode::PageDown, KeyCommand::nextArea},
};
