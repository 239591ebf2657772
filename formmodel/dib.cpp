/*
 * Builds, checks and reads bitmaps held as one block laid out like a .bmp file. Read passes a
 * file's bytes to ReadData, which sends bitmap data to SetBlock and redraws icon data as a 24-bit
 * picture through CreateFromPixels. Serialize loads through SetBlock too, so CheckBlock runs
 * before such a block is kept. The getters read header fields straight from the block at fixed
 * offsets and rely on those checks. SetBlock, CreateFromPixels and ReadData empty the old block
 * first, so a failure leaves no picture, only the reason in m_problem.
 */
#include "formmodel/dib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "model/bmp.h"
#include "model/icon.h"
#include "model/runcontext.h"

IMPLEMENT_SERIAL(CDib, &CObject::classCObject, CDib::kSchema)

const COLORREF StandardColourTable[kStandardColourCount] = {
    0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000080, 0x0000FF, 0x008080, 0x00FFFF,
    0x008000, 0x00FF00, 0x808000, 0xFFFF00, 0x800000, 0xFF0000, 0x800080, 0xFF00FF,
};

namespace {
using graphic::Le16;
using graphic::Le32;
using graphic::Put16;
using graphic::Put32;

constexpr std::size_t kHeaders = CDib::kFileHeaderSize + CDib::kInfoHeaderSize; // 54
constexpr int kIconSide = 32;

// Info header fields, as offsets into the block.
enum : std::size_t {
    // Offsets count from the start of the file header, so a field's place inside the info header
    // is 14 less: the width at 18 is 4 bytes into it.
    kOffBits = 10,
    kBiSize = 14,
    kBiWidth = 18,
    kBiHeight = 22,
    kBiPlanes = 26,
    kBiBitCount = 28,
    kBiCompression = 30,
    kBiSizeImage = 34,
    kBiClrUsed = 46,
};

// A full table has 2 colours at 1 bit, 16 at 4 and 256 at 8. Above 8 bits the pixels carry their
// own colours and no table is needed.
int TableEntries(int bitCount) {
    return bitCount <= 8 ? 1 << bitCount : 0;
}

// Table entries are stored as blue, green, red and a zero byte, the reverse of the order RGB
// takes.
void PutColour(BYTE* entry, COLORREF colour) {
    entry[0] = GetBValue(colour);
    entry[1] = GetGValue(colour);
    entry[2] = GetRValue(colour);
    entry[3] = 0;
}

COLORREF GetColour(const BYTE* entry) {
    return RGB(entry[2], entry[1], entry[0]);
}

// The file header and info header of a new block of the given length.
std::vector<BYTE> NewBlock(int width, int height, int bitCount, DWORD compression, std::size_t bitsSize) {
    // Room is made for the full table even when the palette is shorter: at 4 bits the pixels start
    // at 54 + 4 * 16 = 118. Entries left over stay black, and biClrUsed stays 0, which stands for
    // a full table.
    const std::size_t offBits = kHeaders + 4 * std::size_t(TableEntries(bitCount));
    std::vector<BYTE> block(offBits + bitsSize, 0);
    block[0] = 'B';
    block[1] = 'M';
    Put32(&block[2], DWORD(block.size()));
    Put32(&block[kOffBits], DWORD(offBits));
    Put32(&block[kBiSize], DWORD(CDib::kInfoHeaderSize));
    Put32(&block[kBiWidth], DWORD(width));
    Put32(&block[kBiHeight], DWORD(height));
    Put16(&block[kBiPlanes], 1);
    Put16(&block[kBiBitCount], WORD(bitCount));
    Put32(&block[kBiCompression], compression);
    Put32(&block[kBiSizeImage], DWORD(bitsSize));
    return block;
}

// One row of palette indexes run-length coded (RLE8 or RLE4): runs of two or more equal pixels as
// (count, value); other pixels in absolute runs of three or more (0, count, values, padded to a word);
// one or two odd pixels as encoded runs.
void EncodeRow(const BYTE* row, int width, bool fourBits, std::vector<BYTE>& out) {
    // A run's length is stored in one byte, so 300 equal pixels become runs of 255 and 45.
    const int maxRun = 255;
    // At 4 bits one byte holds two pixels, the left one in the high half. An encoded run
    // alternates between the halves, so a run of one colour needs the same value in both.
    const auto pack = [fourBits](BYTE a, BYTE b) { return fourBits ? BYTE((a << 4) | (b & 0x0F)) : a; };
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < maxRun && row[x + run] == row[x])
            ++run;
        if (run >= 2) {
            out.push_back(BYTE(run));
            out.push_back(pack(row[x], row[x]));
            x += run;
            continue;
        }
        // Literal pixels up to the next run of two.
        int count = 1;
        // Stops before two equal pixels, so that they start an encoded run on the next pass: for 1
        // 2 3 3 the count ends at 2.
        while (x + count < width && count < maxRun &&
               !(x + count + 1 < width && row[x + count] == row[x + count + 1]))
            ++count;
        // After a zero byte, the values 0, 1 and 2 mean end of line, end of bitmap and a move, so
        // one or two pixels cannot be written as an absolute run.
        if (count < 3) {
            for (int i = 0; i < count; ++i) {
                out.push_back(1);
                out.push_back(pack(row[x + i], 0));
            }
        } else {
            out.push_back(0);
            out.push_back(BYTE(count));
            std::size_t bytes = 0;
            // Five pixels at 4 bits take three bytes, the last with an empty low half, and a
            // padding byte then makes the number even. The count written above is in pixels, not
            // bytes.
            for (int i = 0; i < count; i += fourBits ? 2 : 1, ++bytes)
                out.push_back(fourBits ? pack(row[x + i], i + 1 < count ? row[x + i + 1] : 0) : row[x + i]);
            if (bytes % 2) out.push_back(0);
        }
        x += count;
    }
}

