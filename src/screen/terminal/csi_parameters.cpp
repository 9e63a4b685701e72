/*
 * Reads numbers in one pass, each digit extending the current one and each accepted ';' starting
 * the next.
 */
#include "screen/terminal/csi_parameters.h"

#include <algorithm>

CsiParameters readCsiParameters(std::string_view text, int most) {
    most = std::clamp(most, 1, MostCsiParameters);
    CsiParameters read;
    for (; read.end < text.size(); ++read.end) {
        const char c = text[read.end];
        if (c >= '0' && c <= '9') {
            int& number = read.numbers[static_cast<std::size_t>(read.count - 1)];
            // Capped after each digit, so a long run stays at 100000 and cannot overflow.
            number = std::min(number * 10 + (c - '0'), LargestCsiParameter);
        } else if (c == ';' && read.count < most) {
            ++read.count;
        } else {
            break;
        }
    }
    return read;
}
