#pragma once
// The frame of a group box: a rectangle with a plain, etched or sunken border whose top edge is lowered
// by 3/8 of the caption's height, with the caption erased into it. A transparent frame is hit only on a
// band along its edges, so that the objects inside it can be picked.
//
// Stored after the form object's part: the tag (schema 0), BackColor, BorderColor, BorderWidth,
// BorderStyle, Text, Alignment, ForeColor, the font value, then HiliteColor (tagged data, or untagged
// data with the marker 0x22222222 before it).
#include <string>

#include "formmodel/hyperob.h"

// The caption box of a frame on objectRect for a caption of extent: 9 units right of the left edge (left),
// centred between the insets of 7 units (centre), or ending 2 units before the right inset (right); its
// top 2 units above the object's top. Not yet clipped to the caption strip.
CRect GroupCaptionBox(const CRect& objectRect, CSize extent, int alignment);

class CRectOb : public CHyperOb {
    DECLARE_SERIAL(CRectOb)
public:
    static constexpr int kSchema = 0;
    static constexpr int kCaptionInset = 7;
    static constexpr int kMinimumHitBand = 10;

    void Serialize(CArchive& archive) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    CHyperOb* Clone() const override;
    std::string GetTypeName() const override;
    int HitTest(int x, int y) override;
    void DrawObject(CDC& dc) override;
    int GetTextAlign() const override;
    void SetText(const std::string& text) override { Text = text; }
    BOOL GetText(std::string& text) const override;
    // Paints the frame in rect and leaves its inside there; frameRect is the lowered frame.
    virtual void DrawBorder(CDC& dc, CRect& rect, const CRect& frameRect);

    COLORREF BorderColor = kDefaultColour;
    int BorderWidth = 2;
    COLORREF HiliteColor = kDefaultColour;
    int BorderStyle = 1;
    std::string Text = "?";
    int Alignment = 0;
    int HitMargin = 3;

private:
    void DrawCaption(CDC& dc, CSize extent, COLORREF back);
};
