#pragma once
// The header band of the settings pages: a horizontal grey ramp, lighter to the right, dithered by
// error diffusion to nine grey levels of a 5-5-5 pixel format.
#include <cstdint>
#include <vector>

struct COptHeaderBitmap {
    int Width = 0; // always even
    int Height = 0;
    std::vector<uint16_t> Pixels; // top-down rows of 5-5-5 pixels
};

// The first row of the ramp before dithering: 16-bit grey values from 0x83FF to 0xBBFF.
std::vector<uint16_t> HeaderRamp(int width);
// The dithered band; an odd width is rounded up to the next even one. Empty for a size below 1.
COptHeaderBitmap CreateHeaderGradient(int width, int height);
// A grey level 0..255 as a 5-5-5 pixel.
inline uint16_t GrayToRgb555(int level) {
    return static_cast<uint16_t>((level >> 3) * 0x421);
}
