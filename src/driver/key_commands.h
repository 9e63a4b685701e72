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
    {ExtendedKey::AltD, KeyCommand::areaDefault},
    {ExtendedKey::AltG, KeyCommand::globalDefault},
    {ExtendedKey::F4, KeyCommand::saveAndQuit},
    {ExtendedKey::Up, KeyCommand::foregroundUp},
    {ExtendedKey::Down, KeyCommand::foregroundDown},
    {ExtendedKey::Left, KeyCommand::backgroundDown},
    {ExtendedKey::Right, KeyCommand::backgroundUp},
    {ExtendedKey::PageUp, KeyCommand::previousArea},
    {ExtendedKey::PageDown, KeyCommand::nextArea},
};