// The image's pixel rows run-length coded, bottom row first; each row ends with an end of line, the
// last with the end of the bitmap.
std::vector<BYTE> EncodeRle(const DibPixels& pixels, bool fourBits) {
    std::vector<BYTE> out;
    for (int y = pixels.height - 1; y >= 0; --y) {
        EncodeRow(pixels.indexes.data() + std::size_t(y) * std::size_t(pixels.width), pixels.width, fourBits,
                  out);
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

void PackIndexedRows(const DibPixels& pixels, int bitCount, BYTE* bits) {
    const std::size_t stride = CDibBitmap::RowBytes(pixels.width, bitCount);
    for (int y = 0; y < pixels.height; ++y) {
        // The source has its top row first and the block its bottom row first, so source row 0
        // goes to the last stored row.
        BYTE* row = bits + std::size_t(pixels.height - 1 - y) * stride;
        const BYTE* source = pixels.indexes.data() + std::size_t(y) * std::size_t(pixels.width);
        for (int x = 0; x < pixels.width; ++x) {
            const int bit = x * bitCount;
            // Pixels fill a byte from its high bits down: at 4 bits pixel 0 is shifted by 4 and
            // pixel 1 by 0. The OR needs the zeroed bytes NewBlock supplies.
            const int shift = 8 - bitCount - bit % 8;
            row[bit / 8] = BYTE(row[bit / 8] | (source[x] << shift));
        }
    }
}

void PackColourRows(const DibPixels& pixels, BYTE* bits) {
    // Rows are padded to 32-bit words: five pixels take 15 bytes and the row 16. The padding keeps
    // the zero from NewBlock.
    const std::size_t stride = CDibBitmap::RowBytes(pixels.width, 24);
    for (int y = 0; y < pixels.height; ++y) {
        BYTE* row = bits + std::size_t(pixels.height - 1 - y) * stride;
        for (int x = 0; x < pixels.width; ++x) {
            const COLORREF c = pixels.colours[std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)];
            row[3 * x] = GetBValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetRValue(c);
        }
    }
}

// Why the pixels cannot be encoded at the bit count; empty when they can.
bool PixelsFit(const DibPixels& p, int bitCount) {
    if (p.width < 1 || p.height < 1 || p.width > graphic::kMaxDimension || p.height > graphic::kMaxDimension)
        return false;
    const std::size_t count = std::size_t(p.width) * std::size_t(p.height);
    if (bitCount == 24) return p.colours.size() >= count;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8) return false;
    if (p.palette.empty() || p.palette.size() > std::size_t(TableEntries(bitCount)) ||
        p.indexes.size() < count)
        return false;
    // An index below the palette size also fits in bitCount bits, so PackIndexedRows cannot spill
    // it into a neighbouring pixel.
    return std::all_of(p.indexes.begin(), p.indexes.begin() + std::ptrdiff_t(count),
                       [&p](BYTE i) { return i < p.palette.size(); });
}

