#pragma once
// The dialog editor's radio button (RADIOBUTTON): a radio group of one choice whose text is the caption,
// each strip painted with the standard radio glyph (or the face bitmaps) and its caption.
#include "dialogeditor/ui/buttoncaption.h"
#include "dialogeditor/ui/radioob.h"

class CRadioObEx : public CRadioOb {
    DECLARE_SERIAL(CRadioObEx)
public:
    CRadioObEx();

    // With exactly one choice, its text is the caption; otherwise nothing.
    void SetText(const std::string& text) override;
    BOOL GetText(std::string& text) const override;
    // The style a live window would get (never made in the editor).
    DWORD GetStyle() const override;
    void DrawItem(CDC& dc, int index, const CRect& strip) override;

    virtual CRect LayoutCaption(CDC& dc, const painted::ButtonCaption& caption, const CRect& layout,
                                int glyphSize, CRect* textRect);
};
