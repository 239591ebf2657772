#include "model/graphic.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <typeinfo>

#include "model/logging.h"
#include "platform/core/appcontext.h"

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
// Largest bitmap we make in memory: far above what Validate lets through, small enough never to exhaust
// memory on a corrupt header.
constexpr std::int64_t kMaxSide = 16384;
constexpr std::size_t kMaxImageBytes = 64u * 1024u * 1024u;

DWORD Le32(const BYTE* p) { return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24); }
WORD Le16(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
void Put32(BYTE* p, DWORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}
void Put16(BYTE* p, WORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}

COLORREF TableColour(const BYTE* table, std::size_t tableSize, std::size_t index) {
    if (!table || index * 4 + 4 > tableSize) return 0;
    const BYTE* e = table + index * 4;
    return graphic::MakeColour(e[2], e[1], e[0]);
}

BYTE Scale(DWORD pixel, DWORD mask) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    DWORD max = mask >> shift;
    DWORD v = (pixel & mask) >> shift;
    return BYTE((std::uint64_t(v) * 255 + max / 2) / max);
}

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
    if (width <= 0) return 0;
    return std::size_t((std::uint64_t(width) * bitCount + 31) / 32 * 4);
}

COLORREF CDibBitmap::GetColour(std::size_t index) const { return TableColour(colours.data(), colours.size(), index); }

std::vector<BYTE> CDibBitmap::ToBgra() const {
    std::vector<BYTE> out;
    if (width <= 0 || width > kMaxSide || height == 0 || std::int64_t(Rows()) > kMaxSide) return out;
    if (!PlainFormat(bitCount, compression) || bits.size() < ImageSize()) return out;
    const std::size_t w = std::size_t(width), rows = Rows(), stride = RowBytes();
    DWORD masks[3] = {colourMasks[0], colourMasks[1], colourMasks[2]};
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
            dst[0] = BYTE(c >> 16);
            dst[1] = BYTE(c >> 8);
            dst[2] = BYTE(c);
            dst[3] = 255;
        }
    }
    return out;
}

// --- CGraphic ---------------------------------------------------------------------------------------

COLORREF CGraphic::GetTransparentColour(int) const { return 0; }

