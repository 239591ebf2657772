/*
 * Turns packed bitmap rows into 32-bit pixels, reads and writes single pixels in palette images,
 * and builds bounded bitmap copies. ToBgra works on a whole CDibBitmap and leaves it unchanged,
 * while SetPixel and GetPixel work in place on a buffer that SetPixelContext must have been given
 * first. That context only borrows the buffer, the colour table and the run context, so they must
 * outlive the pixel calls. Row padding to 32 bits and the table lookup in TableColour follow the
 * same rules on both paths.
 */
#include "model/graphic.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <typeinfo>

#include "model/logging.h"
#include "model/runcontext.h"

namespace {

using graphic::kMaxSide;
using graphic::Le16;
using graphic::Le32;
// The side limit alone would still admit 16384 x 16384 at 32 bits, which is 1 GiB, so the byte
// size has its own cap.
constexpr std::size_t kMaxImageBytes = 64u * 1024u * 1024u;

// Entries are stored blue, green, red, hence the reversed order below. An entry that is not wholly
// inside the table gives 0, so a short table cannot cause a read past its end.
COLORREF TableColour(const BYTE* table, std::size_t tableSize, std::size_t index) {
    if (!table || index * 4 + 4 > tableSize) return 0;
    const BYTE* e = table + index * 4;
    return graphic::MakeColour(e[2], e[1], e[0]);
}

// Stretches a masked channel to 0..255 with rounding. Mask 0x03E0 gives shift 5 and max 31, so a
// field value of 16 becomes (4080 + 15) / 31 = 132. The product is 64-bit because a wide mask
// would overflow 32 bits.
BYTE Scale(DWORD pixel, DWORD mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    DWORD max = mask >> shift;
    DWORD v = (pixel & mask) >> shift;
    return BYTE((std::uint64_t(v) * 255 + max / 2) / max);
}

// Compression 3 carries colour masks, which have a meaning only for 16 and 32 bits; the other
// depths must be plain.
bool PlainFormat(WORD bitCount, DWORD compression) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        return compression == 0;
    case 16:
    case 32:
        return compression == 0 || compression == 3;
    default:
        return false;
    }
}

} // namespace

// --- CDibBitmap -------------------------------------------------------------------------------------

std::size_t CDibBitmap::RowBytes(LONG width, WORD bitCount) {
    // Rounds up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
    // units, 32 bytes.
    if (width <= 0) return 0;
    return std::size_t((std::uint64_t(width) * bitCount + 31) / 32 * 4);
}

COLORREF CDibBitmap::GetColour(std::size_t index) const {
    return TableColour(colours.data(), colours.size(), index);
}

