#pragma once
// The stored pixel format of a DIB: how one pixel's bits turn into a colour and back. Indexed formats map
// through the colour table (a colour is stored as its nearest table entry, the first on ties); 16 and 32
// bits through three colour masks; 24 bits as blue, green, red.
#include <cstddef>
#include <vector>

#include "model/graphic.h"

class CPixelFormat {
public:
    // Takes the format of `bitmap`; false when it is not one we can read (bit count, compression, masks,
    // table). Reads nothing of the bits.
    bool Init(const CDibBitmap& bitmap);

    WORD BitCount() const { return m_bitCount; }
    std::size_t TableSize() const { return m_table.size(); }
    const std::vector<COLORREF>& Table() const { return m_table; }

    // The value of pixel x of a stored row, and its colour; false when an index lies past the table.
    DWORD ReadValue(const BYTE* row, std::size_t x) const;
    bool Decode(DWORD value, COLORREF& colour) const;
    // The stored value of a colour (nearest table entry, or the masks), with the alpha bits of 32-bit
    // images set when `opaqueAlpha`.
    DWORD Encode(COLORREF colour, bool opaqueAlpha) const;
    void WriteValue(BYTE* row, std::size_t x, DWORD value) const;
    // The colour the format stores for `colour`.
    COLORREF Snap(COLORREF colour) const;
    // The bits of a 32-bit pixel that belong to no colour mask (the alpha byte).
    DWORD AlphaBits() const { return m_bitCount == 32 ? ~(m_masks[0] | m_masks[1] | m_masks[2]) : 0; }

private:
    struct SChannel {
        DWORD mask = 0;
        int shift = 0;
        DWORD max = 0; // largest channel value
    };
    bool InitMasks(const CDibBitmap& bitmap);
    std::size_t Nearest(COLORREF colour) const;

    WORD m_bitCount = 0;
    DWORD m_masks[3] = {0, 0, 0};
    SChannel m_channels[3]; // red, green, blue
    std::vector<COLORREF> m_table;
};
