#pragma once
// The colour grid as a state of the edit: the pair the grid found on the
// selected area and the pair under its cursor, which the arrows move as
// they change the colours in the editor, held to the same bounds. What the
// area shows meanwhile is the cursor's pair with the blink bit it had.

#include "config/attribute.h"
#include "driver/key_commands.h"
#include "screen/color_grid.h"

class GridPick {
public:
    explicit GridPick(Attribute found) : found_(found), cursor_(found.steady()) {}

    // Moves the cursor for a command of the arrows; false for any other.
    bool move(KeyCommand command) {
        switch (command) {
        case KeyCommand::foregroundUp: return step(cursor_.foreground, 1, Attribute::HighestForeground);
        case KeyCommand::foregroundDown: return step(cursor_.foreground, -1, Attribute::HighestForeground);
        case KeyCommand::backgroundUp: return step(cursor_.background, 1, Attribute::HighestBackground);
        case KeyCommand::backgroundDown: return step(cursor_.background, -1, Attribute::HighestBackground);
        default: return false;
        }
    }
    void moveTo(Attribute pair) { cursor_ = pair.steady(); }

    Attribute found() const { return found_; }
    // The cursor's pair, blinking as the area did.
    Attribute shown() const { return {cursor_.foreground, cursor_.background, found_.blink}; }
    ColorGrid drawing() const { return {found_, cursor_}; }

private:
    static bool step(int& color, int by, int highest) {
        if (color + by >= 0 && color + by <= highest) color += by;
        return true;
    }

    Attribute found_;
    Attribute cursor_;
};
