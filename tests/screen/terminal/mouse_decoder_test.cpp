#include "screen/terminal/mouse_decoder.h"

#include <gtest/gtest.h>

#include <string>

TEST(MouseDecoder, ReadsBothReportFormsAndOnlyPressesAndTheWheelAsActions) {
    struct Case {
        const char* name;
        std::string bytes;
        MouseAction action;
        int row;
        int column;
    };
    const auto x10 = [](int button, int column, int row) {
        return std::string("\x1b[M") + static_cast<char>(button + 32) + static_cast<char>(column + 32) +
               static_cast<char>(row + 32);
    };
    const Case cases[] = {
        {"SGR left press", "\x1b[<0;12;7M", MouseAction::leftPress, 7, 12},
        {"SGR left press at the bottom left", "\x1b[<0;1;25M", MouseAction::leftPress, 25, 1},
        {"SGR left press with Control", "\x1b[<16;3;4M", MouseAction::leftPress, 4, 3},
        {"SGR left release", "\x1b[<0;12;7m", MouseAction::other, 7, 12},
        {"SGR right press", "\x1b[<2;12;7M", MouseAction::other, 7, 12},
        {"SGR middle press", "\x1b[<1;12;7M", MouseAction::other, 7, 12},
        {"SGR drag with left held", "\x1b[<32;12;7M", MouseAction::other, 7, 12},
        {"SGR wheel up", "\x1b[<64;40;10M", MouseAction::wheelUp, 10, 40},
        {"SGR wheel down", "\x1b[<65;40;10M", MouseAction::wheelDown, 10, 40},
        {"SGR wheel down with Shift", "\x1b[<69;40;10M", MouseAction::wheelDown, 10, 40},
        {"SGR beyond column 223", "\x1b[<0;300;7M", MouseAction::leftPress, 7, 300},
        {"X10 left press", x10(0, 12, 7), MouseAction::leftPress, 7, 12},
        {"X10 release", x10(3, 12, 7), MouseAction::other, 7, 12},
        {"X10 right press", x10(2, 12, 7), MouseAction::other, 7, 12},
        {"X10 wheel up", x10(64, 80, 25), MouseAction::wheelUp, 25, 80},
        {"X10 wheel down", x10(65, 1, 1), MouseAction::wheelDown, 1, 1},
    };
    for (const Case& c : cases) {
        // A byte after the report is left for the next key.
        const DecodedKey key = decodeMouse(c.bytes + "x", false);
        EXPECT_EQ(key.consumed, c.bytes.size()) << c.name;
        EXPECT_EQ(key.count, 0) << c.name << ": a report gives no key values";
        EXPECT_EQ(key.mouse.action, c.action) << c.name;
        if (c.action == MouseAction::other) continue;
        EXPECT_EQ(key.mouse.row, c.row) << c.name;
        EXPECT_EQ(key.mouse.column, c.column) << c.name;
    }
}

TEST(MouseDecoder, WaitsForAnUnfinishedReportAndDropsWhatCanBeNone) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t consumedWaiting;   // complete false
        std::size_t consumedComplete;  // complete true
    };
    const Case cases[] = {
        {"SGR without its final", "\x1b[<0;12;7", 0, 9},
        {"SGR just begun", "\x1b[<", 0, 3},
        {"X10 two bytes short", "\x1b[M #", 0, 5},
        {"SGR broken by another byte", "\x1b[<0;1x;7M", 6, 6},
        {"SGR with a fourth number", "\x1b[<0;1;2;3M", 8, 8},
        {"SGR without end", "\x1b[<" + std::string(40, '1'), 32, 32},
    };
    for (const Case& c : cases) {
        const DecodedKey waiting = decodeMouse(c.bytes, false);
        EXPECT_EQ(waiting.consumed, c.consumedWaiting) << c.name;
        EXPECT_EQ(decodeMouse(c.bytes, true).consumed, c.consumedComplete) << c.name;
        EXPECT_EQ(waiting.mouse.action, MouseAction::none) << c.name;
    }
}