// The AND mask of icon image `index` (from 1), top-down, one byte per pixel (1: transparent); empty
// when it does not lie inside the image.
std::vector<BYTE> IconMask(const std::vector<BYTE>& data, int index, int width, int height) {
    // The icon directory has a 6-byte header and 16 bytes per image, so the entry of image 2
    // starts at 6 + 16 = 22.
    const std::size_t entry = 6 + 16 * std::size_t(index - 1);
    if (entry + 16 > data.size()) return {};
    const std::size_t bytes = Le32(&data[entry + 8]);
    const std::size_t offset = Le32(&data[entry + 12]);
    // Subtracting from the data size avoids a sum that could wrap. The minimum of 40 bytes keeps
    // the header reads below inside the image.
    if (offset > data.size() || bytes > data.size() - offset || bytes < CDib::kInfoHeaderSize) return {};
    const std::size_t end = offset + bytes;
    const std::size_t headerSize = Le32(&data[offset]);
    const int bitCount = Le16(&data[offset + 14]);
    const DWORD used = Le32(&data[offset + 32]);
    std::size_t entries = 0;
    // A stored count of 0, or one not below the full table size, means the full table.
    if (bitCount <= 8) entries = used && used < DWORD(1u << bitCount) ? used : DWORD(1u << bitCount);
    // The mask lies after the header, the colour table and the colour rows. With a 40-byte header,
    // a 32 x 32 image at 4 bits with 16 colours has it at 40 + 64 + 512 = 616 bytes from the
    // image's start.
    const std::uint64_t mask = std::uint64_t(offset) + headerSize + 4 * entries +
                               std::uint64_t(CDibBitmap::RowBytes(width, bitCount)) * std::uint64_t(height);
    const std::size_t maskStride = CDibBitmap::RowBytes(width, 1);
    if (bitCount > 32 || mask + std::uint64_t(maskStride) * std::uint64_t(height) > end) return {};
    std::vector<BYTE> result(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const BYTE* row = &data[std::size_t(mask) + std::size_t(height - 1 - y) * maskStride];
        for (int x = 0; x < width; ++x)
            result[std::size_t(y) * std::size_t(width) + std::size_t(x)] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return result;
}

// A bitmap file starts with "BM", so its first word is not 0 and it cannot be taken for an icon.
bool IsIconData(const std::vector<BYTE>& bytes) {
    return bytes.size() >= 6 && Le16(&bytes[0]) == 0 && Le16(&bytes[2]) == 1;
}
} // namespace

int ChooseTransparentColour(const BYTE* bgr, const BYTE* mask, int count) {
    int seen[kStandardColourCount] = {};
    bool anyTransparent = false;
    for (int i = 0; i < count; ++i) {
        if (mask[i]) {
            anyTransparent = true;
            continue;
        }
        // Only exact matches are counted; a pixel of another colour cannot clash with a standard
        // one.
        const COLORREF c = RGB(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]);
        for (int k = 0; k < kStandardColourCount; ++k)
            if (StandardColourTable[k] == c) ++seen[k];
    }
    if (!anyTransparent) return -1;
    // The search starts at 1, so black is returned only when every other colour occurs and none
    // occurs less often than black. If white (index 1) is missing from the opaque pixels, the
    // answer is 1 at once. On equal counts the earlier colour stays.
    int candidate = 0;
    for (int k = 1; k < kStandardColourCount; ++k) {
        if (seen[k] == 0) return k;
        if (seen[k] < seen[candidate]) candidate = k;
    }
    return candidate;
}

