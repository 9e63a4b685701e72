#pragma once
// Mouse reports as terminals send them once mouse reporting is on: xterm's
// SGR form "ESC [ < button ; column ; row M" (or "m" on release) and the
// older X10 form "ESC [ M" followed by three bytes, each a value plus 32.
// A press of the left button gives a click on its cell, the wheel its
// steps; releases, motion and the other buttons are read and passed over.

#include <string_view>

#include "screen/terminal/decoded_input.h"

// Decodes a mouse report at the start of `input`, which begins "ESC [ <" or
// "ESC [ M". With `complete` false an unfinished report gives consumed 0.
DecodedInput decodeMouse(std::string_view input, bool complete);
