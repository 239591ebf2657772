/*
 * Paints the check box in a fixed order: background, caption, then glyph. LayoutCaption works out
 * where the glyph goes, and DrawBox fills that place with a face bitmap or the system check glyph.
 * Check picks the picture, while TriState and AlignTextLeft feed the window style and the
 * caption's layout.
 */
#include "dialogeditor/ui/checkobex.h"

#include "dialogeditor/ui/paintedfield.h"
#include "dialogeditor/ui/paintedlayout.h"
#include "formmodel/ui/dibimage.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"

IMPLEMENT_SERIAL(CCheckObEx, RUNTIME_CLASS(CCheckOb), CCheckOb::kSchema)

CCheckObEx::CCheckObEx() {
    Check = 0;
    TriState = painted::BS_AUTOCHECKBOX;
    AlignTextLeft = 0;
    // The type name serves as the caption until SetText or loading replaces it.
    Text = GetTypeName();
}

DWORD CCheckObEx::GetStyle() const {
    // An owner-drawn button reports BS_AUTOCHECKBOX whatever TriState holds; with other button
    // styles TriState passes through.
    const DWORD kind =
        ButtonStyle == DWORD(painted::BS_OWNERDRAW) ? DWORD(painted::BS_AUTOCHECKBOX) : TriState;
    return CHyperCtrl::GetStyle() | kind | AlignTextLeft;
}

void CCheckObEx::DrawControlImage(CDC& dc) {
    const painted::PaintStart start = painted::StartPaint(*this);
    const COLORREF background = start.background;
    const CRect rect = start.rect;
    if (background != COLORREF(-1)) dc.FillSolidRect(rect, background);
    LoadBitmaps();
    const painted::CControlText font = SelectFont();
    const bool disabled = (DrawnItemState & kStateDisabled) != 0;
    const COLORREF colour = disabled ? GetSysColor(COLOR_BTNSHADOW) : start.foreground;
    CRect layout = rect;
    // The caption is laid out one pixel up and to the left, and only the glyph is moved back
    // below. A glyph returned at (-1, 4) is drawn at (0, 5), while TextRect keeps the shift.
    layout.OffsetRect(-1, -1);
    const int glyphSize = HasBitmaps() ? GetPreparedSize(0).cx : painted::kGlyphSize;
    const painted::ButtonCaption caption{font,
                                         Text,
                                         background,
                                         colour,
                                         (AlignTextLeft & painted::BS_LEFTTEXT) != 0,
                                         (AlignTextLeft & painted::BS_MULTILINE) != 0,
                                         DrawnItemState};
    CRect glyph = LayoutCaption(dc, caption, layout, glyphSize, &TextRect);
    glyph.OffsetRect(1, 1);
    ExtraRect = TextRect;
    DrawBox(dc, glyph, !disabled);
}

CRect CCheckObEx::LayoutCaption(CDC& dc, const painted::ButtonCaption& caption, const CRect& layout,
                                int glyphSize, CRect* textRect) {
    return painted::LayoutCaption(dc, caption, layout, glyphSize, textRect);
}

void CCheckObEx::DrawBox(CDC& dc, const CRect& rect, BOOL enabled) {
    if (HasBitmaps()) {
        // A check value of 2 looks the same as 1, since any non-zero check takes face 0; a check
        // of 0 takes face 1, the off-state bitmap.
        const int face = GetCheck() ? 0 : 1;
        COLORREF background = 0;
        GetBackColor(background);
        DrawBitmapValue(face == 0 ? Bitmap : BitmapOffState, GetPrepared(face), rect.TopLeft(),
                        GetPreparedSize(face), background, dc, enabled ? 0u : UINT(kBitmapGreyed), nullptr);
        return;
    }
    UINT state = DFCS_BUTTONCHECK;
    if (GetCheck() != 0) state |= DFCS_CHECKED;
    if (!enabled) state |= DFCS_INACTIVE;
    // Only the top-left corner of rect counts; the system glyph keeps its fixed size whatever
    // rect's width and height.
    CRect glyph(rect.left, rect.top, rect.left + painted::kGlyphSize, rect.top + painted::kGlyphSize);
    dc.DrawFrameControl(&glyph, DFC_BUTTON, state);
}
