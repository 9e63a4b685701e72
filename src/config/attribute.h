#pragma once
// One area's colours, as the PC's text hardware reads its attribute byte:
// the text colour in bits 0 to 3 (0 to 15), the background in bits 4 to 6
// (0 to 7) and blinking in bit 7. Every byte is one value and every value
// one byte, so a byte read and written back is the byte it was.

#include <cstdint>

struct Attribute {
    static constexpr int HighestForeground = 15;
    static constexpr int HighestBackground = 7;

    int foreground = 0;
    int background = 0;
    bool blink = false;

    static constexpr Attribute fromByte(std::uint8_t byte) {
        return {byte & ForegroundBits, (byte >> BackgroundShift) & BackgroundBits, (byte & BlinkBit) != 0};
    }

    constexpr std::uint8_t byte() const {
        return static_cast<std::uint8_t>((blink ? BlinkBit : 0) | ((background & BackgroundBits) << BackgroundShift) |
                                          (foreground & ForegroundBits));
    }

    // The same colours without blinking.
    constexpr Attribute steady() const { return {foreground, background, false}; }

    friend constexpr bool operator==(const Attribute&, const Attribute&) = default;

private:
    static constexpr int ForegroundBits = 0x0F;
    static constexpr int BackgroundBits = 0x07;
    static constexpr int BackgroundShift = 4;
    static constexpr int BlinkBit = 0x80;
};

static_assert([] {
    for (int byte = 0; byte < 256; ++byte)
        if (Attribute::fromByte(static_cast<std::uint8_t>(byte)).byte() != byte) return false;
    return true;
}(), "every attribute byte reads and writes back unchanged");
