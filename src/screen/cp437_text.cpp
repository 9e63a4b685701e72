#include "screen/cp437_text.h"

#include "screen/cp437.h"
#include "system/utf8.h"

std::optional<std::uint8_t> cp437HighByteFor(char32_t character) {
    for (int byte = 0x80; byte < 0x100; ++byte)
        if (Cp437Glyphs[byte] == character) return static_cast<std::uint8_t>(byte);
    return std::nullopt;
}

namespace {

char cp437ByteOf(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return static_cast<char>(character);
    if (const auto byte = cp437HighByteFor(character)) return static_cast<char>(*byte);
    return '?';
}

}  // namespace

std::string cp437FromUtf8(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8SequenceLength(lead);
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            shown += '?';
            ++i;
            continue;
        }
        char32_t character = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            character = (character << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        shown += cp437ByteOf(character);
        i += length;
    }
    return shown;
}
