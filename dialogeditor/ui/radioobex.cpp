/*
 * Paints one choice of a radio group with its caption and either a face bitmap or the system's
 * radio glyph. DrawItem gathers colours, font and flags into a ButtonCaption, and LayoutCaption
 * returns the glyph rectangle in which the face is then drawn. The text accessors treat the object
 * as a single button and work on its only choice.
 */
#include "dialogeditor/ui/radioobex.h"

#include "dialogeditor/ui/paintedlayout.h"
#include "formmodel/ui/dibimage.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"

IMPLEMENT_SERIAL(CRadioObEx, RUNTIME_CLASS(CRadioOb), CRadioOb::kSchema)

namespace {
// The standard radio glyph is a pixel smaller than the check box it shares the layout with.
constexpr int kRadioGlyphSize = 12;
} // namespace

CRadioObEx::CRadioObEx() {
    OwnerDrawnOffered = 0;
    AlignTextLeft = 0;
    ButtonStyle = painted::BS_OWNERDRAW;
    Value = kNoChoice;
}

void CRadioObEx::SetText(const std::string& text) {
    if (ListItems.GetSize() == 1) ListItems.GetItem(0)->text = text;
}

BOOL CRadioObEx::GetText(std::string& text) const {
    if (ListItems.GetSize() != 1) return FALSE;
    text = ListItems.GetItem(0)->text;
    return TRUE;
}

DWORD CRadioObEx::GetStyle() const {
    // AlignTextLeft holds button style bits, so it is merged in directly. WS_GROUP is removed even
    // when the base style or those bits contain it.
    return ((CHyperCtrl::GetStyle() | AlignTextLeft) & ~DWORD(WS_GROUP)) | painted::BS_AUTORADIOBUTTON;
}

CRect CRadioObEx::LayoutCaption(CDC& dc, const painted::ButtonCaption& caption, const CRect& layout,
                                int glyphSize, CRect* textRect) {
    // The namespace qualifier is needed: without it the name would find this method and recurse
    // without end.
    return painted::LayoutCaption(dc, caption, layout, glyphSize, textRect);
}

void CRadioObEx::DrawItem(CDC& dc, int index, const CRect& strip) {
    if (index < 0 || std::size_t(index) >= ListItems.GetSize()) return;
    const CChoiceItem& choice = *ListItems.GetItem(std::size_t(index));
    COLORREF background = 0;
    COLORREF foreground = 0;
    GetBackColor(background);
    GetForeColor(foreground);
    const bool disabled = (DrawnItemState & kStateDisabled) != 0;
    const painted::CControlText font = SelectFont();
    // The width of face 0 reserves the space for both faces, so the caption stays in place when
    // the choice changes.
    const int glyphSize = HasBitmaps() ? GetPreparedSize(0).cx : painted::kGlyphSize;
    const painted::ButtonCaption caption{font,
                                         choice.text,
                                         background,
                                         disabled ? GetSysColor(COLOR_BTNSHADOW) : foreground,
                                         (AlignTextLeft & painted::BS_LEFTTEXT) != 0,
                                         (AlignTextLeft & painted::BS_MULTILINE) != 0,
                                         DrawnItemState};
    // Must come before the face is drawn, since the glyph position is known only from its result.
    const CRect glyph = LayoutCaption(dc, caption, strip, glyphSize, nullptr);
    // Choices that share a value all show as checked, unlike in GetIndex, which stops at the
    // first.
    const bool checked = Value == LONG(choice.value);
    if (HasBitmaps()) {
        // Face 0 is the selected bitmap and face 1 the unselected one.
        const int face = checked ? 0 : 1;
        DrawBitmapValue(face == 0 ? Bitmap : BitmapOffState, GetPrepared(face), glyph.TopLeft(),
                        GetPreparedSize(face), background, dc, 0, nullptr);
        return;
    }
    // (13 - 12) / 2 truncates to 0, so the glyph keeps the top-left corner of its layout box and
    // the spare pixel falls at the right and bottom.
    const int inset = (painted::kGlyphSize - kRadioGlyphSize) / 2;
    CRect box(glyph.left + inset, glyph.top + inset, glyph.left + inset + kRadioGlyphSize,
              glyph.top + inset + kRadioGlyphSize);
    dc.DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONRADIO | (checked ? UINT(DFCS_CHECKED) : 0u));
}
