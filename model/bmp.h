#pragma once
// CBMP: a bitmap file image (.bmp).
#include <cstddef>
#include <memory>
#include <vector>

#include "model/graphic.h"

// A bitmap file image: 14-byte file header, info header, colour table, pixel bits.
class CBMP : public CGraphic {
public:
    explicit CBMP(std::vector<BYTE> data);

    BOOL IsSame(const CGraphic& other) const override;
    DWORD GetDataSize() const override { return DWORD(m_data.size()); }
    const BYTE* GetData() const override { return m_data.data(); }
    BOOL Validate() override;
    std::unique_ptr<CGraphic> Clone() const override;

    // Width and height from the info header (0 x 0 when there is none).
    void GetSize(LONG& width, LONG& height) const;
    WORD GetBitCount() const;
    // The bitmap for display and editing, or none with "Unsupported Bitmap format!" in the Log pane of
    // the command `run`.
    std::unique_ptr<CDibBitmap> CreateBitmapInfo(const CRunContext& run);
    // Takes the pixels of an edited bitmap of the same format; rebuilds the file image when the size
    // changed. FALSE, changing nothing, when the format differs.
    BOOL SetBitmap(const CDibBitmap& bitmap);

private:
    void Locate();
    DWORD Header(std::size_t offset) const; // a 32-bit field of the info header
    WORD Header16(std::size_t offset) const;

    std::vector<BYTE> m_data;
    bool m_hasHeader = false; // the 14-byte file header and 40 bytes of info header are there
    std::size_t m_colourCount = 0;
    std::size_t m_tableSize = 0;  // colour table bytes (at byte 54)
    std::size_t m_bitsOffset = 0; // pixel bits, from the file header
    std::size_t m_bitsSize = 0;
};
