#pragma once
// How readable a text colour is on a background colour of the PC palette:
// the contrast ratio of their relative luminances, from 1 (the same
// luminance) to 21 (black and white), as the web's accessibility guidelines
// define it for sRGB colours.

// The relative luminance of VGA colour `color` (0 to 15), from 0 to 1.
double relativeLuminance(int color);

// The contrast ratio of VGA colour `text` on VGA colour `background`.
double contrastRatio(int text, int background);
