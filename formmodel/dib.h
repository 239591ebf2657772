#pragma once
// A device-independent bitmap held as one packed block: byte for byte the image of a .bmp file (the
// 14-byte file header, a BITMAPINFOHEADER, the colour table and the pixel rows, bottom row first, each
// row padded to whole 32-bit words). The block is the truth; everything else is read from it.
//
// Every block taken in (a file, an archive, a program data block) is validated before it is kept: the
// bitmap file checks (16 MiB cap, header, pixel offset and size inside the length), then a bit count of
// 1, 4, 8, 16, 24 or 32, one plane, a compression the bit count allows (RLE8 only at 8 bits, RLE4 only
// at 4, bit fields only at 16 or 32), at most 2^bits colour entries, the colour table (and bit-field
// masks) ending at or before the pixels, and run-length data (biSizeImage bytes, bottom-up only) inside
// the length. A block that fails leaves the DIB empty.
//
// Drawing is done by the Qt side (formmodel/ui/dibimage.h), which decodes a validated block.
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/framework/geometry.h"

enum DibCompression : DWORD { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

// The 16 standard colours, in the order that picks an icon's transparent colour.
constexpr int kStandardColourCount = 16;
extern const COLORREF StandardColourTable[kStandardColourCount];

// The pixels handed to the encoder, rows top-down. For 1, 4 and 8 bits: a palette of at most 2^bits
// colours and one index per pixel; for 24 bits: one colour per pixel.
struct DibPixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> palette;
    std::vector<BYTE> indexes;
    std::vector<COLORREF> colours;
};

class CDib : public CObject {
    DECLARE_SERIAL(CDib)
public:
    static constexpr int kSchema = 0;
    static constexpr WORD kBlockTag = 0x4142; // "BA"
    static constexpr std::size_t kFileHeaderSize = 14;
    static constexpr std::size_t kInfoHeaderSize = 40;

    CDib() = default;
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;
    ~CDib() override = default;

    void Free();
    // Takes a block after validating it; FALSE (and an empty DIB) when it does not hold together.
    BOOL SetBlock(std::vector<BYTE> block);
    const std::vector<BYTE>& GetBlock() const { return m_block; }
    // Why the last block taken in was refused; empty when it was kept.
    const std::string& GetProblem() const { return m_problem; }
    static std::string CheckBlock(const std::vector<BYTE>& block);

    // The encoder: BI_RGB at 1, 4, 8 or 24 bits per pixel; with rle, BI_RLE4 at 4 bits and BI_RLE8 at 8
    // (other bit counts stay uncompressed). FALSE, leaving the DIB empty, when the pixels do not fit
    // (no pixel, a bit count not offered, a palette too large, an index outside it, short data).
    BOOL CreateFromPixels(const DibPixels& pixels, int bitCount, BOOL rle);
    // An .ico file image (through CIcon: the 32 x 32 image of most bits, else the first, at its own size
    // on a 32 x 32 black canvas, made 24-bit with its transparent pixels in the chosen standard colour,
    // which goes to *transparent) else a .bmp file image. FALSE and an empty DIB when it is neither.
    BOOL ReadData(const std::vector<BYTE>& bytes, COLORREF* transparent);
    // The file at path, read whole (16 MiB at most) and handed to ReadData.
    BOOL Read(const std::string& path, COLORREF* transparent);

    // "BA", the 32-bit length, the block. Reading: a length of 0 leaves the DIB as it was; another tag
    // ends reading there (nothing consumed); a length beyond the bytes left is an archive error
    // (nothing allocated); a block that fails the checks is consumed and dropped (the DIB is emptied).
    void Serialize(CArchive& archive) override;
    // A copy of the other's block (empty for null or an empty other).
    void CopyFrom(const CDib* other);

    virtual BOOL HasTransparentColour() const { return FALSE; }
    // TRUE when the drawing side shows a placeholder picture for an image it cannot have.
    virtual BOOL ShowsPlaceholder() const { return FALSE; }

    DWORD GetLength() const { return DWORD(m_block.size()); }
    BOOL IsEmpty() const { return m_block.empty(); }
    LONG GetWidth() const;
    LONG GetHeight() const;
    CSize GetDimensions() const { return {GetWidth(), GetHeight()}; }
    int GetBitCount() const;
    DWORD GetCompression() const;
    DWORD GetBitsOffset() const;
    const BYTE* GetBits() const { return m_block.empty() ? nullptr : m_block.data() + GetBitsOffset(); }
    // The 40-byte info header; FALSE when empty.
    BOOL GetInfoHeaderCopy(BYTE* out) const;
    // The two entries of a 1-bit image's colour table; FALSE for other bit counts.
    BOOL GetMonoColours(COLORREF* first, COLORREF* second) const;
    void SetMonoColours(COLORREF first, COLORREF second);

    // Maps the image onto the parallelogram of its corners P0 (top-left), P1 (top-right), P2 (bottom-left)
    // and P3 (bottom-right): result gets the covered pixels on the bounding box, mask a 1-bit image with
    // 1 where a pixel is covered, origin the box's top-left. Refused for an empty, top-down or compressed
    // image. Three collinear corners cover no pixel: an empty result, a clear mask, TRUE.
    BOOL StretchCopy(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, CDib& result, CDib& mask,
                     CPoint& origin) const;

protected:
    void Adopt(std::vector<BYTE> block) { m_block = std::move(block); }

private:
    std::vector<BYTE> m_block;
    std::string m_problem;
};

// The index into StandardColourTable of the colour to draw an icon's transparent pixels in, or -1 when
// no pixel is transparent: over the opaque pixels (mask 0) each standard colour is counted; black is the
// candidate; the others in table order: the first never seen is taken at once, one seen less often than
// the candidate becomes the candidate. bgr holds 3 bytes (blue, green, red) per pixel.
int ChooseTransparentColour(const BYTE* bgr, const BYTE* mask, int count);
