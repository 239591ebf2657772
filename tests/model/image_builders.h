/*
 * Assembles complete .bmp, .ico and .cur files as byte vectors, so tests need no image files on
 * disk. MakeBmp and MakeIconFile work out the sizes first, allocate zeroed bytes and then fill in
 * headers, colour tables and pixels by offset. Both share InfoHeader, the little-endian writers
 * and Stride. Bytes that are not written stay zero.
 */
#pragma once
// Builders of small bitmap, icon and cursor file images for the image tests.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/win32types.h"

namespace imagetest {

// Low byte first: 0x0203 is stored as 03 02. The vector is not grown, so at + 1 must already lie
// inside it.
inline void Put16(std::vector<BYTE>& v, std::size_t at, WORD x) {
    v[at] = BYTE(x);
    v[at + 1] = BYTE(x >> 8);
}
inline void Put32(std::vector<BYTE>& v, std::size_t at, DWORD x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = BYTE(x >> (8 * i));
}
// Bytes in one row, rounded up to a multiple of four: 5 pixels of 8 bits are 40 bits, (40 + 31) /
// 32 * 4 = 8 bytes.
inline std::size_t Stride(std::size_t width, std::size_t bits) {
    return (width * bits + 31) / 32 * 4;
}

// Colour table entry i as {blue, green, red}.
using Palette = std::vector<std::array<BYTE, 3>>;

// A 40-byte info header at `at`.
inline void InfoHeader(std::vector<BYTE>& v, std::size_t at, LONG w, LONG h, WORD bits, DWORD compression,
                       DWORD imageSize, DWORD used) {
    // The fields at offsets 24, 28 and 36 are not written and keep the zeros of the buffer.
    Put32(v, at, 40);
    Put32(v, at + 4, DWORD(w));
    // A negative height keeps its two's complement bits, which marks a bitmap stored from the top
    // row down.
    Put32(v, at + 8, DWORD(h));
    Put16(v, at + 12, 1);
    Put16(v, at + 14, bits);
    Put32(v, at + 16, compression);
    Put32(v, at + 20, imageSize);
    Put32(v, at + 32, used);
}

// A bitmap file; pixel byte i of the bits is pattern(i).
inline std::vector<BYTE> MakeBmp(LONG w, LONG h, WORD bits, const Palette& palette, DWORD used = 0,
                                 DWORD compression = 0, std::function<BYTE(std::size_t)> pattern = nullptr,
                                 std::size_t bitsSizeOverride = 0) {
    const std::size_t rows = std::size_t(h < 0 ? -h : h);
    // The override replaces the computed size in the allocation as well as in the header, for bits
    // whose length does not follow from width and height.
    const std::size_t image = bitsSizeOverride ? bitsSizeOverride : Stride(std::size_t(w), bits) * rows;
    // 14 bytes of file header, 40 of info header and 4 per palette entry: 256 entries put the
    // pixels at 1078.
    const std::size_t offset = 54 + palette.size() * 4;
    std::vector<BYTE> v(offset + image, 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, DWORD(v.size()));
    Put32(v, 10, DWORD(offset));
    InfoHeader(v, 14, w, h, bits, compression, DWORD(image), used);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        v[54 + 4 * i] = palette[i][0];
        v[54 + 4 * i + 1] = palette[i][1];
        v[54 + 4 * i + 2] = palette[i][2];
    }
    // Without a pattern the bytes wrap at 256: byte 0 is 11, byte 7 is 270 - 256 = 14.
    for (std::size_t i = 0; i < image; ++i)
        v[offset + i] = pattern ? pattern(i) : BYTE(i * 37 + 11);
    return v;
}

// Spreads n greys evenly from black to white: 16 entries rise in steps of 17. A single entry
// divides by 1 instead of 0 and is black.
inline Palette GreyPalette(std::size_t n) {
    Palette p(n);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = {BYTE(i * 255 / (n > 1 ? n - 1 : 1)), BYTE(i * 255 / (n > 1 ? n - 1 : 1)),
                BYTE(i * 255 / (n > 1 ? n - 1 : 1))};
    return p;
}

// The height is that of the visible picture; MakeIconFile doubles it for the info header. Empty
// functions select a default pattern for the colours and zeros for the mask.
struct IconImage {
    int width;
    int height;
    WORD bits;
    Palette palette;                         // 2^bits entries for bits <= 8
    std::function<BYTE(std::size_t)> colour; // byte i of the colour bits
    std::function<BYTE(std::size_t)> mask;   // byte i of the AND mask
    int hotX = 0, hotY = 0;                  // cursors only
    bool doubledHeightInEntry = false;
};

inline std::vector<BYTE> MakeIconFile(bool cursor, const std::vector<IconImage>& images) {
    std::vector<BYTE> v(6 + 16 * images.size(), 0);
    Put16(v, 2, cursor ? 2 : 1);
    Put16(v, 4, WORD(images.size()));
    for (std::size_t n = 0; n < images.size(); ++n) {
        const IconImage& im = images[n];
        // 4 bytes for each of 2^bits colours, so 64 for 4 bits; above 8 bits there is no table.
        const std::size_t table = im.bits <= 8 ? std::size_t(4) << im.bits : 0;
        const std::size_t colour = Stride(std::size_t(im.width), im.bits) * std::size_t(im.height);
        const std::size_t mask = Stride(std::size_t(im.width), 1) * std::size_t(im.height);
        // A single 16x16 image with 4 bits takes 40 + 64 + 128 + 64 = 296 bytes and starts at 22,
        // giving a file of 318.
        const std::size_t size = 40 + table + colour + mask;
        const std::size_t at = v.size();
        const std::size_t e = 6 + 16 * n;
        // A width of 256 wraps to 0, which is how the format spells 256.
        v[e] = BYTE(im.width);
        v[e + 1] = BYTE(im.doubledHeightInEntry ? im.height * 2 : im.height);
        v[e + 2] = BYTE(im.bits <= 8 && im.bits < 8 ? 1 << im.bits : 0);
        // The same two fields hold the hot spot in a cursor, and planes and bit count in an icon.
        Put16(v, e + 4, WORD(cursor ? im.hotX : 1));
        Put16(v, e + 6, WORD(cursor ? im.hotY : im.bits));
        Put32(v, e + 8, DWORD(size));
        Put32(v, e + 12, DWORD(at));
        v.resize(at + size, 0);
        InfoHeader(v, at, im.width, im.height * 2, im.bits, 0, DWORD(colour + mask), 0);
        // The second condition cuts off a palette longer than the table, which would otherwise run
        // into the colour bits.
        for (std::size_t i = 0; i < im.palette.size() && i * 4 < table; ++i) {
            v[at + 40 + 4 * i] = im.palette[i][0];
            v[at + 40 + 4 * i + 1] = im.palette[i][1];
            v[at + 40 + 4 * i + 2] = im.palette[i][2];
        }
        for (std::size_t i = 0; i < colour; ++i)
            v[at + 40 + table + i] = im.colour ? im.colour(i) : BYTE(i * 13 + 5);
        for (std::size_t i = 0; i < mask; ++i)
            v[at + 40 + table + colour + i] = im.mask ? im.mask(i) : 0;
    }
    return v;
}

// The sixteen colours of the classic palette (blue, green, red), teal at index 6.
inline Palette ClassicPalette16() {
    return {{0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},  {128, 0, 0}, {128, 0, 128},
            {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},    {0, 255, 0}, {0, 255, 255},
            {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255}};
}

} // namespace imagetest
