/*
 * Decodes UTF-8 one character at a time and maps each to a single byte, by value for printable
 * ASCII and by a table search for the rest.
 */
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
    // Control characters and 0x7F fail this test and match only if a high byte shows them.
    if (character >= 0x20 && character < 0x7F) return static_cast<char>(character);
    if (const auto byte = cp437HighByteFor(character)) return static_cast<char>(*byte);
    return '?';
}

}  // namespace

std::string cp437FromUtf8(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character read = decodeUtf8(text.substr(i));
        if (read.status != Utf8Status::whole) {
            shown += '?';
            // Skipping just one byte lets decoding resume at the next valid character.
            ++i;
            continue;
        }
        shown += cp437ByteOf(read.character);
        i += read.length;
    }
    return shown;
}
