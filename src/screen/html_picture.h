#pragma once
// A screen as one self-contained HTML page, for a web page or a forum post:
// the 80 x 25 cells in a <pre>, each run of one colour pair in a <span>
// with its VGA colours inline, every glyph as its code page 437 shape.

#include <array>
#include <string>
#include <string_view>

#include "screen/screen_image.h"
#include "screen/vga_palette.h"

// `title` is plain text (it is escaped here); `palette` gives the colour
// each of the 16 VGA colours is painted in.
std::string htmlPicture(const ScreenImage& screen, std::string_view title,
                        const std::array<Rgb, 16>& palette = VgaPalette);

// `text` with the characters HTML gives a meaning (& < > " ') escaped.
std::string htmlEscaped(std::string_view text);