// Clearing alone may keep the memory, so shrink_to_fit asks for its release. m_problem is not
// touched; the callers set it.
void CDib::Free() {
    m_block.clear();
    m_block.shrink_to_fit();
}

std::string CDib::CheckBlock(const std::vector<BYTE>& block) {
    // This check has to come first, because the reads below index fixed header offsets and need a
    // block long enough for them.
    CBMP file(block);
    if (!file.Validate()) return file.GetProblem();
    if (block[0] != 'B' || block[1] != 'M') return "the block does not start with \"BM\"";
    const DWORD headerSize = Le32(&block[kBiSize]);
    const int bitCount = Le16(&block[kBiBitCount]);
    const DWORD compression = Le32(&block[kBiCompression]);
    const LONG height = LONG(Le32(&block[kBiHeight]));
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return "the bit count is not 1, 4, 8, 16, 24 or 32";
    const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if (!(compression == BI_RGB || (compression == BI_RLE8 && bitCount == 8) ||
          (compression == BI_RLE4 && bitCount == 4) ||
          (compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32))))
        return "the compression does not suit the bit count";
    const DWORD used = Le32(&block[kBiClrUsed]);
    if (bitCount <= 8 && used > DWORD(TableEntries(bitCount))) return "the colour table is too large";
    if (bitCount > 8 && used > 256) return "the colour table is too large";
    const std::uint64_t entries = used ? used : std::uint64_t(TableEntries(bitCount));
    // Under a 40-byte header, bit fields put three 32-bit masks, 12 bytes, between the header and
    // the colour table; longer headers contain the masks themselves.
    const std::uint64_t masks = (compression == BI_BITFIELDS && headerSize == kInfoHeaderSize) ? 12 : 0;
    const DWORD offBits = Le32(&block[kOffBits]);
    // An 8-bit image with a 40-byte header and a colour count of 0 needs its pixels at 14 + 40 + 4
    // * 256 = 1078 or later. The 64-bit terms keep the sum from wrapping.
    if (kFileHeaderSize + headerSize + masks + 4 * entries > offBits)
        return "the colour table runs into the pixels";
    if (rle) {
        // The length of run-length data does not follow from width and height, so the header has
        // to state it, and 0 is refused here.
        const DWORD sizeImage = Le32(&block[kBiSizeImage]);
        if (height < 0) return "run-length data must be stored bottom-up";
        if (sizeImage == 0 || sizeImage > block.size() - offBits)
            return "the run-length data runs past the block";
    }
    return {};
}

BOOL CDib::SetBlock(std::vector<BYTE> block) {
    // The block arrives by value, so it survives this call even when it was copied from this same
    // DIB.
    Free();
    m_problem = CheckBlock(block);
    if (!m_problem.empty()) return FALSE;
    m_block = std::move(block);
    return TRUE;
}

BOOL CDib::CreateFromPixels(const DibPixels& pixels, int bitCount, BOOL rle) {
    Free();
    m_problem.clear();
    if (!PixelsFit(pixels, bitCount)) {
        m_problem = "no pixels to encode at that bit count";
        return FALSE;
    }
    const bool compress = rle && (bitCount == 4 || bitCount == 8);
    if (compress) {
        // Encoding comes before NewBlock because the length of the result goes into the headers
        // and sets the size of the block.
        const std::vector<BYTE> data = EncodeRle(pixels, bitCount == 4);
        std::vector<BYTE> block =
            NewBlock(pixels.width, pixels.height, bitCount, bitCount == 4 ? BI_RLE4 : BI_RLE8, data.size());
        // The block was sized to end with this data, so filling its tail puts the data exactly at
        // the pixel offset.
        std::copy(data.begin(), data.end(), block.end() - std::ptrdiff_t(data.size()));
        m_block = std::move(block);
    } else {
        const std::size_t size = CDibBitmap::RowBytes(pixels.width, bitCount) * std::size_t(pixels.height);
        m_block = NewBlock(pixels.width, pixels.height, bitCount, BI_RGB, size);
        // GetBitsOffset reads the header in m_block, so the new block must already be stored
        // there.
        BYTE* bits = m_block.data() + GetBitsOffset();
        if (bitCount == 24)
            PackColourRows(pixels, bits);
        else
            PackIndexedRows(pixels, bitCount, bits);
    }
    for (std::size_t i = 0; i < pixels.palette.size(); ++i)
        PutColour(&m_block[kHeaders + 4 * i], pixels.palette[i]);
    return TRUE;
}

