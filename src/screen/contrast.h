#pragma once
// How readable a text colour is on a background colour: the ratio of their
// relative luminances, each taken from the sRGB colour as linear light and
// raised by 0.05 so that black counts too, the lighter over the darker:
// from 1 (the same luminance) to 21 (black and white).

#include "screen/color_vision.h"
#include "screen/vga_palette.h"

// The relative luminance of `color`, from 0 to 1.
double relativeLuminance(Rgb color);
// The relative luminance of VGA colour `color` (0 to 15).
double relativeLuminance(int color);

// The contrast ratio of `text` on `background`.
double contrastRatio(Rgb text, Rgb background);
// The contrast ratio of VGA colour `text` on VGA colour `background`.
double contrastRatio(int text, int background);
// The contrast ratio of VGA colour `text` on VGA colour `background` as
// seen with `vision`, from the colours painted for it.
double contrastRatio(int text, int background, Vision vision);
