/*
 * Turns one stored pixel into a COLORREF and back. Init picks the path by bit count: a copied
 * colour table for 1, 4 and 8 bits, a fixed byte order for 24, and three channels prepared by
 * InitMasks for 16 and 32. Once it has returned true, ReadValue then Decode reads a pixel, and
 * Encode then WriteValue stores one, so row packing stays apart from colour conversion.
 */
#include "imageeditor/pixelformat.h"

#include <bit>
#include <cstdint>

namespace {
constexpr DWORD kCompressionPlain = 0;
constexpr DWORD kCompressionMasks = 3;

BYTE Red(COLORREF c) {
    return BYTE(c & 0xFF);
}
BYTE Green(COLORREF c) {
    return BYTE((c >> 8) & 0xFF);
}
BYTE Blue(COLORREF c) {
    return BYTE((c >> 16) & 0xFF);
}

bool IsIndexed(WORD bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8;
}
} // namespace

bool CPixelFormat::Init(const CDibBitmap& bitmap) {
    // State is replaced before the checks, so after a false return the object is only partly set
    // and must not be used to convert.
    m_bitCount = bitmap.bitCount;
    m_table.clear();
    if (bitmap.planes != 1 || bitmap.colours.size() % 4 != 0) return false;
    if (IsIndexed(m_bitCount)) {
        const std::size_t entries = bitmap.ColourCount();
        // The table may be shorter than the index range but not longer: at 4 bits 17 entries are
        // refused, while 10 are accepted and Decode rejects indices 10 to 15.
        if (bitmap.compression != kCompressionPlain || entries == 0 ||
            entries > (std::size_t(1) << m_bitCount))
            return false;
        for (std::size_t i = 0; i < entries; ++i)
            m_table.push_back(bitmap.GetColour(i));
        return true;
    }
    if (m_bitCount == 24) return bitmap.compression == kCompressionPlain;
    if (m_bitCount != 16 && m_bitCount != 32) return false;
    return InitMasks(bitmap);
}

bool CPixelFormat::InitMasks(const CDibBitmap& bitmap) {
    if (bitmap.compression == kCompressionPlain) {
        const bool wide = m_bitCount == 32;
        m_masks[0] = wide ? 0xFF0000 : 0x7C00;
        m_masks[1] = wide ? 0x00FF00 : 0x03E0;
        m_masks[2] = wide ? 0x0000FF : 0x001F;
    } else if (bitmap.compression == kCompressionMasks) {
        for (int i = 0; i < 3; ++i)
            m_masks[i] = bitmap.colourMasks[i];
    } else {
        return false;
    }
    const DWORD usable = m_bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    DWORD seen = 0;
    for (int i = 0; i < 3; ++i) {
        const DWORD mask = m_masks[i];
        // Encode ORs the channels together, so they may not overlap, and Decode divides by each
        // channel's maximum, so none may be empty.
        if (mask == 0 || (mask & ~usable) != 0 || (mask & seen) != 0) return false;
        const int shift = std::countr_zero(mask);
        const DWORD run = mask >> shift;
        // 0x07E0 shifts down to 0x3F, and 0x3F & 0x40 is 0; a gapped 0x05 gives 0x05 & 0x06 = 4
        // and is refused.
        if ((run & (run + 1)) != 0) return false; // not one contiguous run of bits
        m_channels[i] = {mask, shift, run};
        seen |= mask;
    }
    return true;
}

DWORD CPixelFormat::ReadValue(const BYTE* row, std::size_t x) const {
    switch (m_bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case 8:
        return row[x];
    case 16:
        return DWORD(row[2 * x]) | (DWORD(row[2 * x + 1]) << 8);
    case 24:
        return DWORD(row[3 * x]) | (DWORD(row[3 * x + 1]) << 8) | (DWORD(row[3 * x + 2]) << 16);
    default:
        return DWORD(row[4 * x]) | (DWORD(row[4 * x + 1]) << 8) | (DWORD(row[4 * x + 2]) << 16) |
               (DWORD(row[4 * x + 3]) << 24);
    }
}

void CPixelFormat::WriteValue(BYTE* row, std::size_t x, DWORD value) const {
    switch (m_bitCount) {
    case 1: {
        const BYTE bit = BYTE(0x80 >> (x % 8));
        row[x / 8] = BYTE(value ? row[x / 8] | bit : row[x / 8] & ~bit);
        break;
    }
    case 4:
        // Two pixels share the byte, so the other half is kept; for an odd x a value above 15
        // would spill into it.
        row[x / 2] =
            x % 2 == 0 ? BYTE((row[x / 2] & 0x0F) | (value << 4)) : BYTE((row[x / 2] & 0xF0) | value);
        break;
    case 8:
        row[x] = BYTE(value);
        break;
    default:
        for (int i = 0; i < m_bitCount / 8; ++i)
            row[m_bitCount / 8 * x + i] = BYTE(value >> (8 * i));
        break;
    }
}

bool CPixelFormat::Decode(DWORD value, COLORREF& colour) const {
    if (IsIndexed(m_bitCount)) {
        if (value >= m_table.size()) return false;
        colour = m_table[value];
        return true;
    }
    if (m_bitCount == 24) {
        colour = graphic::MakeColour(BYTE(value >> 16), BYTE(value >> 8), BYTE(value));
        return true;
    }
    BYTE rgb[3];
    for (int i = 0; i < 3; ++i) {
        const SChannel& ch = m_channels[i];
        const std::uint64_t v = (value & ch.mask) >> ch.shift;
        // Scales to 0..255 with rounding, in 64 bits because a wide channel times 255 can overflow
        // 32. In 5 bits, 16 gives (16 * 255 + 15) / 31 = 132.
        rgb[i] = BYTE((v * 255 + ch.max / 2) / ch.max);
    }
    colour = graphic::MakeColour(rgb[0], rgb[1], rgb[2]);
    return true;
}

DWORD CPixelFormat::Encode(COLORREF colour, bool opaqueAlpha) const {
    if (IsIndexed(m_bitCount)) return DWORD(Nearest(colour));
    if (m_bitCount == 24) return (DWORD(Red(colour)) << 16) | (DWORD(Green(colour)) << 8) | Blue(colour);
    const BYTE rgb[3] = {Red(colour), Green(colour), Blue(colour)};
    DWORD value = 0;
    for (int i = 0; i < 3; ++i) {
        const SChannel& ch = m_channels[i];
        // The rounded inverse of Decode: 132 in 5 bits gives (132 * 31 + 127) / 255 = 16.
        value |= DWORD((std::uint64_t(rgb[i]) * ch.max + 127) / 255) << ch.shift;
    }
    if (opaqueAlpha) value |= AlphaBits();
    return value;
}

COLORREF CPixelFormat::Snap(COLORREF colour) const {
    COLORREF stored = 0;
    // The high byte of the COLORREF is dropped, and alpha is left out because Decode ignores it.
    Decode(Encode(colour & 0xFFFFFF, false), stored);
    return stored;
}

std::size_t CPixelFormat::Nearest(COLORREF colour) const {
    std::size_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < m_table.size(); ++i) {
        const long dr = long(Red(colour)) - Red(m_table[i]);
        const long dg = long(Green(colour)) - Green(m_table[i]);
        const long db = long(Blue(colour)) - Blue(m_table[i]);
        const long distance = dr * dr + dg * dg + db * db;
        // The -1 start lets the first entry win whatever its distance.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return best;
}
