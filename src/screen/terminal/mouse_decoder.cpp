#include "screen/terminal/mouse_decoder.h"

DecodedKey decodeMouse(std::string_view input, bool complete) {
    DecodedKey report;
    if (!complete) return report;
    report.consumed = input.size();
    return report;
}
