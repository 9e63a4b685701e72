#pragma once
// The pauses the key tests put between the bytes of one key: well within
// the wait for the rest of a sequence, so the bytes are one key, and well
// past it, so they are keys of their own.

#include "screen/terminal/key_input.h"

constexpr int GapWithinTheWaitMs = SequenceWaitMs / 4;
constexpr int GapPastTheWaitMs = SequenceWaitMs * 2;