BOOL CDib::ReadData(const std::vector<BYTE>& bytes, COLORREF* transparent) {
    Free();
    if (!IsIconData(bytes)) return SetBlock(bytes);
    // Set in advance so that the early returns below report it; CreateFromPixels replaces it once
    // the pixels are ready.
    m_problem = "the icon cannot be shown";
    CIcon icon(bytes);
    if (!icon.Validate() || icon.GetImageCount() == 0) return FALSE;
    int chosen = 1;
    for (int i = 1; i <= icon.GetImageCount(); ++i) {
        LONG w = 0, h = 0;
        icon.GetImageSize(i, w, h);
        LONG cw = 0, ch = 0;
        icon.GetImageSize(chosen, cw, ch);
        const bool side = w == kIconSide && h == kIconSide;
        const bool chosenSide = cw == kIconSide && ch == kIconSide;
        // The first 32 x 32 image displaces any other size, and after that only one with more bits
        // does. With 16 x 16 at 32 bits, 32 x 32 at 4 and 32 x 32 at 8, the choice moves from 1 to
        // 2 to 3.
        if ((side && !chosenSide) || (side && icon.GetImageBitCount(i) > icon.GetImageBitCount(chosen)))
            chosen = i;
    }
    const std::unique_ptr<CDibBitmap> image =
        icon.CreateImageBitmap(CRunContext(RunServicesOf(*AfxGetAppContext())), chosen);
    if (!image) return FALSE;
    const std::vector<BYTE> bgra = image->ToBgra();
    const int width = int(image->width);
    const int height = int(image->Rows());
    if (bgra.empty()) return FALSE;
    const std::vector<BYTE> ownMask = IconMask(bytes, chosen, width, height);
    // The 32 x 32 canvas: black and opaque where the icon does not reach.
    constexpr int kCount = kIconSide * kIconSide;
    std::vector<BYTE> bgr(3 * kCount, 0);
    std::vector<BYTE> mask(kCount, 0);
    // The image is not scaled: a larger one is cut to its top-left 32 x 32 pixels, and a smaller
    // one sits in the top-left corner.
    for (int y = 0; y < std::min(height, kIconSide); ++y)
        for (int x = 0; x < std::min(width, kIconSide); ++x) {
            const std::size_t from = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const std::size_t to = std::size_t(y * kIconSide + x);
            // Only blue, green and red are copied. Transparency comes from the icon's mask, and
            // without a mask every pixel counts as opaque.
            std::copy_n(&bgra[4 * from], 3, &bgr[3 * to]);
            mask[to] = ownMask.empty() ? 0 : ownMask[from];
        }
    const int index = ChooseTransparentColour(bgr.data(), mask.data(), kCount);
    DibPixels pixels;
    pixels.width = pixels.height = kIconSide;
    pixels.colours.resize(kCount);
    // A 24-bit block has no place for a mask, so the chosen colour is written into the transparent
    // pixels themselves.
    for (int i = 0; i < kCount; ++i)
        pixels.colours[std::size_t(i)] = mask[std::size_t(i)] && index >= 0
                                             ? StandardColourTable[index]
                                             : RGB(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]);
    if (!CreateFromPixels(pixels, 24, FALSE)) return FALSE;
    // Without a transparent pixel, or after a failure, the caller's variable keeps its old value.
    if (index >= 0 && transparent) *transparent = StandardColourTable[index];
    return TRUE;
}

