#include "screen/terminal/glyph_forms.h"

#include <gtest/gtest.h>

namespace {

// The alternate characters of xterm and of the Linux console, as terminfo
// has them: the console has the solid block (0) and the board of squares (h).
constexpr std::string_view XtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr std::string_view LinuxAcsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

// A locale in Latin-1, and one in ASCII alone.
std::optional<char> latin1Byte(char32_t character) {
    // Latin-1 bytes equal their code points from 0xA0 up, so U+00E9 gives 0xE9. Plain ASCII is
    // refused as well, yet the letter A is still expected as itself, so it cannot depend on this
    // callback.
    if (character < 0xA0 || character > 0xFF) return std::nullopt;
    return static_cast<char>(character);
}
std::optional<char> noByte(char32_t) { return std::nullopt; }

}  // namespace

TEST(GlyphForms, BoxLinesGoThroughTheAlternateSetOtherGlyphsAsTheLocaleHasThemOrAsStandIns) {
    struct Case {
        const char* what;
        std::uint8_t glyph;
        std::string_view acsc;
        LocaleByte localeByte;
        GlyphForm expected;
    };
    const Case cases[] = {
        {"a line", 0xC4, XtermAcsc, noByte, {"q", true}},
        {"a double corner, as the single one", 0xC9, XtermAcsc, noByte, {"l", true}},
        {"a line where Latin-1 has none", 0xC4, {}, latin1Byte, {"-", false}},
        {"a line without an alternate set", 0xCD, {}, noByte, {"=", false}},
        {"a line drawn by the terminal's own byte", 0xC4, "qR", noByte, {"R", true}},
        {"a shade", 0xB1, XtermAcsc, noByte, {"a", true}},
        {"a shade without an alternate set", 0xB0, {}, noByte, {":", false}},
        {"the full block where the terminal has it", 0xDB, LinuxAcsc, noByte, {"0", true}},
        {"the full block where it has not", 0xDB, XtermAcsc, noByte, {"#", false}},
        {"a half block", 0xDC, LinuxAcsc, noByte, {"#", false}},
        {"a sign the locale has, before the alternate set", 0xF8, XtermAcsc, latin1Byte, {"\xB0", false}},
        {"a sign only the alternate set has", 0xF8, XtermAcsc, noByte, {"f", true}},
        {"a letter the locale has", 0x82, XtermAcsc, latin1Byte, {"\xE9", false}},
        {"a letter without its accent", 0x82, XtermAcsc, noByte, {"e", false}},
        {"a triangle", 0x10, LinuxAcsc, latin1Byte, {">", false}},
        {"an arrow, though the console has arrows", 0x18, LinuxAcsc, noByte, {"^", false}},
        {"down", 0x1F, LinuxAcsc, noByte, {"v", false}},
        {"a plain letter", 'A', LinuxAcsc, latin1Byte, {"A", false}},
        {"byte 0, a blank", 0x00, XtermAcsc, noByte, {" ", false}},
        {"the last byte, a no-break space", 0xFF, XtermAcsc, noByte, {" ", false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(singleByteGlyphForms(alternateCharacters(c.acsc), c.localeByte)[c.glyph], c.expected) << c.what;
}

// Every glyph one printable byte, whatever the terminal and locale lack.
TEST(GlyphForms, EveryGlyphHasOnePrintableByte) {
    for (const std::string_view acsc : {std::string_view(), XtermAcsc}) {
        const auto forms = singleByteGlyphForms(alternateCharacters(acsc), noByte);
        for (int glyph = 0; glyph < 256; ++glyph) {
            ASSERT_EQ(forms[glyph].bytes.size(), 1u) << glyph;
            const char byte = forms[glyph].bytes[0];
            // Bytes from 0x80 up fail whether char is signed or not: they are either negative or
            // above the limit.
            EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << glyph;
        }
    }
}
