#pragma once
// The static text of a form: a border object with a caption drawn inside it, horizontally with
// alignment and word wrap (an ampersand underlines the next character), or rotated by the escapement
// of its font (the dialog editor never makes rotated text). Below 100 percent zoom the text is drawn at
// full size into an image that is shrunk onto the view, so that it keeps its line breaks.
//
// Stored after the border's part: the tag (schema 1), Text, Alignment, (schema 0 and untagged data:
// ForeColor and BackColor), the font value and the font's escapement.
#include <string>

#include "dialogeditor/ui/borderob.h"

enum TextObjectAlignment : int { kTextAlignLeft = 0, kTextAlignRight = 2, kTextAlignCentre = 6 };

// Where a horizontal text block of blockSize is drawn in the inset rectangle inset: anchored one unit
// right of the left edge (left), at the middle (centre, the block centred on it) or at the right edge
// (right, the block ending there), centred vertically unless topAligned; the block is first clipped to
// the rectangle.
CRect PlaceTextBlock(const CRect& inset, CSize blockSize, int alignment, BOOL topAligned);

class CTextOb : public CBorderOb {
    DECLARE_SERIAL(CTextOb)
public:
    static constexpr int kSchema = 1;
    static constexpr LONG kVerticalUp = 900;
    static constexpr LONG kVerticalDown = -900;

    CTextOb();

    void Serialize(CArchive& archive) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    std::string GetTypeName() const override;
    int HitTest(int x, int y) override { return CHyperOb::HitTest(x, y); }
    void DrawObject(CDC& dc) override;
    int GetTextAlign() const override;
    void SetText(const std::string& text) override { Text = text; }
    BOOL GetText(std::string& text) const override;
    virtual BOOL IsMultiLineText() const { return TRUE; }
    virtual BOOL IsTopAligned() const { return FALSE; }

    std::string Text = "?";
    int Alignment = kTextAlignCentre;

private:
    void DrawCaption(CDC& dc, const CRect& inset);
};
