/*
 * Builds a grey ramp and dithers it with the Floyd-Steinberg weights of 7, 3, 5 and 1 sixteenths.
 * One buffer serves twice: it starts with 16-bit grey values, and each is replaced by its 5-5-5
 * pixel when the scan reaches it. This works because errors go only to pixels still to be visited.
 */
#include "shell/optheader.h"

namespace {

// Division rounding towards minus infinity.
int FloorDiv(int a, int b) {
    // C++ division truncates towards zero, so -7 / 16 gives 0 and is corrected to -1.
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

} // namespace

std::vector<uint16_t> HeaderRamp(int width) {
    std::vector<uint16_t> row(width > 0 ? width : 0);
    // A width of 3 gives 0x83FF, 0x9FFF, 0xBBFF; a width of 1 must skip the division by zero.
    for (int i = 0; i < width; ++i)
        row[i] = static_cast<uint16_t>(0x83FF +
                                       (width > 1 ? static_cast<long long>(i) * 0x3800 / (width - 1) : 0));
    return row;
}

COptHeaderBitmap CreateHeaderGradient(int width, int height) {
    COptHeaderBitmap bmp;
    if (width < 1 || height < 1) return bmp;
    if (width % 2) ++width;
    bmp.Width = width;
    bmp.Height = height;
    int levels[9], thresholds[8];
    uint16_t out[9];
    for (int k = 0; k < 9; ++k) {
        levels[k] = 0x8000 + k * 0x800;
        out[k] = GrayToRgb555(128 + 8 * k);
    }
    for (int k = 0; k < 8; ++k)
        thresholds[k] = (levels[k] + levels[k + 1]) / 2;
    const std::vector<uint16_t> ramp = HeaderRamp(width);
    bmp.Pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bmp.Pixels[static_cast<std::size_t>(y) * width + x] = ramp[x];
    auto at = [&](int x, int y) -> uint16_t& { return bmp.Pixels[static_cast<std::size_t>(y) * width + x]; };
    auto add = [](uint16_t& p, int e) { p = static_cast<uint16_t>(p + e); }; // wraps modulo 2^16
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int a = at(x, y);
            int k = 0;
            while (k < 8 && !(a < thresholds[k]))
                ++k;
            at(x, y) = out[k];
            // The first pixel, 0x83FF, lies just below the threshold 0x8400 and takes level
            // 0x8000, so e is 1023: 447 goes right, then 191, 319 and 63 to the row below.
            const int e = a - levels[k];
            if (x + 1 < width) add(at(x + 1, y), FloorDiv(7 * e, 16));
            if (y + 1 < height) {
                if (x > 0) add(at(x - 1, y + 1), FloorDiv(3 * e, 16));
                add(at(x, y + 1), FloorDiv(5 * e, 16));
                if (x + 1 < width) add(at(x + 1, y + 1), FloorDiv(e, 16));
            }
        }
    return bmp;
}
