#pragma once
// The key capabilities of terminfo and the PC key each one stands for: the
// key strings a terminal's description names, taught to the key decoder on
// top of the forms it knows itself.

#include <array>

#include "screen/key.h"

struct TerminfoKey {
    const char* capability;
    Key key;
    Modifier modifier;
};

// kf13 to kf24 are the shifted function keys and kf25 to kf36 the
// controlled ones on the usual terminals.
constexpr std::array<TerminfoKey, 46> TerminfoKeys{{
    {"kcuu1", Key::up, Modifier::none},     {"kcud1", Key::down, Modifier::none},
    {"kcub1", Key::left, Modifier::none},   {"kcuf1", Key::right, Modifier::none},
    {"khome", Key::home, Modifier::none},   {"kend", Key::end, Modifier::none},
    {"kpp", Key::pageUp, Modifier::none},   {"knp", Key::pageDown, Modifier::none},
    {"kich1", Key::insert, Modifier::none}, {"kdch1", Key::del, Modifier::none},
    {"kf1", Key::f1, Modifier::none},       {"kf2", Key::f2, Modifier::none},
    {"kf3", Key::f3, Modifier::none},       {"kf4", Key::f4, Modifier::none},
    {"kf5", Key::f5, Modifier::none},       {"kf6", Key::f6, Modifier::none},
    {"kf7", Key::f7, Modifier::none},       {"kf8", Key::f8, Modifier::none},
    {"kf9", Key::f9, Modifier::none},       {"kf10", Key::f10, Modifier::none},
    {"kf11", Key::f11, Modifier::none},     {"kf12", Key::f12, Modifier::none},
    {"kf13", Key::f1, Modifier::shift},     {"kf14", Key::f2, Modifier::shift},
    {"kf15", Key::f3, Modifier::shift},     {"kf16", Key::f4, Modifier::shift},
    {"kf17", Key::f5, Modifier::shift},     {"kf18", Key::f6, Modifier::shift},
    {"kf19", Key::f7, Modifier::shift},     {"kf20", Key::f8, Modifier::shift},
    {"kf21", Key::f9, Modifier::shift},     {"kf22", Key::f10, Modifier::shift},
    {"kf23", Key::f11, Modifier::shift},    {"kf24", Key::f12, Modifier::shift},
    {"kf25", Key::f1, Modifier::control},   {"kf26", Key::f2, Modifier::control},
    {"kf27", Key::f3, Modifier::control},   {"kf28", Key::f4, Modifier::control},
    {"kf29", Key::f5, Modifier::control},   {"kf30", Key::f6, Modifier::control},
    {"kf31", Key::f7, Modifier::control},   {"kf32", Key::f8, Modifier::control},
    {"kf33", Key::f9, Modifier::control},   {"kf34", Key::f10, Modifier::control},
    {"kf35", Key::f11, Modifier::control},  {"kf36", Key::f12, Modifier::control},
}};
