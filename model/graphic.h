#pragma once
// Image objects over the bytes of bitmap, icon and cursor files (the .bmp, .ico and .cur layouts).
//
// An image object owns the bytes of one file image exactly as the file stores them and never reads or
// writes outside them: every count, offset and size taken from the data is checked before it is used.
// Data that does not hold together is kept as raw bytes (GetData gives it back unchanged), fails
// Validate with a description in GetProblem, and cannot be shown.
//
// Showing an image gives a CDibBitmap, our device-independent bitmap: the image's own pixel format for
// editing and write-back, plus a plain 32-bit pixel buffer (ToBgra) for a view to wrap. Showing never
// changes the stored bytes; only the write-back operations (SetBitmap, SetImageColor, SetImageMask,
// SetHotspot) do.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

class CRunContext;

using COLORREF = DWORD; // 0x00BBGGRR

namespace graphic {
constexpr COLORREF MakeColour(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr COLORREF kWhite = MakeColour(255, 255, 255);
constexpr COLORREF kBlack = MakeColour(0, 0, 0);
// The marker colour in which masked (transparent) pixels of icons and cursors are shown.
constexpr COLORREF kTeal = MakeColour(0, 128, 128);
// No colour: the transparent colour of an image whose masked pixels are shown as stored.
constexpr COLORREF kNoColour = 0xFFFFFFFF;
constexpr DWORD kMaxDataSize = 16u * 1024u * 1024u;
constexpr LONG kMaxDimension = 1600;
// Largest bitmap we make in memory: far above what Validate lets through, small enough never to exhaust
// memory on a corrupt header.
constexpr std::int64_t kMaxSide = 16384;

// Little-endian fields of the file images.
inline DWORD Le32(const BYTE* p) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}
inline WORD Le16(const BYTE* p) {
    return WORD(p[0] | (p[1] << 8));
}
inline void Put32(BYTE* p, DWORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
    p[2] = BYTE(v >> 16);
    p[3] = BYTE(v >> 24);
}
inline void Put16(BYTE* p, WORD v) {
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}
} // namespace graphic

// A device-independent bitmap in memory: what the image objects hand out for display and editing, and
// take back with edited pixels.
struct CDibBitmap {
    LONG width = 0;
    LONG height = 0; // positive: rows bottom-up; negative: rows top-down
    WORD planes = 1;
    WORD bitCount = 0;
    DWORD compression = 0; // 0 plain, 3 plain with the three colour masks below
    DWORD colourMasks[3] = {0, 0, 0};
    std::vector<BYTE> colours; // colour table, 4 bytes per entry: blue, green, red, 0
    std::vector<BYTE> bits;    // the rows, each padded to a multiple of 32 bits

    static std::size_t RowBytes(LONG width, WORD bitCount);
    std::size_t RowBytes() const { return RowBytes(width, bitCount); }
    std::size_t Rows() const { return std::size_t(height < 0 ? -std::int64_t(height) : height); }
    std::size_t ImageSize() const { return RowBytes() * Rows(); }
    std::size_t ColourCount() const { return colours.size() / 4; }
    COLORREF GetColour(std::size_t index) const; // 0 outside the table
    // The pixels as top-down rows of width x 4 bytes (blue, green, red, 255), or empty when the bitmap
    // does not hold together.
    std::vector<BYTE> ToBgra() const;
};

class CGraphic {
public:
    virtual ~CGraphic() = default;
    CGraphic(const CGraphic&) = delete;
    CGraphic& operator=(const CGraphic&) = delete;

    virtual COLORREF GetTransparentColour(int index) const;
    virtual COLORREF GetPixelColour() const { return m_colour; }
    virtual BOOL IsSame(const CGraphic& other) const = 0;
    virtual DWORD GetDataSize() const = 0;
    virtual const BYTE* GetData() const = 0;
    virtual BOOL Validate() = 0;
    // A new image object of the same class over a copy of the bytes.
    virtual std::unique_ptr<CGraphic> Clone() const = 0;

    BYTE IsValid() const { return m_valid; }
    // What is wrong with the data, when Validate refused it; empty otherwise.
    const std::string& GetProblem() const { return m_problem; }

    // The pixel context of the pixel operations. `bitsSize` and `tableSize` bound what the context may
    // touch; the table holds 2^depth entries of 4 bytes. The operations show their failures to the user
    // of the command `run`.
    BOOL SetPixelContext(const CRunContext& run, BYTE* bits, std::size_t bitsSize, const BYTE* colourTable,
                         std::size_t tableSize, WORD depth, COLORREF colour, WORD width, WORD height);
    BOOL SetPixel(int x, int y);
    COLORREF GetPixel(int x, int y);
    // A new bitmap with the format and colours of `info` holding `lineCount` lines of `bits`; none (with
    // the message box "Bitmap creation failed!" to the user of the command `run`) when the format cannot
    // be made or the bits are short.
    std::unique_ptr<CDibBitmap> CreateDibSection(const CRunContext& run, int lineCount,
                                                 const CDibBitmap& info, const BYTE* bits,
                                                 std::size_t bitsSize);

protected:
    CGraphic() = default;
    static void ShowMessage(const CRunContext& run, const char* text);
    static void LogLine(const CRunContext& run, const char* text);

    BYTE m_valid = 0;
    std::string m_problem;

    // Pixel context; the command's context is valid for the operation that set it.
    const CRunContext* m_run = nullptr;
    BYTE* m_bits = nullptr;
    std::size_t m_bitsSize = 0;
    const BYTE* m_table = nullptr;
    std::size_t m_tableSize = 0;
    WORD m_depth = 0;
    WORD m_fillBits = 0;
    WORD m_width = 0;
    WORD m_height = 0;
    COLORREF m_colour = 0;
    BYTE m_index = 0;
};
