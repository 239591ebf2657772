// Bitmap file images.
#include "model/bmp.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
using graphic::kMaxSide;
using graphic::Le16;
using graphic::Le32;
using graphic::Put16;
using graphic::Put32;

} // namespace

CBMP::CBMP(std::vector<BYTE> data) : m_data(std::move(data)) {
    Locate();
}

// `offset` counts from the info header, so Header(4) reads bytes 18 to 21 of the file. Nothing is
// range-checked here: callers test m_hasHeader first and stay within the 40 bytes it vouches for.
DWORD CBMP::Header(std::size_t offset) const {
    return Le32(m_data.data() + kFileHeader + offset);
}
WORD CBMP::Header16(std::size_t offset) const {
    return Le16(m_data.data() + kFileHeader + offset);
}

// Derives the cached header, table and pixel positions from m_data. It must run after every
// replacement of the bytes, as the constructor and SetBitmap do; on a short or inconsistent header
// the fields stay zero.
void CBMP::Locate() {
    m_hasHeader = false;
    m_colourCount = m_tableSize = m_bitsOffset = m_bitsSize = 0;
    if (m_data.size() < kFileHeader + kInfoHeader) return;
    const DWORD headerSize = Header(0);
    // The subtraction cannot wrap, because at least 54 bytes are known to be there.
    if (headerSize < kInfoHeader || headerSize > m_data.size() - kFileHeader) return;
    m_hasHeader = true;
    const WORD bitCount = Header16(14);
    // Shifting a 64-bit value by 64 or more is undefined, so large bit counts from a damaged
    // header saturate instead.
    const std::uint64_t full = bitCount >= 63 ? ~std::uint64_t(0) : std::uint64_t(1) << bitCount;
    const DWORD used = Header(32);
    // A used count of zero, or one not below the full count, means the full count. With 4 bits and
    // 0 used this gives 16 colours and a 64-byte table; with 24 bits and 0 used it gives 2^24
    // colours, which the next line turns into no table.
    m_colourCount = std::size_t(used != 0 && used < full ? used : std::min<std::uint64_t>(full, 1u << 30));
    m_tableSize = m_colourCount > 256 ? 0 : 4 * m_colourCount;
    const DWORD offset = Le32(m_data.data() + 10);
    // An offset past the end leaves both pixel fields at 0, which CreateBitmapInfo takes as no
    // pixels.
    if (offset <= m_data.size()) {
        m_bitsOffset = offset;
        m_bitsSize = m_data.size() - offset;
    }
}

void CBMP::GetSize(LONG& width, LONG& height) const {
    width = m_hasHeader ? LONG(Header(4)) : 0;
    height = m_hasHeader ? LONG(Header(8)) : 0;
}

WORD CBMP::GetBitCount() const {
    return m_hasHeader ? Header16(14) : 0;
}

// Equality is byte for byte over the whole file image; a graphic of another type is never the
// same.
BOOL CBMP::IsSame(const CGraphic& other) const {
    const auto* o = dynamic_cast<const CBMP*>(&other);
    return o && o->m_data == m_data;
}

std::unique_ptr<CGraphic> CBMP::Clone() const {
    auto copy = std::make_unique<CBMP>(m_data);
    // The constructor only locates the parts, so the outcome of an earlier Validate has to be
    // carried over by hand.
    copy->m_valid = m_valid;
    copy->m_problem = m_problem;
    return copy;
}

// Stops at the first failed rule and keeps its reason in m_problem. The order matters: the header
// test precedes the field reads, and the dimension tests precede the size arithmetic that relies
// on them.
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
    // A negative height marks a top-down image. The lower bound also keeps the negation in the
    // pixel size test below from overflowing.
    if (height == 0 || height > graphic::kMaxDimension || height < -graphic::kMaxDimension)
        return refuse("the height is out of range");
    if (Header16(12) != 1) return refuse("the plane count is not 1");
    const WORD bitCount = GetBitCount();
    if (bitCount > 32) return refuse("the bit count is above 32");
    const DWORD offset = Le32(m_data.data() + 10);
    if (offset > m_data.size()) return refuse("the pixel offset lies outside the data");
    if (offset < kFileHeader + Header(0)) return refuse("the pixel offset lies inside the header");
    // For the 40-byte header the table starts at byte 54; a full 8-bit table therefore needs 54 +
    // 1024 = 1078 bytes.
    if (Header(0) == kInfoHeader && kFileHeader + kInfoHeader + m_tableSize > m_data.size())
        return refuse("the colour table runs past the end of the data");
    const DWORD compression = Header(16);
    // Only these two compression values store plain rows, whose length follows from width and bit
    // count. Other values pass without a length test.
    if ((compression == 0 || compression == 3) &&
        m_bitsSize < CDibBitmap::RowBytes(width, bitCount) * std::size_t(height < 0 ? -height : height))
        return refuse("the pixel bits are shorter than the image");
    m_valid = 1;
    return TRUE;
}

