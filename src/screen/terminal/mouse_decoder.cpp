#include "screen/terminal/mouse_decoder.h"

#include "screen/terminal/csi_parameters.h"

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

DecodedInput ignored(std::size_t consumed) { return {consumed, std::nullopt}; }

// The event of a report of `button` on the cell at `row`, `column`.
DecodedInput report(std::size_t consumed, int button, bool released, int row, int column) {
    const int unmodified = button & ~ModifierBits;
    if (released || (unmodified & MotionBit) != 0) return ignored(consumed);
    switch (unmodified) {
    case 0: return {consumed, InputEvent::click(row, column)};
    case WheelBit: return {consumed, InputEvent::wheel(true)};
    case WheelBit + 1: return {consumed, InputEvent::wheel(false)};
    default: return ignored(consumed);
    }
}

// "ESC [ < button ; column ; row" then "M" for a press, "m" for a release.
DecodedInput decodeSgr(std::string_view input, bool complete) {
    constexpr std::size_t start = 3;
    const CsiParameters read = readCsiParameters(input.substr(start), 3);
    const std::size_t at = start + read.end;
    if (at >= LongestReport) return ignored(LongestReport);
    if (at == input.size()) return complete ? ignored(input.size()) : DecodedInput{};
    const char final = input[at];
    // Malformed: what came before is dropped, the rest read anew.
    if ((final != 'M' && final != 'm') || read.count != 3) return ignored(at);
    return report(at + 1, read.numbers[0], final == 'm', read.numbers[2], read.numbers[1]);
}

// "ESC [ M" then three bytes: the button, the column and the row, each plus 32.
DecodedInput decodeX10(std::string_view input, bool complete) {
    constexpr std::size_t Length = 6;
    if (input.size() < Length) return complete ? ignored(input.size()) : DecodedInput{};
    const auto value = [&](std::size_t at) { return static_cast<unsigned char>(input[at]) - 32; };
    const int button = value(3);
    return report(Length, button, (button & ButtonBits) == ButtonBits, value(5), value(4));
}

}  // namespace

DecodedInput decodeMouse(std::string_view input, bool complete) {
    if (input.size() < 3) return complete ? ignored(input.size()) : DecodedInput{};
    return input[2] == '<' ? decodeSgr(input, complete) : decodeX10(input, complete);
}
