#pragma once
// What each extended key does in the editor, by its scan code.

#include <cstdint>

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
    {0x20, KeyCommand::areaDefault},     // Alt+D
    {0x22, KeyCommand::globalDefault},   // Alt+G
    {0x3E, KeyCommand::saveAndQuit},     // F4
    {0x48, KeyCommand::foregroundUp},    // Up
    {0x50, KeyCommand::foregroundDown},  // Down
    {0x4B, KeyCommand::backgroundDown},  // Left
    {0x4D, KeyCommand::backgroundUp},    // Right
    {0x49, KeyCommand::previousArea},    // PgUp
    {0x51, KeyCommand::nextArea},        // PgDn
};

constexpr int EscapeKey = 27;
