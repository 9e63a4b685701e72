#include "screen/terminal/mouse_decoder.h"

#include <algorithm>

namespace {

// The button number's bits, in both forms: the low two bits name the
// button (3: released, in the older form), 4, 8 and 16 are Shift, Meta and
// Control, 32 marks motion, 64 the wheel.
constexpr int ButtonBits = 3;
constexpr int ModifierBits = 4 | 8 | 16;
constexpr int MotionBit = 32;
constexpr int WheelBit = 64;

// A report longer than this is no mouse report; its bytes are dropped.
constexpr std::size_t LongestReport = 32;

MouseAction actionOf(int button, bool released) {
    const int unmodified = button & ~ModifierBits;
    if (released || (unmodified & MotionBit) != 0) return MouseAction::other;
    switch (unmodified) {
    case 0: return MouseAction::leftPress;
    case WheelBit: return MouseAction::wheelUp;
    case WheelBit + 1: return MouseAction::wheelDown;
    default: return MouseAction::other;
    }
}

DecodedKey report(std::size_t consumed, MouseAction action, int row, int column) {
    DecodedKey key;
    key.consumed = consumed;
    key.mouse = {action, row, column};
    return key;
}

DecodedKey ignored(std::size_t consumed) {
    DecodedKey key;
    key.consumed = consumed;
    return key;
}

// "ESC [ < button ; column ; row" then "M" for a press, "m" for a release.
DecodedKey decodeSgr(std::string_view input, bool complete) {
    int numbers[3] = {0, 0, 0};
    int index = 0;
    for (std::size_t at = 3; at < input.size(); ++at) {
        const char c = input[at];
        if (c >= '0' && c <= '9') {
            numbers[index] = std::min(numbers[index] * 10 + (c - '0'), 100000);
        } else if (c == ';' && index < 2) {
            ++index;
        } else if ((c == 'M' || c == 'm') && index == 2) {
            return report(at + 1, actionOf(numbers[0], c == 'm'), numbers[2], numbers[1]);
        } else {
            return ignored(at);  // malformed: what came before is dropped, the rest read anew
        }
        if (at + 1 >= LongestReport) return ignored(at + 1);
    }
    return complete ? ignored(input.size()) : DecodedKey{};
}

// "ESC [ M" then three bytes: the button, the column and the row, each plus 32.
DecodedKey decodeX10(std::string_view input, bool complete) {
    constexpr std::size_t Length = 6;
    if (input.size() < Length) return complete ? ignored(input.size()) : DecodedKey{};
    const auto value = [&](std::size_t at) { return static_cast<unsigned char>(input[at]) - 32; };
    const int button = value(3);
    return report(Length, actionOf(button, (button & ButtonBits) == ButtonBits), value(5), value(4));
}

}  // namespace

DecodedKey decodeMouse(std::string_view input, bool complete) {
    if (input.size() < 3) return complete ? ignored(input.size()) : DecodedKey{};
    return input[2] == '<' ? decodeSgr(input, complete) : decodeX10(input, complete);
}
