#pragma once
// A drawn rectangle with a plain, 3-D (etched), sunken or raised frame, a solid or hatched fill, an
// optional drop shadow and an anchor list of its own; the base of the static text object.
//
// Stored after the form object's part: the tag (schema 1), BackColor, ForeColor, PenWidth, PenStyle,
// HatchStyle | ShadowStyle << 16, BorderStyle, HiliteColor. Untagged data and schema 0 carry none of
// these fields: the reader moves back over the word it took for a tag and reads nothing more.
#include "formmodel/drawob.h"
#include "formmodel/snappoints.h"

enum BorderStyleBit : DWORD {
    kBorderEtched = 0x0001,
    kBorderSunken = 0x0002,
    kBorderRaised = 0x0004,
    kBorderDisabled = 0x8000,
};

class CBorderOb : public CHyperDrawOb {
    DECLARE_SERIAL(CBorderOb)
public:
    static constexpr int kSchema = 1;
    static constexpr int kShadowOffset = 10;

    void Serialize(CArchive& archive) override;
    void CopyFrom(const CHyperBaseOb& other) override;
    CHyperOb* Clone() const override;
    void DrawObject(CDC& dc) override;
    CSnapPointSet* GetAnchorSet(BOOL own) override { return ChooseAnchorSet(own, &m_anchors); }
    BOOL IsBackColorDefault() const override { return BackColor == kDefaultColour && HatchStyle == kNoHatch; }
    BOOL GetPenStyle(int*) const override { return FALSE; }
    BOOL GetHatchStyle(int* style) const override;
    BOOL GetShadowStyle(int* style) const override;

    // Paints the frame inside rect and leaves in rect what is inside it; objectRect is the whole object.
    virtual void DrawBorder(CDC& dc, CRect& rect, const CRect& objectRect);
    virtual void DrawShadow(CDC& dc, const CRect& objectRect);

    COLORREF HiliteColor = kDefaultColour;
    DWORD BorderStyle = 0;

protected:
    // The frame, shadow and fill of the object (no rotation in this system).
    void DrawBorderAndFill(CDC& dc);

private:
    CSnapPointSet m_anchors;
};
