#pragma once
// The common part of icon and cursor file images.
#include <cstddef>
#include <memory>
#include <vector>

#include "model/graphic.h"

// CIconCursor: an icon or cursor file image: a 6-byte header, 16-byte directory entries, then the
// images back to back.
// CIcon and CCursor differ only in their messages and in one check of SetImageMask.
class CIconCursor : public CGraphic {
public:
    BOOL IsSame(const CGraphic& other) const override;
    DWORD GetDataSize() const override { return DWORD(m_data.size()); }
    const BYTE* GetData() const override { return m_data.data(); }
    BOOL Validate() override;
    COLORREF GetTransparentColour(int index) const override;

    WORD GetImageCount() const { return m_count; }
    // Width and half the header height of image `index` (from 1), the size of a PNG image; 0 x 0 for a bad
    // index.
    void GetImageSize(int index, LONG& width, LONG& height) const;
    WORD GetImageBitCount(int index) const;
    // The image for display, its masked pixels in the image's transparent colour; none on failure (a PNG
    // image is kept and written back, not shown). Its failures reach the user of the command `run`.
    std::unique_ptr<CDibBitmap> CreateImageBitmap(const CRunContext& run, int index);
    BOOL SetImageColor(int index, const CDibBitmap& bitmap);
    BOOL SetImageMask(const CRunContext& run, int index, const CDibBitmap& bitmap);
    // The stored colour bits of image `index` (its own depth and colour table, rows as stored) and its
    // AND mask rows; FALSE for a PNG image or one whose parts do not lie inside the data.
    BOOL GetImageBits(int index, CDibBitmap& colour, std::vector<BYTE>& mask) const;
    // Writes the colour bits and the mask of image `index` in the stored layout; FALSE, changing nothing,
    // unless the image lies inside the data and both have exactly its sizes.
    BOOL SetImageBits(int index, const std::vector<BYTE>& colour, const std::vector<BYTE>& mask);
    BOOL GetHotspot(int index, int& x, int& y) const;
    BOOL SetHotspot(int index, int x, int y);

protected:
    CIconCursor(std::vector<BYTE> data, bool isCursor);

private:
    struct ImageRecord {
        std::size_t entry = 0;  // directory entry
        std::size_t header = 0; // image header
        bool hasHeader = false; // 40 bytes of header lie inside the image
        bool png = false;       // a PNG-compressed image, kept as its bytes; size and depth from its header
        bool located = false;   // table, colour bits and mask lie inside the image
        std::size_t width = 0;  // from the directory entry (0 there means 256)
        std::size_t height = 0;
        WORD bitCount = 0;
        std::size_t table = 0, tableSize = 0;
        std::size_t colourBits = 0, colourSize = 0;
        std::size_t mask = 0, maskSize = 0;
        bool monochrome = false;
        std::vector<BYTE> work;      // 4-bit working copy of a monochrome image
        std::vector<BYTE> workTable; // its 16-entry colour table
        bool convertedBack = false;
        COLORREF transparent = graphic::kNoColour;
    };

    void Locate();
    // Takes size and depth of a PNG image of `bytes` bytes at `pos` from its header; false when the bytes
    // are no PNG image.
    bool LocatePng(ImageRecord& r, std::size_t pos, std::size_t bytes) const;
    const ImageRecord* Record(int index) const;
    ImageRecord* Record(int index);
    DWORD HeaderField(const ImageRecord& r, std::size_t offset) const;
    WORD HeaderField16(const ImageRecord& r, std::size_t offset) const;
    const char* UnsupportedText() const;
    // Paints the masked pixels of image `r` into `target` (its colour bits, or a copy of them): teal, or the
    // corner pixel's colour, for display; black for storage. Returns the colour painted with, or
    // kNoColour when none could be chosen.
    COLORREF ApplyMask(const CRunContext& run, ImageRecord& r, bool forDisplay, BYTE* target,
                       std::size_t targetSize);
    // Paints the masked pixels of a 24- or 32-bit image (no palette) in `colour`; FALSE when the image is
    // of another depth, uses colour masks or has no mask that covers it.
    BOOL PaintMaskedTrueColour(const ImageRecord& r, COLORREF colour, BYTE* target,
                               std::size_t targetSize) const;
    BOOL MarkMaskPixels(const ImageRecord& r, const BYTE* source, std::size_t sourceSize);
    BOOL ConvertMonochromeBack(ImageRecord& r, const std::vector<BYTE>& table);
    void MakeWorkingCopy(ImageRecord& r);
    bool MatchesImageFormat(const ImageRecord& r, const CDibBitmap& b) const;

protected:
    std::vector<BYTE> m_data;
    WORD m_count = 0;
    bool m_directoryOk = false;
    bool m_isCursor = false;
    std::vector<ImageRecord> m_images;
};
