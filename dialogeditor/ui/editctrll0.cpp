/*
 * Stores, copies, sizes and paints an edit control of the form. Serialize and ReadFields share one
 * field order, with older schemas lacking some fields. Painting does more than draw: it also sets
 * LineHeight, PreferredHeight, ExtraRect and TextRect from the font and the text, so these are
 * only as fresh as the last DrawControlImage.
 */
#include "dialogeditor/ui/editctrll0.h"

#include "dialogeditor/ui/paintedfield.h"
#include "dialogeditor/ui/paintedlayout.h"
#include "formmodel/formdraw.h"
#include "formmodel/serialtag.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CEditCtrlL0, RUNTIME_CLASS(CHyperCtrl), CEditCtrlL0::kSchema)

namespace {
// The height of a horizontal scroll bar, and what a border and the inner margins add.
constexpr int kScrollBarHeight = 17;
constexpr int kBorderHeight = 4;
constexpr int kMarginHeight = 4;
} // namespace

std::string CEditCtrlL0::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FORM_EDIT_TYPE);
}

void CEditCtrlL0::Serialize(CArchive& archive) {
    CHyperCtrl::Serialize(archive);
    if (archive.IsLoading()) {
        ReadFields(archive);
        return;
    }
    // The tag goes first because ReadFields needs its schema before it can tell which fields
    // follow. A change in the order below must be made there too.
    CSerialTag(archive, *this, kStoredSchema).Write();
    archive.WriteString(Text);
    archive << DWORD(UseColors) << DWORD(BackColor) << DWORD(ForeColor);
    Font.Serialize(archive);
    archive << ValueID << HelpButton << Accelerator << CaseOrPassword << Alignment << BorderDrawn << ReadOnly;
}

void CEditCtrlL0::ReadFields(CArchive& archive) {
    CSerialTag tag(archive, *this, kStoredSchema);
    const BOOL tagged = tag.Read();
    const int schema = tag.GetSchema();
    Text = archive.ReadString();
    // Without stored colours the three members keep the values they had. UseColors passes through
    // a DWORD, the type it was written as.
    if (schema > 1) {
        DWORD useColors = 0;
        archive >> useColors >> BackColor >> ForeColor;
        UseColors = BOOL(useColors);
    }
    Font.Serialize(archive);
    archive >> ValueID >> HelpButton >> Accelerator;
    // Depends on the tag being found, not on the schema number. Reading fields that were not
    // stored would shift everything after them.
    if (tagged) archive >> CaseOrPassword >> Alignment >> BorderDrawn;
    if (schema > 0) archive >> ReadOnly;
}

void CEditCtrlL0::UpdateObject(int flag, BOOL modified) {
    CHyperCtrl::UpdateObject(flag, modified);
    if (!View || !View->IsEditMode()) return;
    CRect rect;
    // Calls the base version by name, so an override of SetObjectRect is not run.
    CHyperCtrl::SetObjectRect(GetRect(rect, nullptr));
}

void CEditCtrlL0::CopyFrom(const CHyperBaseOb& other) {
    CHyperCtrl::CopyFrom(other);
    const auto* edit = dynamic_cast<const CEditCtrlL0*>(&other);
    // Another kind of object hands over only what the base class copies.
    if (!edit) return;
    PreferredHeight = edit->PreferredHeight;
    Text = edit->Text;
    UseColors = edit->UseColors;
    Accelerator = edit->Accelerator;
    ReadOnly = edit->ReadOnly;
    BorderDrawn = edit->BorderDrawn;
    CaseOrPassword = edit->CaseOrPassword;
    Alignment = edit->Alignment;
    HelpButton = edit->HelpButton;
    ValueID = edit->ValueID;
}

// TRUE only when there is no tracker or the height is already the minimum. A control of two or
// more lines keeps its height; otherwise a lower one is snapped up to the minimum, and the answer
// is still FALSE.
BOOL CEditCtrlL0::ConstrainTrackRect(int handle, CRect& rect) {
    if (!Tracker) return TRUE;
    const int minHeight = Tracker->m_sizeMin.cy;
    if (rect.Height() == minHeight) return TRUE;
    if (NumLines >= 2) return FALSE;
    if (rect.Height() < minHeight) painted::SnapHeightToMinimum(handle, rect, minHeight);
    return FALSE;
}

CRect& CEditCtrlL0::GetControlRect(CRect& rect, CDC* dc) {
    GetRect(rect, dc);
    // The help button takes its width from the right end of the rectangle.
    if (HelpButton == 1) rect.right -= kHelpButtonWidth;
    return rect;
}

void CEditCtrlL0::SetText(const std::string& text) {
    if (painted::AcceptsFieldText(Text, text, Code)) Text = text;
}

BOOL CEditCtrlL0::GetText(std::string& text) const {
    text = Text;
    return TRUE;
}

BOOL CEditCtrlL0::GetBackColor(COLORREF& colour) const {
    colour = painted::FieldBackColour(UseColors, BackColor);
    return TRUE;
}

void CEditCtrlL0::DrawControlImage(CDC& dc) {
    const painted::PaintStart start = painted::StartPaint(*this, true);
    CRect rect = start.rect;
    if (BorderDrawn == painted::WS_BORDER) {
        dc.SaveDC();
        dc.SelectPen(DCPen{PS_SOLID, 1, GetSysColor(COLOR_BTNFACE)});
        // The null brush leaves the inside alone, so that only the outline is drawn.
        dc.SelectBrush(DCBrush{BS_NULL});
        dc.Rectangle(rect);
        dc.RestoreDC(-1);
        rect.DeflateRect(1, 1);
        dc.DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
        rect.DeflateRect(2, 2);
    }
    dc.FillSolidRect(rect, start.background);
    LOGFONT logFont;
    GetFont(logFont, TRUE);
    const painted::CControlText font(logFont);
    LineHeight = font.GetHeight() + 2;
    // With a font height of 13, LineHeight is 15; a border and the margins make 23, and a
    // horizontal bar makes 40.
    PreferredHeight = LineHeight + (HasHorizontalBar() ? kScrollBarHeight : 0) +
                      (BorderDrawn == painted::WS_BORDER ? kBorderHeight : 0) + kMarginHeight;
    const COLORREF colour = painted::FieldTextColour(UseColors, start.foreground);
    DrawScrollBarFrames(dc, &rect, HasHorizontalBar(), HasVerticalBar());
    rect.DeflateRect(2, 2);
    rect.right -= 1;
    const UINT format = (Alignment & 3) | painted::DT_WORDBREAK | painted::DT_BOTTOM | painted::DT_NOPREFIX;
    // Drawing gets its own copy, as `rect` is still needed for ExtraRect and TextRect.
    CRect drawn = rect;
    font.DrawText(dc, Text, drawn, format, colour);
    ExtraRect = rect;
    // A single-line control offers one line from the top, however tall it is.
    if (NumLines == 1) ExtraRect.bottom = ExtraRect.top + LineHeight;
    TextRect = painted::FieldTextRect(font, Text, rect, format, LineHeight);
    if (Text.empty()) return;
    // Shifts the measured rectangle to where the aligned text stands: 100 wide with text of 40
    // leaves 60, so centred text moves by 30 and right-aligned text by 60.
    const int free = ExtraRect.Width() - TextRect.Width();
    if (Alignment == 1) TextRect.OffsetRect(free / 2, 0);
    if (Alignment == 2) TextRect.OffsetRect(free, 0);
}
