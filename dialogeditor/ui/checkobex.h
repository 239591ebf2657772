#pragma once
// The dialog editor's check box (CHECKBOX, AUTOCHECKBOX, STATE3, AUTO3STATE): the standard check glyph
// (or the face bitmaps) and the caption laid out as a Win32 button lays it out.
#include "dialogeditor/ui/buttoncaption.h"
#include "dialogeditor/ui/checkob.h"

class CCheckObEx : public CCheckOb {
    DECLARE_SERIAL(CCheckObEx)
public:
    CCheckObEx();

    void DrawControlImage(CDC& dc) override;
    // The style a live window would get (never made in the editor).
    DWORD GetStyle() const override;
    void DrawBox(CDC& dc, const CRect& rect, BOOL enabled) override;

    virtual CRect LayoutCaption(CDC& dc, const painted::ButtonCaption& caption, const CRect& layout,
                                int glyphSize, CRect* textRect);
};
