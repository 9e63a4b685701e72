/*
 * Checks the mouse report decoder with reports in both forms, whole, cut short and broken. Whole
 * ones are reduced by actionOf to one of four results and compared with a table; the others are
 * decoded twice, once while more bytes may come and once when none will. Both tests also check the
 * number of bytes consumed, since what is left is input for the next key.
 */
#include "screen/terminal/mouse_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a report gives: no event (a mouse action passed over), a click, or
// a step of the wheel.
enum class Action { none, click, wheelUp, wheelDown };

Action actionOf(const DecodedInput& decoded) {
    if (!decoded.event) return Action::none;
    switch (decoded.event->kind) {
    case InputKind::click: return Action::click;
    case InputKind::wheelUp: return Action::wheelUp;
    case InputKind::wheelDown: return Action::wheelDown;
    // A kind that is no mouse action fails the test, and none is returned so that the comparison
    // in the caller still has a value.
    default: ADD_FAILURE() << "a report gave a key or an end"; return Action::none;
    }
}

}  // namespace

TEST(MouseDecoder, ReadsBothReportFormsAndOnlyPressesAndTheWheelAsActions) {
    struct Case {
        const char* name;
        std::string bytes;
        Action action;
        int row;  // of a click
        int column;
    };
    // Each number is one byte with 32 added: button 0, column 12 and row 7 become a space, a comma
    // (44) and an apostrophe (39). Column comes before row, as in the other form.
    const auto x10 = [](int button, int column, int row) {
        return std::string("\x1b[M") + static_cast<char>(button + 32) + static_cast<char>(column + 32) +
               static_cast<char>(row + 32);
    };
    // Shift adds 4 to the button number and Control 16, so 69 is the wheel's 65 with Shift. 32
    // marks motion, which makes the drag no click.
    const Case cases[] = {
        {"SGR left press", "\x1b[<0;12;7M", Action::click, 7, 12},
        {"SGR left press at the bottom left", "\x1b[<0;1;25M", Action::click, 25, 1},
        {"SGR left press with Control", "\x1b[<16;3;4M", Action::click, 4, 3},
        {"SGR left release", "\x1b[<0;12;7m", Action::none, 7, 12},
        {"SGR right press", "\x1b[<2;12;7M", Action::none, 7, 12},
        {"SGR middle press", "\x1b[<1;12;7M", Action::none, 7, 12},
        {"SGR drag with left held", "\x1b[<32;12;7M", Action::none, 7, 12},
        {"SGR wheel up", "\x1b[<64;40;10M", Action::wheelUp, 10, 40},
        {"SGR wheel down", "\x1b[<65;40;10M", Action::wheelDown, 10, 40},
        {"SGR wheel down with Shift", "\x1b[<69;40;10M", Action::wheelDown, 10, 40},
        {"SGR beyond column 223", "\x1b[<0;300;7M", Action::click, 7, 300},
        {"X10 left press", x10(0, 12, 7), Action::click, 7, 12},
        {"X10 release", x10(3, 12, 7), Action::none, 7, 12},
        {"X10 right press", x10(2, 12, 7), Action::none, 7, 12},
        {"X10 wheel up", x10(64, 80, 25), Action::wheelUp, 25, 80},
        {"X10 wheel down", x10(65, 1, 1), Action::wheelDown, 1, 1},
    };
    for (const Case& c : cases) {
        // A byte after the report is left for the next key.
        const DecodedInput decoded = decodeMouse(c.bytes + "x", false);
        EXPECT_EQ(decoded.consumed, c.bytes.size()) << c.name;
        EXPECT_EQ(actionOf(decoded), c.action) << c.name;
        if (c.action != Action::click) continue;
        EXPECT_EQ(decoded.event->row, c.row) << c.name;
        EXPECT_EQ(decoded.event->column, c.column) << c.name;
    }
}

TEST(MouseDecoder, WaitsForAnUnfinishedReportAndDropsWhatCanBeNone) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t consumedWaiting;   // complete false
        std::size_t consumedComplete;  // complete true
    };
    // A broken report is dropped up to the byte that breaks it: in ESC [<0;1x the six bytes before
    // x go, with a fourth number the eight before its semicolon. The one without end has 43 bytes
    // and loses 32.
    const Case cases[] = {
        {"SGR without its final", "\x1b[<0;12;7", 0, 9},
        {"SGR just begun", "\x1b[<", 0, 3},
        {"X10 two bytes short", "\x1b[M #", 0, 5},
        {"SGR broken by another byte", "\x1b[<0;1x;7M", 6, 6},
        {"SGR with a fourth number", "\x1b[<0;1;2;3M", 8, 8},
        {"SGR without end", "\x1b[<" + std::string(40, '1'), 32, 32},
    };
    for (const Case& c : cases) {
        const DecodedInput waiting = decodeMouse(c.bytes, false);
        const DecodedInput complete = decodeMouse(c.bytes, true);
        EXPECT_EQ(waiting.consumed, c.consumedWaiting) << c.name;
        EXPECT_EQ(complete.consumed, c.consumedComplete) << c.name;
        EXPECT_FALSE(waiting.event) << c.name;
        EXPECT_FALSE(complete.event) << c.name;
    }
}
