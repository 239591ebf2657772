// Icon and cursor file images: the directory, the images and their masks.
#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "model/iconcursor.h"

namespace {

constexpr std::size_t kFileHeader = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeader = 40;
// A PNG image: its signature, then the IHDR chunk (length, type, width, height, bit depth, colour type).
constexpr BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// These 29 bytes are the signature (8), the chunk length and type (8) and the IHDR data (13).
// LocatePng reads no further than offset 25, so one length check against this covers its reads.
constexpr std::size_t kPngHeaderEnd = 8 + 8 + 13;

// PNG numbers are big-endian, unlike the little-endian directory and bitmap headers. Each byte is
// widened before the shift, so a first byte of 0x80 or more does not overflow a signed int.
DWORD Be32(const BYTE* p) {
    return DWORD(p[0]) << 24 | DWORD(p[1]) << 16 | DWORD(p[2]) << 8 | DWORD(p[3]);
}

// Samples per pixel of a PNG colour type; 0 for a type PNG does not define.
unsigned PngChannels(BYTE colourType) {
    switch (colourType) {
    case 0: // grey
    case 3: // palette
        return 1;
    case 4: // grey and alpha
        return 2;
    case 2: // red, green, blue
        return 3;
    case 6: // red, green, blue and alpha
        return 4;
    default:
        return 0;
    }
}

using graphic::Le16;
using graphic::Le32;
using graphic::Put16;

// Bitmap rows are padded to whole 32-bit units. A 1-bit row 33 pixels wide gives (33 + 31) / 32 *
// 4 = 8 bytes, a 4-bit row 32 pixels wide gives 16.
std::size_t RowBytes(std::size_t width, std::size_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

// Table entries are four bytes in the order blue, green, red, unused. An index past the table
// gives 0, which is black.
COLORREF EntryColour(const std::vector<BYTE>& table, std::size_t index) {
    if (index * 4 + 4 > table.size()) return 0;
    return graphic::MakeColour(table[index * 4 + 2], table[index * 4 + 1], table[index * 4]);
}

} // namespace

// The bytes are parsed once, here. The records hold offsets into m_data, not pointers, and the
// methods below overwrite bytes without changing its size, so the offsets stay right after an
// edit.
CIconCursor::CIconCursor(std::vector<BYTE> data, bool isCursor)
    : m_data(std::move(data)), m_isCursor(isCursor) {
    Locate();
}

// Fills one record per directory entry. If the directory is cut off, m_count stays 0 and there are
// no records; Validate reports it later through m_directoryOk.
void CIconCursor::Locate() {
    m_images.clear();
    m_count = 0;
    m_directoryOk = false;
    if (m_data.size() < kFileHeader) return;
    const WORD count = Le16(&m_data[4]);
    // Two entries end at 6 + 16 * 2 = 38. Even the largest 16-bit count stays near 1 MB, so the
    // sum cannot wrap.
    const std::size_t directoryEnd = kFileHeader + kEntrySize * count;
    if (directoryEnd > m_data.size()) return;
    m_directoryOk = true;
    m_count = count;
    m_images.resize(count);
    // The images lie back to back after the directory, in directory order; the offsets in the entries
    // are not used.
    std::size_t pos = directoryEnd;
    bool inside = true;
    for (std::size_t i = 0; i < count; ++i) {
        ImageRecord& r = m_images[i];
        r.entry = kFileHeader + kEntrySize * i;
        const BYTE* e = &m_data[r.entry];
        const std::size_t bytes = Le32(e + 8);
        r.header = pos;
        // pos never passes the end of the data, so the subtraction cannot wrap. Once one image
        // fails, the start of the next is unknown; the remaining records keep png, hasHeader and
        // located false, and the other methods refuse them on those flags.
        if (!inside || bytes > m_data.size() - pos) {
            inside = false; // this image and every later one lie (partly) outside the data
            continue;
        }
        r.png = LocatePng(r, pos, bytes);
        // png and hasHeader are never both true. Code that reads bitmap header fields can
        // therefore test hasHeader alone.
        r.hasHeader = !r.png && bytes >= kInfoHeader;
        if (r.hasHeader) {
            // A directory that gives the doubled height of the header is corrected.
            if (LONG(e[1]) == LONG(Le32(&m_data[pos + 8]))) m_data[r.entry + 1] = BYTE(e[1] / 2);
            r.bitCount = Le16(&m_data[pos + 14]);
            r.width = e[0] ? e[0] : 256;
            // Read after the correction above, because e points into m_data: an entry height of 64
            // with a header height of 64 has become 32 by now. The change is made in the stored
            // bytes, so GetData returns it too.
            r.height = e[1] ? e[1] : 256;
            // Up to 8 bits per pixel the table has 2^bitCount entries of 4 bytes, so 4 bits give 4
            // << 4 = 64 bytes. Deeper images have no table.
            r.tableSize = r.bitCount <= 8 ? std::size_t(4) << r.bitCount : 0;
            r.colourSize = r.height * RowBytes(r.width, r.bitCount);
            r.maskSize = r.height * RowBytes(r.width, 1);
            r.table = pos + kInfoHeader;
            r.colourBits = r.table + r.tableSize;
            r.mask = r.colourBits + r.colourSize;
            // The parts must fit the size given in the entry, not just the file. A 32 x 32 image
            // at 4 bits needs 40 + 64 + 512 + 128 = 744 bytes.
            r.located = kInfoHeader + r.tableSize + r.colourSize + r.maskSize <= bytes;
            r.monochrome = r.bitCount == 1;
        }
        // Advances by the size in the entry, so spare bytes after an image's mask are skipped.
        pos += bytes;
    }
}

bool CIconCursor::LocatePng(ImageRecord& r, std::size_t pos, std::size_t bytes) const {
    if (bytes < kPngHeaderEnd || std::memcmp(&m_data[pos], kPngSignature, sizeof kPngSignature) != 0)
        return false;
    // From here on offsets count from the IHDR chunk: length at 0, type at 4, width at 8, height
    // at 12, bit depth at 16 and colour type at 17.
    const BYTE* header = &m_data[pos + 8];
    if (std::memcmp(header + 4, "IHDR", 4) != 0) return false;
    r.width = Be32(header + 8);
    r.height = Be32(header + 12);
    // Bits per pixel are depth times channels: 8-bit red, green, blue and alpha gives 8 * 4 = 32.
    // An undefined colour type gives 0, which Validate refuses.
    r.bitCount = WORD(header[16] * PngChannels(header[17]));
    return true;
}

// Image numbers start at 1. Index 0, a negative index or one past the last image gives null, which
// the callers must test.
const CIconCursor::ImageRecord* CIconCursor::Record(int index) const {
    if (index < 1 || std::size_t(index) > m_images.size()) return nullptr;
    return &m_images[std::size_t(index) - 1];
}

CIconCursor::ImageRecord* CIconCursor::Record(int index) {
    if (index < 1 || std::size_t(index) > m_images.size()) return nullptr;
    return &m_images[std::size_t(index) - 1];
}

// Makes no bounds check: the caller must have seen hasHeader set, and the field must lie within
// the 40 header bytes.
DWORD CIconCursor::HeaderField(const ImageRecord& r, std::size_t offset) const {
    return Le32(&m_data[r.header + offset]);
}
WORD CIconCursor::HeaderField16(const ImageRecord& r, std::size_t offset) const {
    return Le16(&m_data[r.header + offset]);
}

const char* CIconCursor::UnsupportedText() const {
    return m_isCursor ? "Unsupported Cursor format!" : "Unsupported Icon format!";
}

// The exact types must match, so an icon and a cursor with equal bytes differ. That test also
// makes the cast below correct. Only the bytes are compared, not validation results or working
// copies.
BOOL CIconCursor::IsSame(const CGraphic& other) const {
    if (typeid(other) != typeid(*this)) return FALSE;
    return static_cast<const CIconCursor&>(other).m_data == m_data;
}

// Checks what Locate recorded, without parsing again, and stops at the first problem, whose text
// stays in m_problem. The order matters: hasHeader is tested before any header field is read.
BOOL CIconCursor::Validate() {
    m_valid = 0;
    m_problem.clear();
    auto refuse = [this](std::string why) {
        m_problem = std::move(why);
        return FALSE;
    };
    if (m_data.size() > graphic::kMaxDataSize) return refuse("the data is larger than 16 MiB");
    if (!m_directoryOk) return refuse("the image directory is missing or runs past the end of the data");
    for (std::size_t i = 0; i < m_images.size(); ++i) {
        const ImageRecord& r = m_images[i];
        const std::string image = "image " + std::to_string(i + 1) + ": ";
        if (r.png) {
            if (r.width < 1 || r.width > std::size_t(graphic::kMaxDimension) || r.height < 1 ||
                r.height > std::size_t(graphic::kMaxDimension))
                return refuse(image + "the PNG image's size is out of range");
            if (r.bitCount == 0 || r.bitCount > 64)
                return refuse(image + "the PNG image's depth is not valid");
            continue;
        }
        if (!r.hasHeader) return refuse(image + "its header lies outside the data");
        // Read as signed numbers, so a negative height, which in a bitmap header means rows stored
        // from the top down, is refused as well. The header height counts the colour rows and the
        // mask rows together.
        const LONG width = LONG(HeaderField(r, 4)), height = LONG(HeaderField(r, 8));
        if (width < 1 || width > graphic::kMaxDimension) return refuse(image + "the width is out of range");
        if (height < 1 || height > graphic::kMaxDimension)
            return refuse(image + "the height is out of range");
        if (HeaderField16(r, 12) != 1) return refuse(image + "the plane count is not 1");
        if (r.bitCount > 32) return refuse(image + "the bit count is above 32");
        if (HeaderField(r, 16) != 0) return refuse(image + "the image is compressed");
        if (!r.located) return refuse(image + "its colours and mask run past the end of the image");
    }
    m_valid = 1;
    return TRUE;
}

// The colour is the one chosen by the last CreateImageBitmap for this image. Before that it is
// kNoColour; a bad index gives 0.
COLORREF CIconCursor::GetTransparentColour(int index) const {
    const ImageRecord* r = Record(index);
    return r ? r->transparent : 0;
}

void CIconCursor::GetImageSize(int index, LONG& width, LONG& height) const {
    width = height = 0;
    const ImageRecord* r = Record(index);
    if (r && r->png) {
        width = LONG(r->width);
        height = LONG(r->height);
        return;
    }
    if (!r || !r->hasHeader) return;
    width = LONG(HeaderField(*r, 4));
    // The header height covers colours and mask, so 64 there means an image 32 rows high.
    height = LONG(HeaderField(*r, 8)) / 2;
}

WORD CIconCursor::GetImageBitCount(int index) const {
    const ImageRecord* r = Record(index);
    return r ? r->bitCount : 0;
}

BOOL CIconCursor::GetHotspot(int index, int& x, int& y) const {
    x = y = 0;
    const ImageRecord* r = Record(index);
    if (!r) return FALSE;
    // In a cursor file these two words of the directory entry are the hotspot; in an icon file the
    // same bytes hold the plane count and bit count.
    x = Le16(&m_data[r->entry + 4]);
    y = Le16(&m_data[r->entry + 6]);
    return TRUE;
}

BOOL CIconCursor::SetHotspot(int index, int x, int y) {
    ImageRecord* r = Record(index);
    if (!r) return FALSE;
    // The limits come from the directory entry, where 0 stands for 256. A width byte of 32 allows
    // x from 0 to 31; a point outside changes nothing.
    const int width = m_data[r->entry] ? m_data[r->entry] : 256;
    const int height = m_data[r->entry + 1] ? m_data[r->entry + 1] : 256;
    if (x < 0 || x > width - 1 || y < 0 || y > height - 1) return FALSE;
    Put16(&m_data[r->entry + 4], WORD(x));
    Put16(&m_data[r->entry + 6], WORD(y));
    return TRUE;
}

// An image can be shown and written back when its parts lie inside the data and its rows are those of
// its directory entry.
bool CIconCursor::MatchesImageFormat(const ImageRecord& r, const CDibBitmap& b) const {
    // The bitmap has the height of the colour part alone, hence the halving. The bit count is left
    // to the callers, since a monochrome image is edited at 4 bits. The record must have a header.
    return b.planes == HeaderField16(r, 12) && LONG(b.width) == LONG(HeaderField(r, 4)) &&
           b.compression == HeaderField(r, 16) && b.height == LONG(HeaderField(r, 8)) / 2;
}

// Starts with every pixel at index 0, the image's first colour, so only set bits need painting
// afterwards. The first two table entries come from the image; entries 2 to 15 are all teal, so
// the table holds a colour for masked pixels.
void CIconCursor::MakeWorkingCopy(ImageRecord& r) {
    r.work.assign(r.height * RowBytes(r.width, 4), 0);
    r.workTable.assign(16 * 4, 0);
    std::memcpy(r.workTable.data(), &m_data[r.table], 8);
    for (std::size_t i = 2; i < 16; ++i) {
        r.workTable[i * 4] = 128;     // blue
        r.workTable[i * 4 + 1] = 128; // green
        r.workTable[i * 4 + 2] = 0;   // red
    }
}

// A bad index returns null silently; an image that cannot be shown is also logged. Rows are laid
// out by the entry's width, so a header with another width is refused rather than shown skewed.
std::unique_ptr<CDibBitmap> CIconCursor::CreateImageBitmap(const CRunContext& run, int index) {
    ImageRecord* r = Record(index);
    if (!r) return nullptr;
    if (!r->hasHeader || HeaderField(*r, 0) != kInfoHeader || !r->located ||
        LONG(HeaderField(*r, 4)) != LONG(r->width)) {
        LogLine(run, UnsupportedText());
        return nullptr;
    }
    CDibBitmap info;
    info.width = LONG(r->width);
    info.height = LONG(r->height);
    info.planes = HeaderField16(*r, 12);
    info.compression = HeaderField(*r, 16);
    const BYTE* bits = nullptr;
    std::size_t bitsSize = 0;
    std::vector<BYTE> scratch;
    if (r->monochrome) {
        // Shown at 4 bits per pixel: the two colours, then teal for the masked pixels.
        MakeWorkingCopy(*r);
        info.bitCount = 4;
        info.colours = r->workTable;
        // The mask must be painted before the section is created from these bits. A result of
        // kNoColour does not stop the display; the image is then shown without marked pixels.
        r->transparent = ApplyMask(run, *r, true, r->work.data(), r->work.size());
        bits = r->work.data();
        bitsSize = r->work.size();
    } else {
        info.bitCount = r->bitCount;
        info.colours.assign(m_data.begin() + std::ptrdiff_t(r->table),
                            m_data.begin() + std::ptrdiff_t(r->table + r->tableSize));
        // The masked pixels are painted into a copy: showing an image leaves its bytes as they are.
        scratch.assign(m_data.begin() + std::ptrdiff_t(r->colourBits),
                       m_data.begin() + std::ptrdiff_t(r->colourBits + r->colourSize));
        r->transparent = ApplyMask(run, *r, true, scratch.data(), scratch.size());
        bits = scratch.data();
        bitsSize = scratch.size();
    }
    auto dib = CreateDibSection(run, int(r->height), info, bits, bitsSize);
    if (!dib) LogLine(run, UnsupportedText());
    return dib;
}

COLORREF CIconCursor::ApplyMask(const CRunContext& run, ImageRecord& r, bool forDisplay, BYTE* target,
                                std::size_t targetSize) {
    // Both values come from directory bytes and are at most 256, so they fit a WORD.
    const WORD w = WORD(r.width), h = WORD(r.height);
    if (r.monochrome) {
        // Pixels whose colour bit is set take the image's second colour, masked pixels teal.
        const COLORREF on = EntryColour(r.workTable, 1);
        if (!SetPixelContext(run, target, targetSize, r.workTable.data(), r.workTable.size(), 4, on, w, h))
            return graphic::kNoColour;
        // SetPixel takes only a position, so the target and colour must be set by SetPixelContext
        // before each pass. The 1-bit colour rows have the same layout as the mask, so one routine
        // walks both.
        MarkMaskPixels(r, &m_data[r.colourBits], r.colourSize);
        if (!SetPixelContext(run, target, targetSize, r.workTable.data(), r.workTable.size(), 4,
                             graphic::kTeal, w, h))
            return graphic::kNoColour;
        // The mask goes last so that teal wins where a pixel has both its colour bit and its mask
        // bit set.
        MarkMaskPixels(r, &m_data[r.mask], r.maskSize);
        return graphic::kTeal;
    }
    if (r.bitCount > 8) {
        // A true-colour image has no palette: for display the masked pixels of a 24- or 32-bit image are
        // painted teal directly (a 16-bit one, which cannot hold teal exactly, is shown as stored); the
        // stored bytes keep what lies under their mask.
        if (!forDisplay || !PaintMaskedTrueColour(r, graphic::kTeal, target, targetSize))
            return graphic::kNoColour;
        return graphic::kTeal;
    }
    const BYTE* table = r.tableSize ? &m_data[r.table] : nullptr;
    // Windows draws an icon by ANDing the mask and then XORing the colours, so stored black under
    // a set mask bit leaves the screen unchanged there. Teal is only for display.
    const COLORREF colour = forDisplay ? graphic::kTeal : graphic::kBlack;
    if (SetPixelContext(run, target, targetSize, table, r.tableSize, r.bitCount, colour, w, h)) {
        MarkMaskPixels(r, &m_data[r.mask], r.maskSize);
        return colour;
    }
    // No substitute is tried for storage: another colour under the mask would show up in the XOR
    // step.
    if (!forDisplay) return graphic::kNoColour;
    // No teal in the palette: the masked pixels take the colour of the corner pixel.
    const COLORREF corner = GetPixel(0, 0);
    if (SetPixelContext(run, target, targetSize, table, r.tableSize, r.bitCount, corner, w, h)) {
        MarkMaskPixels(r, &m_data[r.mask], r.maskSize);
        return corner;
    }
    return graphic::kNoColour;
}

BOOL CIconCursor::PaintMaskedTrueColour(const ImageRecord& r, COLORREF colour, BYTE* target,
                                        std::size_t targetSize) const {
    const WORD depth = r.bitCount;
    if ((depth != 24 && depth != 32) || HeaderField(r, 16) != 0 || r.maskSize == 0) return FALSE;
    const std::size_t maskStride = RowBytes(r.width, 1), stride = RowBytes(r.width, depth), step = depth / 8u;
    // Both buffers are checked before the first write, so the image is painted completely or not
    // touched.
    if (r.maskSize < maskStride * r.height || targetSize < stride * r.height) return FALSE;
    const BYTE* mask = &m_data[r.mask];
    for (std::size_t y = 0; y < r.height; ++y) {
        for (std::size_t x = 0; x < r.width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 tests byte 1 with 0x80 >> 2 = 0x20.
            // Mask rows and colour rows are stored in the same order, so y needs no flipping.
            if (!(mask[y * maskStride + x / 8] & (0x80 >> (x % 8)))) continue;
            BYTE* pixel = target + y * stride + x * step;
            // A COLORREF holds red in its lowest byte while the pixel starts with blue: 0x00808000
            // is written as 0x80, 0x80, 0x00.
            pixel[0] = BYTE(colour >> 16); // blue
            pixel[1] = BYTE(colour >> 8);  // green
            pixel[2] = BYTE(colour);       // red
            // The fourth byte is alpha; 0xFF makes the painted pixel opaque whatever was stored
            // there.
            if (depth == 32) pixel[3] = 0xFF;
        }
    }
    return TRUE;
}

// Paints each pixel whose bit is set in source, using the target and colour of the last
// SetPixelContext. FALSE may just mean that no bit was set, so it is not proof of an error.
BOOL CIconCursor::MarkMaskPixels(const ImageRecord& r, const BYTE* source, std::size_t sourceSize) {
    if (r.maskSize == 0 || !source) return FALSE;
    const std::size_t stride = RowBytes(r.width, 1);
    if (sourceSize < stride * r.height) return FALSE;
    BOOL painted = FALSE;
    for (std::size_t y = 0; y < r.height; ++y) {
        const BYTE* row = source + y * stride;
        for (std::size_t x = 0; x < r.width; ++x) {
            if (!(row[x / 8] & (0x80 >> (x % 8)))) continue;
            if (!SetPixel(int(x), int(y))) return painted; // one failure is reported once, not per pixel
            painted = TRUE;
        }
    }
    return painted;
}

BOOL CIconCursor::ConvertMonochromeBack(ImageRecord& r, const std::vector<BYTE>& table) {
    // Pixels in the image's second colour set their bit; the first colour and teal clear it; any other
    // colour leaves the bit as it was.
    const COLORREF on = EntryColour(r.workTable, 1);
    const COLORREF off = EntryColour(r.workTable, 0);
    bool onInTable = false;
    for (std::size_t i = 0; i < table.size() / 4; ++i)
        onInTable = onInTable || EntryColour(table, i) == on;
    // Without the second colour in the edited table no pixel could set its bit, so the stored
    // image is left alone.
    if (!onInTable) return FALSE;
    const std::size_t workStride = RowBytes(r.width, 4), monoStride = RowBytes(r.width, 1);
    if (r.work.size() < workStride * r.height || r.colourSize < monoStride * r.height) return FALSE;
    BYTE* bits = &m_data[r.colourBits];
    for (std::size_t y = 0; y < r.height; ++y) {
        for (std::size_t x = 0; x < r.width; ++x) {
            const BYTE b = r.work[y * workStride + x / 2];
            // Two pixels share a byte, the left one in the high half: x = 5 is the low half of
            // byte 2.
            const std::size_t index = x % 2 == 0 ? b >> 4 : b & 0x0F;
            if (index * 4 >= table.size()) continue;
            // Pixels are compared by colour, not by index, because the edited bitmap may have its
            // table in another order.
            const COLORREF c = EntryColour(table, index);
            BYTE& target = bits[y * monoStride + x / 8];
            const BYTE bit = BYTE(0x80 >> (x % 8));
            if (c == on)
                target |= bit;
            else if (c == off || c == graphic::kTeal)
                target &= BYTE(~bit);
        }
    }
    r.convertedBack = true;
    return TRUE;
}

// Takes back a bitmap in the form CreateImageBitmap gave out, under the same conditions. Except
// for monochrome images only the bits are copied; the stored colour table stays, so the indices
// must still refer to it.
BOOL CIconCursor::SetImageColor(int index, const CDibBitmap& bitmap) {
    ImageRecord* r = Record(index);
    if (!r || !r->hasHeader || !r->located || HeaderField(*r, 0) != kInfoHeader ||
        LONG(HeaderField(*r, 4)) != LONG(r->width))
        return FALSE;
    if (!MatchesImageFormat(*r, bitmap) || bitmap.height != LONG(r->height)) return FALSE;
    if (r->monochrome) {
        // The edited bitmap is the 4-bit form the image was shown in.
        if (bitmap.bitCount != 4) return FALSE;
        // An image that was never shown has no working copy yet. It is made here because
        // ConvertMonochromeBack needs the two colours in workTable.
        if (r->work.size() != r->height * RowBytes(r->width, 4)) MakeWorkingCopy(*r);
        if (bitmap.bits.size() < r->work.size()) return FALSE;
        std::memcpy(r->work.data(), bitmap.bits.data(), r->work.size());
        return ConvertMonochromeBack(*r, bitmap.colours);
    }
    if (bitmap.bitCount != r->bitCount || bitmap.bits.size() < r->colourSize) return FALSE;
    std::memcpy(&m_data[r->colourBits], bitmap.bits.data(), r->colourSize);
    return TRUE;
}

// Stores the new mask, then blackens the masked pixels of a palette image. A later SetImageColor
// would overwrite that black, so colours belong before the mask.
BOOL CIconCursor::SetImageMask(const CRunContext& run, int index, const CDibBitmap& bitmap) {
    ImageRecord* r = Record(index);
    if (!r || !r->hasHeader || !r->located || HeaderField(*r, 0) != kInfoHeader ||
        LONG(HeaderField(*r, 4)) != LONG(r->width))
        return FALSE;
    if (bitmap.bitCount != 1 || !MatchesImageFormat(*r, bitmap) || bitmap.height != LONG(r->height))
        return FALSE;
    if (!m_isCursor && bitmap.ImageSize() != r->maskSize) return FALSE;
    if (bitmap.bits.size() < r->maskSize) return FALSE;
    std::memcpy(&m_data[r->mask], bitmap.bits.data(), r->maskSize);
    // A monochrome image is left out because ApplyMask paints it as 4-bit pixels, which do not fit
    // its stored 1-bit rows. The result is ignored: the mask is kept even when the palette has no
    // black.
    if (!r->monochrome) ApplyMask(run, *r, false, &m_data[r->colourBits], r->colourSize);
    return TRUE;
}

BOOL CIconCursor::GetImageBits(int index, CDibBitmap& colour, std::vector<BYTE>& mask) const {
    const ImageRecord* r = Record(index);
    if (!r || r->png || !r->hasHeader || !r->located || HeaderField(*r, 0) != kInfoHeader) return FALSE;
    colour = CDibBitmap();
    // The height is that of the colour part, not the doubled one in the header. Everything is
    // copied, so later edits of the image do not reach the caller's bitmap.
    colour.width = LONG(r->width);
    colour.height = LONG(r->height);
    colour.planes = HeaderField16(*r, 12);
    colour.bitCount = r->bitCount;
    colour.compression = HeaderField(*r, 16);
    const auto at = [this](std::size_t offset) { return m_data.begin() + std::ptrdiff_t(offset); };
    colour.colours.assign(at(r->table), at(r->table + r->tableSize));
    colour.bits.assign(at(r->colourBits), at(r->colourBits + r->colourSize));
    mask.assign(at(r->mask), at(r->mask + r->maskSize));
    return TRUE;
}

BOOL CIconCursor::SetImageBits(int index, const std::vector<BYTE>& colour, const std::vector<BYTE>& mask) {
    ImageRecord* r = Record(index);
    if (!r || r->png || !r->hasHeader || !r->located || HeaderField(*r, 0) != kInfoHeader) return FALSE;
    // Both sizes are checked before either copy, so a mismatch cannot leave new colours with an
    // old mask. A monochrome working copy is not updated here; the next CreateImageBitmap rebuilds
    // it.
    if (colour.size() != r->colourSize || mask.size() != r->maskSize) return FALSE;
    std::copy(colour.begin(), colour.end(), m_data.begin() + std::ptrdiff_t(r->colourBits));
    std::copy(mask.begin(), mask.end(), m_data.begin() + std::ptrdiff_t(r->mask));
    return TRUE;
}