std::vector<BYTE> CDibBitmap::ToBgra() const {
    std::vector<BYTE> out;
    if (width <= 0 || width > kMaxSide || height == 0 || std::int64_t(Rows()) > kMaxSide) return out;
    // The row loop does no bounds checks of its own on the bits; this size test is what keeps it
    // inside them.
    if (!PlainFormat(bitCount, compression) || bits.size() < ImageSize()) return out;
    const std::size_t w = std::size_t(width), rows = Rows(), stride = RowBytes();
    DWORD masks[3] = {colourMasks[0], colourMasks[1], colourMasks[2]};
    // Plain 16-bit pixels are 5-5-5 and plain 32-bit pixels 8-8-8, whatever colourMasks holds.
    // With compression 3 the stored masks stay in force.
    if (compression == 0 && bitCount == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (compression == 0 && bitCount == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
    out.resize(w * rows * 4);
    for (std::size_t y = 0; y < rows; ++y) {
        // Stored rows run bottom-up unless the height is negative.
        const BYTE* row = bits.data() + (height > 0 ? rows - 1 - y : y) * stride;
        BYTE* dst = out.data() + y * w * 4;
        for (std::size_t x = 0; x < w; ++x, dst += 4) {
            COLORREF c = 0;
            switch (bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                c = GetColour((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                c = GetColour((x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
                break;
            case 8:
                c = GetColour(row[x]);
                break;
            case 16: {
                DWORD px = Le16(row + x * 2);
                c = graphic::MakeColour(Scale(px, masks[0]), Scale(px, masks[1]), Scale(px, masks[2]));
                break;
            }
            case 24:
                c = graphic::MakeColour(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                break;
            case 32: {
                DWORD px = Le32(row + x * 4);
                c = graphic::MakeColour(Scale(px, masks[0]), Scale(px, masks[1]), Scale(px, masks[2]));
                break;
            }
            }
            // A COLORREF has red in its lowest byte, so blue comes from bits 16 to 23.
            dst[0] = BYTE(c >> 16);
            dst[1] = BYTE(c >> 8);
            dst[2] = BYTE(c);
            dst[3] = 255;
        }
    }
    return out;
}

// --- CGraphic ---------------------------------------------------------------------------------------

COLORREF CGraphic::GetTransparentColour(int) const {
    return 0;
}

void CGraphic::ShowMessage(const CRunContext& run, const char* text) {
    // Without a prompts object the message is dropped.
    if (CPrompts* p = run.Prompts()) p->MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CGraphic::LogLine(const CRunContext& run, const char* text) {
    LogMessage(run, text);
}

BOOL CGraphic::SetPixelContext(const CRunContext& run, BYTE* bits, std::size_t bitsSize,
                               const BYTE* colourTable, std::size_t tableSize, WORD depth, COLORREF colour,
                               WORD width, WORD height) {
    m_run = &run;
    m_bits = bits;
    m_bitsSize = bitsSize;
    m_table = colourTable;
    m_tableSize = tableSize;
    m_depth = depth;
    m_colour = colour;
    m_width = width;
    m_height = height;
    // Padding bits at the end of each row: width 10 at depth 1 gives 22. The outer modulo turns 32
    // into 0 when the row already fills its last unit.
    m_fillBits = WORD((32 - (DWORD(width) * depth) % 32) % 32);
    if (!bits || !bitsSize || !colourTable || !depth || !width || !height || depth > 8) return FALSE;
    // A table shorter than 2^depth entries is searched only as far as it goes. With duplicate
    // colours the lowest index wins.
    const std::size_t entries = std::min<std::size_t>(std::size_t(1) << depth, tableSize / 4);
    for (std::size_t i = 0; i < entries; ++i) {
        if (TableColour(colourTable, tableSize, i) == (colour & 0xFFFFFF)) {
            m_index = BYTE(i);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CGraphic::SetPixel(int x, int y) {
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return FALSE;
    // Rows count in stored order. At width 10 and depth 4 the fill is 24 bits and a row 64, so x =
    // 5, y = 2 is bit 20 + 128 = 148, byte 18. Rows start on byte boundaries, so x alone gives the
    // place within the byte.
    const std::size_t bitPos =
        std::size_t(x) * m_depth + (std::size_t(m_width) * m_depth + m_fillBits) * std::size_t(y);
    const std::size_t offset = bitPos / 8;
    switch (m_depth) {
    case 1:
    case 4:
    case 8:
        break;
    default:
        ShowMessage(*m_run, "Unhandled color depth!");
        return FALSE;
    }
    if (offset >= m_bitsSize) return FALSE;
    BYTE& b = m_bits[offset];
    if (m_depth == 1) {
        const BYTE bit = BYTE(0x80 >> (x % 8));
        if ((m_colour & 0xFFFFFF) == graphic::kWhite)
            b |= bit;
        else if ((m_colour & 0xFFFFFF) == graphic::kBlack)
            b &= BYTE(~bit);
    } else if (m_depth == 4) {
        // Two pixels share the byte, the even x in the high half; the neighbour's half is kept.
        b = (x % 2 == 0) ? BYTE((b & 0x0F) | (m_index << 4)) : BYTE((b & 0xF0) | (m_index & 0x0F));
    } else {
        b = m_index;
    }
    return TRUE;
}

COLORREF CGraphic::GetPixel(int x, int y) {
    if (m_depth != 1 && m_depth != 4 && m_depth != 8) {
        ShowMessage(*m_run, "Unhandled color depth!");
        return 0;
    }
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const std::size_t bitPos =
        std::size_t(x) * m_depth + (std::size_t(m_width) * m_depth + m_fillBits) * std::size_t(y);
    const std::size_t offset = bitPos / 8;
    if (offset >= m_bitsSize) return 0;
    const BYTE b = m_bits[offset];
    std::size_t index = 0;
    if (m_depth == 1)
        index = (b >> (7 - x % 8)) & 1;
    else if (m_depth == 4)
        index = (x % 2 == 0) ? b >> 4 : b & 0x0F;
    else
        index = b;
    return TableColour(m_table, m_tableSize, index);
}

std::unique_ptr<CDibBitmap> CGraphic::CreateDibSection(const CRunContext& run, int lineCount,
                                                       const CDibBitmap& info, const BYTE* bits,
                                                       std::size_t bitsSize) {
    auto fail = [&run] {
        ShowMessage(run, "Bitmap creation failed!");
        return std::unique_ptr<CDibBitmap>();
    };
    if (!bits || lineCount <= 0 || info.width <= 0 || info.width > kMaxSide || info.height == 0 ||
        std::int64_t(info.Rows()) > kMaxSide || !PlainFormat(info.bitCount, info.compression) ||
        info.planes != 1)
        return fail();
    auto dib = std::make_unique<CDibBitmap>(info);
    const std::size_t size = dib->ImageSize();
    if (size > kMaxImageBytes) return fail();
    // Surplus lines are ignored. Missing lines stay zero from the assign below, which also
    // replaces the pixel bytes copied from `info`.
    const std::size_t copy = std::min<std::size_t>(std::size_t(lineCount), dib->Rows()) * dib->RowBytes();
    if (copy > bitsSize) return fail();
    dib->bits.assign(size, 0);
    std::memcpy(dib->bits.data(), bits, copy);
    return dib;
}
