// CDib::StretchCopy: the image mapped onto a parallelogram, with the mask of the covered pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "formmodel/dib.h"
#include "model/graphic.h"

namespace {
using graphic::Le32;
using graphic::Put32;

constexpr int kMaxSide = graphic::kMaxDimension;

// A pixel of a sub-byte image: the bits of pixel x of the row, most significant first.
int GetSmall(const BYTE* row, int x, int bitCount) {
    // Works for 1, 2 and 4 bits per pixel, where a pixel never straddles two bytes. At 4 bits, x =
    // 3 gives bit 12: byte 1, shift 8 - 4 - 4 = 0, so the low half.
    const int bit = x * bitCount;
    return (row[bit / 8] >> (8 - bitCount - bit % 8)) & ((1 << bitCount) - 1);
}

void SetSmall(BYTE* row, int x, int bitCount, int value) {
    const int bit = x * bitCount;
    const int shift = 8 - bitCount - bit % 8;
    // Only this pixel's bits are replaced, so its neighbours in the same byte survive.
    const int mask = ((1 << bitCount) - 1) << shift;
    row[bit / 8] = BYTE((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

// A bottom-up image of the given header and table bytes, all pixels 0, with a file header.
std::vector<BYTE> MakeImage(const BYTE* headerAndTable, std::size_t size, int width, int height,
                            int bitCount) {
    const std::size_t bits = CDibBitmap::RowBytes(width, bitCount) * std::size_t(height);
    std::vector<BYTE> block(CDib::kFileHeaderSize + size + bits, 0);
    std::copy_n(headerAndTable, size, &block[CDib::kFileHeaderSize]);
    block[0] = 'B';
    block[1] = 'M';
    Put32(&block[2], DWORD(block.size()));
    Put32(&block[10], DWORD(CDib::kFileHeaderSize + size));
    // The copied info header gets the new size; a positive height means that rows run bottom-up.
    // Bit count, compression and colours stay as copied.
    Put32(&block[18], DWORD(width));
    Put32(&block[22], DWORD(height));
    Put32(&block[34], DWORD(bits));
    return block;
}

std::vector<BYTE> MakeMask(int width, int height) {
    BYTE header[CDib::kInfoHeaderSize + 8] = {};
    Put32(header, DWORD(CDib::kInfoHeaderSize));
    header[12] = 1;                                                 // planes
    header[14] = 1;                                                 // bit count
    std::fill_n(header + CDib::kInfoHeaderSize + 4, 3, BYTE(0xFF)); // entry 1 white
    return MakeImage(header, sizeof header, width, height, 1);
}
} // namespace

BOOL CDib::StretchCopy(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, CDib& result,
                       CDib& mask, CPoint& origin) const {
    // The row arithmetic below counts from the bottom row, so top-down images, which have a
    // negative height, are refused.
    if (IsEmpty() || GetHeight() < 0) return FALSE;
    const DWORD compression = GetCompression();
    if (compression != BI_RGB && compression != BI_BITFIELDS) return FALSE;
    const int bitCount = GetBitCount();
    const int sourceWidth = int(GetWidth());
    const int sourceHeight = int(GetHeight());
    const std::vector<BYTE>& source = GetBlock();

    // 64-bit values keep the extent from overflowing for far-apart corners. Passing the limit
    // check also bounds the int subtractions further down.
    const std::int64_t minX = std::min({x0, x1, x2, x3}), maxX = std::max({x0, x1, x2, x3});
    const std::int64_t minY = std::min({y0, y1, y2, y3}), maxY = std::max({y0, y1, y2, y3});
    if (maxX - minX + 1 > kMaxSide || maxY - minY + 1 > kMaxSide) return FALSE;
    // Corners are inclusive: x from 3 to 7 makes 5 columns.
    const int width = int(maxX - minX + 1);
    const int height = int(maxY - minY + 1);
    origin = CPoint(int(minX), int(minY));

    // The header and the colour table (with any bit-field masks) as the source has them.
    const std::size_t headerAndTable = GetBitsOffset() - kFileHeaderSize;
    std::vector<BYTE> image = MakeImage(&source[kFileHeaderSize], headerAndTable, width, height, bitCount);
    std::vector<BYTE> cover = MakeMask(width, height);

    // Corner 0 takes the source's top left pixel, corner 1 its top right and corner 2 its bottom
    // left; corner 3 only widens the bounding box. Zero means that the first three lie on one
    // line: no mapping exists, and image and mask stay all 0.
    const double n = double(x2 - x0) * double(y1 - y0) - double(y2 - y0) * double(x1 - x0);
    if (n != 0) {
        // Inverse mapping from target offset to source pixel. For a 3 x 2 source with corners
        // (0,0), (4,0), (0,2), n is -8, a and d are 0.5, b and c are 0; offset (3,1) gives 1.5 and
        // 0.5, so source pixel (1,0).
        const double a = (1.0 - sourceWidth) * (y2 - y0) / n;
        const double b = (sourceWidth - 1.0) * (x2 - x0) / n;
        const double c = (sourceHeight - 1.0) * (y1 - y0) / n;
        const double d = (1.0 - sourceHeight) * (x1 - x0) / n;
        const std::size_t sourceStride = CDibBitmap::RowBytes(sourceWidth, bitCount);
        const std::size_t stride = CDibBitmap::RowBytes(width, bitCount);
        const std::size_t maskStride = CDibBitmap::RowBytes(width, 1);
        const BYTE* sourceBits = GetBits();
        BYTE* bits = image.data() + Le32(&image[10]);
        BYTE* maskBits = cover.data() + Le32(&cover[10]);
        const int bytesPerPixel = bitCount / 8;
        for (int i = 0; i < height; ++i) {
            BYTE* row = bits + std::size_t(height - 1 - i) * stride;
            BYTE* maskRow = maskBits + std::size_t(height - 1 - i) * maskStride;
            const double dy = double(i + minY - y0);
            for (int j = 0; j < width; ++j) {
                const double dx = double(j + minX - x0);
                const double sx = std::trunc(dx * a + dy * b);
                const double sy = std::trunc(dx * c + dy * d);
                // Truncation goes towards zero, so -0.4 still counts as 0 and the edge pixel is
                // covered. A pixel outside stays 0 in image and mask; only the mask tells it from
                // a covered pixel of value 0.
                if (!(sx >= 0 && sx < sourceWidth && sy >= 0 && sy < sourceHeight)) continue;
                const BYTE* from = sourceBits + std::size_t(sourceHeight - 1 - int(sy)) * sourceStride;
                SetSmall(maskRow, j, 1, 1);
                if (bitCount < 8)
                    SetSmall(row, j, bitCount, GetSmall(from, int(sx), bitCount));
                else
                    std::copy_n(from + std::size_t(sx) * std::size_t(bytesPerPixel), bytesPerPixel,
                                row + std::size_t(j) * std::size_t(bytesPerPixel));
            }
        }
    }
    // The blocks are handed over after the last read of the source; if the first is refused, mask
    // is not touched.
    return result.SetBlock(std::move(image)) && mask.SetBlock(std::move(cover));
}
