#pragma once
// What the decoding of the terminal's bytes gives for the input at their
// start: how many bytes it took, and the one event they make, if any.

#include <cstddef>
#include <optional>

#include "screen/input_event.h"

struct DecodedInput {
    std::size_t consumed = 0;  // 0: the bytes so far may begin a longer sequence
    // None for input that is read and passed over (a mouse action the
    // program has no use for, a key no PC has).
    std::optional<InputEvent> event;
};
