/*
 * Stores, copies and paints a closed combo box. Serialize writes the newest layout, while
 * ReadFields also accepts older ones, so the two must keep the fields in the same order.
 * DrawControlImage paints the edge, the field, the text and then the drop button; outside edit
 * mode it paints only when printing.
 */
#include "dialogeditor/ui/comboob.h"

#include "dialogeditor/ui/paintedfield.h"
#include "dialogeditor/ui/paintedlayout.h"
#include "formmodel/formdraw.h"
#include "formmodel/serialtag.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CComboOb, RUNTIME_CLASS(CHyperCtrl), CComboOb::kSchema)

std::string CComboOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FORM_COMBO_TYPE);
}

void CComboOb::Serialize(CArchive& archive) {
    CHyperCtrl::Serialize(archive);
    if (archive.IsLoading()) {
        ReadFields(archive);
        return;
    }
    CSerialTag(archive, *this, kStoredSchema).Write();
    archive << Accelerator << DWORD(UseColors) << DWORD(BackColor) << DWORD(ForeColor);
    Font.Serialize(archive);
    archive << ExtraStyle;
    ListItems.Serialize(archive);
    // Only the low 16 bits of NumDropped are stored, so it must lie in 0 to 65535 to come back
    // unchanged.
    archive << WORD(NumDropped) << Sort << ComboType;
}

void CComboOb::ReadFields(CArchive& archive) {
    CSerialTag tag(archive, *this, kStoredSchema);
    const BOOL tagged = tag.Read();
    const int schema = tag.GetSchema();
    // The marker is looked for only when no tag was read; with neither, Accelerator keeps its
    // current value.
    if (tagged || CSerialMarker(archive, CSerialMarker::kFirst).Check()) archive >> Accelerator;
    // Schema 0 leaves the colours, Sort and ComboType as they are, schema 1 reads the colours
    // only, and schema 2 reads them all.
    if (schema > 0) {
        DWORD useColors = 0;
        archive >> useColors >> BackColor >> ForeColor;
        UseColors = BOOL(useColors);
    }
    Font.Serialize(archive);
    archive >> ExtraStyle;
    ListItems.RemoveAll();
    ListItems.Serialize(archive);
    WORD dropped = 0;
    archive >> dropped;
    NumDropped = dropped;
    if (schema > 1) archive >> Sort >> ComboType;
}

void CComboOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperCtrl::CopyFrom(other);
    const auto* combo = dynamic_cast<const CComboOb*>(&other);
    // From an object of another kind only the base part is copied.
    if (!combo) return;
    Accelerator = combo->Accelerator;
    UseColors = combo->UseColors;
    ExtraStyle = combo->ExtraStyle;
    ListItems.CopyFrom(combo->ListItems);
    NumDropped = combo->NumDropped;
    Sort = combo->Sort;
    ComboType = combo->ComboType;
    TextValue = combo->TextValue;
}

BOOL CComboOb::ConstrainTrackRect(int handle, CRect& rect) {
    // Without a tracker there is no minimum to hold, so the rectangle is accepted as it is.
    if (!Tracker) return TRUE;
    const int minHeight = Tracker->m_sizeMin.cy;
    // The result is FALSE when rect had to be snapped. With a minimum of 21, a height of 21
    // returns TRUE untouched, and a height of 30 goes to the snap and returns FALSE.
    if (rect.Height() == minHeight) return TRUE;
    painted::SnapHeightToMinimum(handle, rect, minHeight);
    return FALSE;
}

BOOL CComboOb::GetBackColor(COLORREF& colour) const {
    colour = painted::FieldBackColour(UseColors, BackColor);
    return TRUE;
}

BOOL CComboOb::PaintsItself() const {
    return View && !View->IsEditMode();
}

void CComboOb::DrawControlImage(CDC& dc) {
    if (View && !View->IsEditMode() && !dc.IsPrinting()) return;
    const painted::PaintStart start = painted::StartPaint(*this);
    CRect rect = start.rect;
    LOGFONT logFont;
    GetFont(logFont, TRUE);
    const painted::CControlText font(logFont);
    TextHeight = font.GetHeight();
    dc.DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
    // The sunken edge is two pixels thick: a 100 by 21 control at the origin leaves a field from
    // (2, 2) to (98, 19), with the text starting at (4, 4).
    rect.DeflateRect(2, 2);
    dc.FillSolidRect(rect, start.background);
    const COLORREF colour = painted::FieldTextColour(UseColors, start.foreground);
    font.TextOut(dc, rect.left + 2, rect.top + 2, TextValue, colour);
    // Drawn after the text, so the button covers the end of a text that runs under it.
    DrawDropButton(dc, rect);
}

void CComboOb::DrawDropButton(CDC& dc, const CRect& inside) {
    const CRect button = painted::ComboDropButton(inside);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // The button's leftmost column is a dividing line in the text colour; the face starts one
    // pixel further right.
    dc.FillSolidRect(CRect(button.left, button.top, button.left + 1, button.bottom), text);
    dc.FillSolidRect(CRect(button.left + 1, button.top, button.right, button.bottom),
                     GetSysColor(COLOR_BTNFACE));
    for (const painted::ArrowRun& run : painted::ComboArrowRuns(button))
        dc.FillSolidRect(CRect(run.x, run.y, run.x + run.length, run.y + 1), text);
    Draw3DFrame(dc, button, kFrameNoOuter, 1, GetSysColor(COLOR_BTNHIGHLIGHT), 1,
                GetSysColor(COLOR_BTNSHADOW));
}
