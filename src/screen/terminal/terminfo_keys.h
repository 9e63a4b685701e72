#pragma once
// The key capabilities of terminfo and the PC key each one stands for: the
// key strings a terminal's description names, taught to the key decoder on
// top of the forms it knows itself.

#include <array>

#include "screen/scan_codes.h"

struct TerminfoKey {
    const char* capability;
    SpecialKey key;
    Modifier modifier;
};

// kf13 to kf24 are the shifted function keys and kf25 to kf36 the
// controlled ones on the usual terminals.
constexpr std::array<TerminfoKey, 46> TerminfoKeys{{
    {"kcuu1", SpecialKey::up, Modifier::none},     {"kcud1", SpecialKey::down, Modifier::none},
    {"kcub1", SpecialKey::left, Modifier::none},   {"kcuf1", SpecialKey::right, Modifier::none},
    {"khome", SpecialKey::home, Modifier::none},   {"kend", SpecialKey::end, Modifier::none},
    {"kpp", SpecialKey::pageUp, Modifier::none},   {"knp", SpecialKey::pageDown, Modifier::none},
    {"kich1", SpecialKey::insert, Modifier::none}, {"kdch1", SpecialKey::del, Modifier::none},
    {"kf1", SpecialKey::f1, Modifier::none},       {"kf2", SpecialKey::f2, Modifier::none},
    {"kf3", SpecialKey::f3, Modifier::none},       {"kf4", SpecialKey::f4, Modifier::none},
    {"kf5", SpecialKey::f5, Modifier::none},       {"kf6", SpecialKey::f6, Modifier::none},
    {"kf7", SpecialKey::f7, Modifier::none},       {"kf8", SpecialKey::f8, Modifier::none},
    {"kf9", SpecialKey::f9, Modifier::none},       {"kf10", SpecialKey::f10, Modifier::none},
    {"kf11", SpecialKey::f11, Modifier::none},     {"kf12", SpecialKey::f12, Modifier::none},
    {"kf13", SpecialKey::f1, Modifier::shift},     {"kf14", SpecialKey::f2, Modifier::shift},
    {"kf15", SpecialKey::f3, Modifier::shift},     {"kf16", SpecialKey::f4, Modifier::shift},
    {"kf17", SpecialKey::f5, Modifier::shift},     {"kf18", SpecialKey::f6, Modifier::shift},
    {"kf19", SpecialKey::f7, Modifier::shift},     {"kf20", SpecialKey::f8, Modifier::shift},
    {"kf21", SpecialKey::f9, Modifier::shift},     {"kf22", SpecialKey::f10, Modifier::shift},
    {"kf23", SpecialKey::f11, Modifier::shift},    {"kf24", SpecialKey::f12, Modifier::shift},
    {"kf25", SpecialKey::f1, Modifier::control},   {"kf26", SpecialKey::f2, Modifier::control},
    {"kf27", SpecialKey::f3, Modifier::control},   {"kf28", SpecialKey::f4, Modifier::control},
    {"kf29", SpecialKey::f5, Modifier::control},   {"kf30", SpecialKey::f6, Modifier::control},
    {"kf31", SpecialKey::f7, Modifier::control},   {"kf32", SpecialKey::f8, Modifier::control},
    {"kf33", SpecialKey::f9, Modifier::control},   {"kf34", SpecialKey::f10, Modifier::control},
    {"kf35", SpecialKey::f11, Modifier::control},  {"kf36", SpecialKey::f12, Modifier::control},
}};
