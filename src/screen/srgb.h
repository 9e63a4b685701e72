#pragma once
// The sRGB transfer function: an 8-bit channel as linear light from 0 to 1,
// and linear light back to the nearest 8-bit channel, clamped to the range
// a screen can show.

// One sRGB channel, 0 to 255, as linear light from 0 to 1.
double linearFromSrgb(int channel);

// Linear light as the nearest sRGB channel, 0 to 255; light outside 0 to 1
// is clamped first.
int srgbFromLinear(double light);
