#pragma once
// Text from outside the program (file names, which the system gives in
// UTF-8) turned into the code page 437 bytes the text screen shows, one
// byte per character: a character the code page has becomes its byte, any
// other, and any byte that is not UTF-8, a "?".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The code page 437 byte from 0x80 up that shows `character`, if one does.
std::optional<std::uint8_t> cp437HighByteFor(char32_t character);

std::string cp437FromUtf8(std::string_view text);