BOOL CDib::Read(const std::string& path, COLORREF* transparent) {
    Free();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        m_problem = "the file cannot be opened";
        return FALSE;
    }
    std::vector<BYTE> bytes;
    char chunk[65536];
    // The last read usually falls short and fails, yet gcount still reports the bytes it got; the
    // second condition keeps them.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        // Checked before appending, so the buffer never grows past the limit.
        if (bytes.size() + std::size_t(file.gcount()) > graphic::kMaxDataSize) {
            m_problem = "the file is larger than 16 MiB";
            return FALSE;
        }
        bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    }
    return ReadData(bytes, transparent);
}

void CDib::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive << kBlockTag << DWORD(m_block.size());
        if (!m_block.empty()) archive.Write(m_block.data(), m_block.size());
        return;
    }
    // Kept so that a foreign tag can be handed back unread to whatever reads the archive next.
    const std::size_t start = archive.GetPosition();
    WORD tag = 0;
    archive >> tag;
    if (tag != kBlockTag) {
        archive.Seek(start);
        return;
    }
    DWORD length = 0;
    archive >> length;
    if (length == 0) return;
    // Must stay ahead of the allocation, which takes its size from the archive.
    archive.Require(length);
    std::vector<BYTE> block(length);
    archive.Read(block.data(), length);
    // The result is not passed on: after a refusal the caller sees an empty DIB and the reason in
    // GetProblem.
    SetBlock(std::move(block));
}

void CDib::CopyFrom(const CDib* other) {
    // Returning early for the same object also keeps its m_problem, which a real copy clears.
    if (other == this) return;
    m_block = other ? other->m_block : std::vector<BYTE>();
    m_problem.clear();
}

LONG CDib::GetWidth() const {
    return m_block.empty() ? 0 : LONG(Le32(&m_block[kBiWidth]));
}

// Signed: a negative height means the rows are stored top-down, so take the absolute value before
// counting rows.
LONG CDib::GetHeight() const {
    return m_block.empty() ? 0 : LONG(Le32(&m_block[kBiHeight]));
}

int CDib::GetBitCount() const {
    return m_block.empty() ? 0 : Le16(&m_block[kBiBitCount]);
}

DWORD CDib::GetCompression() const {
    return m_block.empty() ? 0 : Le32(&m_block[kBiCompression]);
}

DWORD CDib::GetBitsOffset() const {
    return m_block.empty() ? 0 : Le32(&m_block[kOffBits]);
}

// out needs room for 40 bytes; of a longer header only the first 40 are copied.
BOOL CDib::GetInfoHeaderCopy(BYTE* out) const {
    if (m_block.empty()) return FALSE;
    std::copy_n(&m_block[kFileHeaderSize], kInfoHeaderSize, out);
    return TRUE;
}

BOOL CDib::GetMonoColours(COLORREF* first, COLORREF* second) const {
    // An empty DIB reports 0 bits and is turned away here too, so the table reads below have a
    // block. They find the table through the header's own size, which may exceed 40.
    if (GetBitCount() != 1) return FALSE;
    *first = GetColour(&m_block[kFileHeaderSize + Le32(&m_block[kBiSize])]);
    *second = GetColour(&m_block[kFileHeaderSize + Le32(&m_block[kBiSize]) + 4]);
    return TRUE;
}

// Recolours the image in place, since the pixels hold only the indexes 0 and 1. Other bit counts,
// and an empty DIB, are left alone without notice.
void CDib::SetMonoColours(COLORREF first, COLORREF second) {
    if (GetBitCount() != 1) return;
    PutColour(&m_block[kFileHeaderSize + Le32(&m_block[kBiSize])], first);
    PutColour(&m_block[kFileHeaderSize + Le32(&m_block[kBiSize]) + 4], second);
}