void CGraphic::ShowMessage(const char* text) {
    if (CPrompts* p = AfxGetAppContext()->GetPrompts()) p->MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CGraphic::LogLine(const char* text) { LogMessage(text); }

BOOL CGraphic::SetPixelContext(BYTE* bits, std::size_t bitsSize, const BYTE* colourTable, std::size_t tableSize,
                               WORD depth, COLORREF colour, WORD width, WORD height) {
    m_bits = bits;
    m_bitsSize = bitsSize;
    m_table = colourTable;
    m_tableSize = tableSize;
    m_depth = depth;
    m_colour = colour;
    m_width = width;
    m_height = height;
    m_fillBits = WORD((32 - (DWORD(width) * depth) % 32) % 32);
    if (!bits || !bitsSize || !colourTable || !depth || !width || !height || depth > 8) return FALSE;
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
    const std::size_t bitPos = std::size_t(x) * m_depth + (std::size_t(m_width) * m_depth + m_fillBits) * std::size_t(y);
    const std::size_t offset = bitPos / 8;
    switch (m_depth) {
    case 1:
    case 4:
    case 8:
        break;
    default:
        ShowMessage("Unhandled color depth!");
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
        b = (x % 2 == 0) ? BYTE((b & 0x0F) | (m_index << 4)) : BYTE((b & 0xF0) | (m_index & 0x0F));
    } else {
        b = m_index;
    }
    return TRUE;
}

COLORREF CGraphic::GetPixel(int x, int y) {
    if (m_depth != 1 && m_depth != 4 && m_depth != 8) {
        ShowMessage("Unhandled color depth!");
        return 0;
    }
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const std::size_t bitPos = std::size_t(x) * m_depth + (std::size_t(m_width) * m_depth + m_fillBits) * std::size_t(y);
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

std::unique_ptr<CDibBitmap> CGraphic::CreateDibSection(int lineCount, const CDibBitmap& info, const BYTE* bits,
                                                       std::size_t bitsSize) {
    auto fail = [] {
        ShowMessage("Bitmap creation failed!");
        return std::unique_ptr<CDibBitmap>();
    };
    if (!bits || lineCount <= 0 || info.width <= 0 || info.width > kMaxSide || info.height == 0 ||
        std::int64_t(info.Rows()) > kMaxSide || !PlainFormat(info.bitCount, info.compression) || info.planes != 1)
        return fail();
    auto dib = std::make_unique<CDibBitmap>(info);
    const std::size_t size = dib->ImageSize();
    if (size > kMaxImageBytes) return fail();
    const std::size_t copy = std::min<std::size_t>(std::size_t(lineCount), dib->Rows()) * dib->RowBytes();
    if (copy > bitsSize) return fail();
    dib->bits.assign(size, 0);
    std::memcpy(dib->bits.data(), bits, copy);
    return dib;
}

// --- CBMP -------------------------------------------------------------------------------------------

CBMP::CBMP(std::vector<BYTE> data) : m_data(std::move(data)) { Locate(); }

DWORD CBMP::Header(std::size_t offset) const { return Le32(m_data.data() + kFileHeader + offset); }
WORD CBMP::Header16(std::size_t offset) const { return Le16(m_data.data() + kFileHeader + offset); }

void CBMP::Locate() {
    m_hasHeader = false;
    m_colourCount = m_tableSize = m_bitsOffset = m_bitsSize = 0;
    if (m_data.size() < kFileHeader + kInfoHeader) return;
    const DWORD headerSize = Header(0);
    if (headerSize < kInfoHeader || headerSize > m_data.size() - kFileHeader) return;
    m_hasHeader = true;
    const WORD bitCount = Header16(14);
    const std::uint64_t full = bitCount >= 63 ? ~std::uint64_t(0) : std::uint64_t(1) << bitCount;
    const DWORD used = Header(32);
    m_colourCount = std::size_t(used != 0 && used < full ? used : std::min<std::uint64_t>(full, 1u << 30));
    m_tableSize = m_colourCount > 256 ? 0 : 4 * m_colourCount;
    const DWORD offset = Le32(m_data.data() + 10);
    if (offset <= m_data.size()) {
        m_bitsOffset = offset;
        m_bitsSize = m_data.size() - offset;
    }
}

void CBMP::GetSize(LONG& width, LONG& height) const {
    width = m_hasHeader ? LONG(Header(4)) : 0;
    height = m_hasHeader ? LONG(Header(8)) : 0;
}

WORD CBMP::GetBitCount() const { return m_hasHeader ? Header16(14) : 0; }

BOOL CBMP::IsSame(const CGraphic& other) const {
    const auto* o = dynamic_cast<const CBMP*>(&other);
    return o && o->m_data == m_data;
}

std::unique_ptr<CGraphic> CBMP::Clone() const {
    auto copy = std::make_unique<CBMP>(m_data);
    copy->m_valid = m_valid;
    copy->m_problem = m_problem;
    return copy;
}

BOOL CBMP::Validate() {
    m_valid = 0;
    m_problem.clear();
    auto refuse = [this](const char* why) {
        m_problem = why;
        return FALSE;
    };
    if (m_data.size() > graphic::kMaxDataSize) return refuse("the data is larger than 16 MiB");
    if (!m_hasHeader) return refuse("the bitmap header is missing or incomplete");
    LONG width = 0, height = 0;
    GetSize(width, height);
    if (width < 1 || width > graphic::kMaxDimension) return refuse("the width is out of range");
    if (height == 0 || height > graphic::kMaxDimension || height < -graphic::kMaxDimension)
        return refuse("the height is out of range");
    if (Header16(12) != 1) return refuse("the plane count is not 1");
    const WORD bitCount = GetBitCount();
    if (bitCount > 32) return refuse("the bit count is above 32");
    const DWORD offset = Le32(m_data.data() + 10);
    if (offset > m_data.size()) return refuse("the pixel offset lies outside the data");
    if (offset < kFileHeader + Header(0)) return refuse("the pixel offset lies inside the header");
    if (Header(0) == kInfoHeader && kFileHeader + kInfoHeader + m_tableSize > m_data.size())
        return refuse("the colour table runs past the end of the data");
    const DWORD compression = Header(16);
    if ((compression == 0 || compression == 3) &&
        m_bitsSize < CDibBitmap::RowBytes(width, bitCount) * std::size_t(height < 0 ? -height : height))
        return refuse("the pixel bits are shorter than the image");
    m_valid = 1;
    return TRUE;
}

std::unique_ptr<CDibBitmap> CBMP::CreateBitmapInfo() {
    const char* unsupported = "Unsupported Bitmap format!";
    if (!m_hasHeader || Header(0) != kInfoHeader) {
        LogLine(unsupported);
        return nullptr;
    }
    CDibBitmap info;
    GetSize(info.width, info.height);
    info.planes = Header16(12);
    info.bitCount = GetBitCount();
    info.compression = Header(16);
    const std::size_t tableStart = kFileHeader + kInfoHeader;
    if (m_colourCount <= 256 && m_tableSize) {
        const std::size_t n = std::min(m_tableSize, m_data.size() - tableStart);
        info.colours.assign(m_data.begin() + std::ptrdiff_t(tableStart), m_data.begin() + std::ptrdiff_t(tableStart + n));
    }
    if (info.compression == 3 && tableStart + 12 <= m_data.size())
        for (int i = 0; i < 3; ++i) info.colourMasks[i] = Le32(m_data.data() + tableStart + 4 * i);
    const BYTE* bits = m_bitsOffset ? m_data.data() + m_bitsOffset : nullptr;
    LONG lines = info.height < 0 ? -info.height : info.height;
    auto dib = CreateDibSection(int(std::min<LONG>(lines, LONG(kMaxSide + 1))), info, bits, m_bitsSize);
    if (!dib) LogLine(unsupported);
    return dib;
}

BOOL CBMP::SetBitmap(const CDibBitmap& bitmap) {
    if (!m_hasHeader) return FALSE;
    if (Header(0) != kInfoHeader || bitmap.planes != Header16(12) || bitmap.bitCount != GetBitCount() ||
        bitmap.compression != Header(16))
        return FALSE;
    if (bitmap.width <= 0 || bitmap.width > kMaxSide || bitmap.height == 0 || std::int64_t(bitmap.Rows()) > kMaxSide)
        return FALSE;
    const std::size_t imageSize = bitmap.ImageSize();
    if (bitmap.bits.size() < imageSize) return FALSE;
    LONG width = 0, height = 0;
    GetSize(width, height);
    if (bitmap.width == width && bitmap.height == height) {
        // Same size: the pixels go back in place; the colour table stays.
        if (m_bitsOffset < kFileHeader + kInfoHeader || imageSize > m_bitsSize) return FALSE;
        std::memcpy(m_data.data() + m_bitsOffset, bitmap.bits.data(), imageSize);
        return TRUE;
    }
    // Another size: a new file image around the bitmap's header, colours and pixels.
    std::size_t colours = 0;
    if (bitmap.bitCount <= 8) {
        colours = std::size_t(1) << bitmap.bitCount;
        if (bitmap.ColourCount() != 0 && bitmap.ColourCount() < colours) colours = bitmap.ColourCount();
    }
    const std::size_t tableBytes = colours ? 4 * colours : (bitmap.compression == 3 ? 12 : 0);
    const std::size_t length = kInfoHeader + tableBytes;
    const std::size_t size = kFileHeader + length + imageSize;
    if (size > graphic::kMaxDataSize) return FALSE;
    std::vector<BYTE> data(size, 0);
    data[0] = 'B';
    data[1] = 'M';
    Put32(&data[2], DWORD(size));
    Put32(&data[10], DWORD(kFileHeader + length));
    BYTE* h = &data[kFileHeader];
    Put32(h, DWORD(kInfoHeader));
    Put32(h + 4, DWORD(bitmap.width));
    Put32(h + 8, DWORD(bitmap.height));
    Put16(h + 12, bitmap.planes);
    Put16(h + 14, bitmap.bitCount);
    Put32(h + 16, bitmap.compression);
    Put32(h + 20, DWORD(imageSize));
    const bool partial = bitmap.bitCount <= 8 && colours < (std::size_t(1) << bitmap.bitCount);
    Put32(h + 32, partial ? DWORD(colours) : 0);
    BYTE* table = h + kInfoHeader;
    if (colours)
        std::memcpy(table, bitmap.colours.data(), std::min(tableBytes, bitmap.colours.size()));
    else if (tableBytes)
        for (int i = 0; i < 3; ++i) Put32(table + 4 * i, bitmap.colourMasks[i]);
    std::memcpy(table + tableBytes, bitmap.bits.data(), imageSize);
    m_data = std::move(data);
    Locate();
    return TRUE;
}
