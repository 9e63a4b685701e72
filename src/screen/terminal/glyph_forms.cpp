#include "screen/terminal/glyph_forms.h"

#include "screen/cp437.h"
#include "screen/cp437_stand_ins.h"
#include "system/utf8.h"

std::array<GlyphForm, 256> utf8GlyphForms() {
    std::array<GlyphForm, 256> forms{};
    for (std::size_t byte = 0; byte < forms.size(); ++byte) appendUtf8(forms[byte].bytes, Cp437Glyphs[byte]);
    return forms;
}

AlternateCharacters alternateCharacters(std::string_view acsc) {
    AlternateCharacters alternate{};
    // Characters come in pairs, so "qx" stores 'x' under 'q'; an odd last one is ignored.
    for (std::size_t at = 0; at + 1 < acsc.size(); at += 2) {
        const auto drawn = static_cast<unsigned char>(acsc[at]);
        if (drawn < alternate.size()) alternate[drawn] = acsc[at + 1];
    }
    return alternate;
}

namespace {

// The box lines and corners, single and double.
constexpr bool boxLine(int byte) { return byte >= 0xB3 && byte <= 0xDA; }

}  // namespace

std::array<GlyphForm, 256> singleByteGlyphForms(const AlternateCharacters& alternate, const LocaleByte& localeByte) {
    std::array<GlyphForm, 256> forms{};
    for (int byte = 0; byte < 256; ++byte) {
        const Cp437StandIn standIn = Cp437StandIns[static_cast<std::size_t>(byte)];
        const char32_t shape = Cp437Glyphs[static_cast<std::size_t>(byte)];
        const char drawn = standIn.alternate != 0 ? alternate[static_cast<unsigned char>(standIn.alternate)] : 0;
        const std::optional<char> own = shape >= 0x80 ? localeByte(shape) : std::nullopt;
        GlyphForm& form = forms[static_cast<std::size_t>(byte)];
        // Box lines take the alternate set even where the locale has them; other shapes take it
        // only when the locale has none.
        if (drawn != 0 && (boxLine(byte) || !own))
            form = {std::string(1, drawn), true};
        else if (own)
            form = {std::string(1, *own), false};
        else
            form = {std::string(1, standIn.ascii), false};
    }
    return forms;
}
