#pragma once
// The caption of a check box or radio button beside its glyph, laid out as a Win32 button lays it out
// (paintedlayout.h) and drawn with the object's font.
#include <string>

#include "dialogeditor/ui/paintedtext.h"

namespace painted {

struct ButtonCaption {
    const CControlText& font;
    std::string caption;
    COLORREF background; // -1: the layout rectangle is not filled
    COLORREF colour;     // of the text
    bool leftText;       // BS_LEFTTEXT
    bool multiLine;      // BS_MULTILINE
    UINT drawState;      // bit 0x10: a focus rectangle (never in the editor)
};

// Draws the caption beside the glyph; returns where it was drawn.
CRect DrawCaptionText(CDC& dc, const ButtonCaption& caption, const CRect& layout, const CRect& glyph);
// Fills the layout rectangle, places the glyph of glyphSize, draws the caption (its rectangle into
// textRect when given) and returns the glyph rectangle.
CRect LayoutCaption(CDC& dc, const ButtonCaption& caption, const CRect& layout, int glyphSize,
                    CRect* textRect);

} // namespace painted
