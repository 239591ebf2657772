/*
 * Lays out and draws a caption next to a glyph. LayoutCaption fills the background, places the
 * glyph and passes it to DrawCaptionText, which measures, positions and draws the text and, in the
 * focus state, a dotted frame.
 */
#include "dialogeditor/ui/buttoncaption.h"

#include "dialogeditor/ui/paintedlayout.h"
#include "formmodel/formdraw.h"

namespace painted {

namespace {
constexpr UINT kFocusState = 0x0010;

void DrawFocusFrame(CDC& dc, CRect rect) {
    // The frame lies two pixels outside the given rectangle; saving and restoring the DC puts the
    // caller's pen and brush back.
    rect.InflateRect(2, 2);
    dc.SaveDC();
    dc.SelectPen(DCPen{PS_DOT, 1, RGB(0, 0, 0)});
    dc.SelectBrush(DCBrush{BS_NULL});
    dc.Rectangle(rect);
    dc.RestoreDC(-1);
}
} // namespace

CRect DrawCaptionText(CDC& dc, const ButtonCaption& caption, const CRect& layout, const CRect& glyph) {
    std::string plain = caption.caption;
    int position = -1;
    StripMnemonic(plain, &position);
    const int measured = caption.font.GetWidth(caption.font.ToDisplay(plain));
    const int textHeight = caption.font.GetHeight();
    std::string shown = caption.caption;
    // The same string is measured and drawn, so the added line break affects both alike.
    if (caption.multiLine) shown += "\n";
    CRect needed = caption.font.CalcRect(shown, layout, DT_CALCRECT | DT_WORDBREAK);
    needed.IntersectRect(needed, layout);
    const CRect text = CaptionRect({layout, glyph, needed, textHeight, caption.leftText, caption.multiLine});
    CRect drawn = text;
    caption.font.DrawText(dc, shown, drawn, DT_WORDBREAK | DT_VCENTER, caption.colour);
    if (caption.drawState & kFocusState) {
        if (caption.caption.empty())
            DrawFocusFrame(dc, CRect(glyph.left, glyph.top - 1, glyph.right, glyph.bottom - 1));
        else
            DrawFocusFrame(dc, CRect(text.left, text.top, text.left + measured, text.top + textHeight));
    }
    return text;
}

CRect LayoutCaption(CDC& dc, const ButtonCaption& caption, const CRect& layout, int glyphSize,
                    CRect* textRect) {
    if (caption.background != COLORREF(-1)) dc.FillSolidRect(layout, caption.background);
    CRect glyph = GlyphRect(layout, glyphSize, caption.leftText, caption.caption.empty());
    const CRect text = DrawCaptionText(dc, caption, layout, glyph);
    if (textRect) *textRect = text;
    // The glyph moves up one pixel only after the text was placed from its original position; the
    // focus frame of an empty caption applies the same shift itself.
    glyph.OffsetRect(0, -1);
    return glyph;
}

} // namespace painted