std::unique_ptr<CDibBitmap> CBMP::CreateBitmapInfo(const CRunContext& run) {
    const char* unsupported = "Unsupported Bitmap format!";
    if (!m_hasHeader || Header(0) != kInfoHeader) {
        LogLine(run, unsupported);
        return nullptr;
    }
    CDibBitmap info;
    GetSize(info.width, info.height);
    info.planes = Header16(12);
    info.bitCount = GetBitCount();
    info.compression = Header(16);
    const std::size_t tableStart = kFileHeader + kInfoHeader;
    if (m_colourCount <= 256 && m_tableSize) {
        // A table cut off by the end of the data is taken as far as it goes.
        const std::size_t n = std::min(m_tableSize, m_data.size() - tableStart);
        info.colours.assign(m_data.begin() + std::ptrdiff_t(tableStart),
                            m_data.begin() + std::ptrdiff_t(tableStart + n));
    }
    // With compression 3 the three channel masks directly follow the 40-byte header.
    if (info.compression == 3 && tableStart + 12 <= m_data.size())
        for (int i = 0; i < 3; ++i)
            info.colourMasks[i] = Le32(m_data.data() + tableStart + 4 * i);
    const BYTE* bits = m_bitsOffset ? m_data.data() + m_bitsOffset : nullptr;
    const std::int64_t lines = std::int64_t(info.Rows()); // also for the height INT_MIN
    // The line count is clamped to one above kMaxSide, so a huge height stays over that limit
    // instead of wrapping when converted to int.
    auto dib =
        CreateDibSection(run, int(std::min<std::int64_t>(lines, kMaxSide + 1)), info, bits, m_bitsSize);
    if (!dib) LogLine(run, unsupported);
    return dib;
}

// Every refusal comes before the first write to m_data, so FALSE leaves the file image as it was.
BOOL CBMP::SetBitmap(const CDibBitmap& bitmap) {
    if (!m_hasHeader) return FALSE;
    if (Header(0) != kInfoHeader || bitmap.planes != Header16(12) || bitmap.bitCount != GetBitCount() ||
        bitmap.compression != Header(16))
        return FALSE;
    if (bitmap.width <= 0 || bitmap.width > kMaxSide || bitmap.height == 0 ||
        std::int64_t(bitmap.Rows()) > kMaxSide)
        return FALSE;
    const std::size_t imageSize = bitmap.ImageSize();
    if (bitmap.bits.size() < imageSize) return FALSE;
    LONG width = 0, height = 0;
    GetSize(width, height);
    // The sign of the height takes part: going from 10 to -10 rows counts as another size and
    // rebuilds the image.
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
    // Palette and masks exclude each other here: colours win, and masks are written only for
    // compression 3 without a palette. 16 colours give 64 table bytes, which puts the pixels at
    // byte 14 + 40 + 64 = 118.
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
    // Zero stands for a full table, matching how Locate reads the field; a shorter table has to
    // state its count.
    Put32(h + 32, partial ? DWORD(colours) : 0);
    BYTE* table = h + kInfoHeader;
    // The table may be longer than the colours supplied; the remaining entries stay black from the
    // zero fill.
    if (colours)
        std::memcpy(table, bitmap.colours.data(), std::min(tableBytes, bitmap.colours.size()));
    else if (tableBytes)
        for (int i = 0; i < 3; ++i)
            Put32(table + 4 * i, bitmap.colourMasks[i]);
    std::memcpy(table + tableBytes, bitmap.bits.data(), imageSize);
    m_data = std::move(data);
    // The cached offsets still describe the old bytes until this call.
    Locate();
    return TRUE;
}
