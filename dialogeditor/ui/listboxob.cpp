/*
 * Stores, loads and paints a list box whose entries are a single text. Saving writes the newest
 * layout, while loading follows the schema number in the tag and so accepts older records too. A
 * paint starts from the shared field colours and rectangle and shrinks the rectangle past border
 * and margin. It leaves LineHeight, ExtraRect and TextRect behind as state of the object.
 */
#include "dialogeditor/ui/listboxob.h"

#include "dialogeditor/ui/paintedfield.h"
#include "dialogeditor/ui/paintedlayout.h"
#include "formmodel/formdraw.h"
#include "formmodel/serialtag.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CListBoxOb, RUNTIME_CLASS(CHyperCtrl), CListBoxOb::kSchema)

std::string CListBoxOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FORM_LISTBOX_TYPE);
}

void CListBoxOb::Serialize(CArchive& archive) {
    CHyperCtrl::Serialize(archive);
    if (archive.IsLoading()) {
        ReadFields(archive);
        return;
    }
    // The tag comes first and the fields follow in the order ReadFields takes them; a change to
    // one side needs the same change to the other.
    CSerialTag(archive, *this, kStoredSchema).Write();
    archive.WriteString(Text);
    archive << Accelerator << DWORD(UseColors) << DWORD(BackColor) << DWORD(ForeColor);
    Font.Serialize(archive);
    archive << Selection << ExtraStyle << Sort << HorizontalScroll << VerticalScroll << UseTabstops
            << WantKeyInput << BorderDrawn;
}

void CListBoxOb::ReadFields(CArchive& archive) {
    CSerialTag tag(archive, *this, kStoredSchema);
    tag.Read();
    const int schema = tag.GetSchema();
    // An older record has no text, and Text then keeps the value it had before loading.
    if (schema >= 3) Text = archive.ReadString();
    archive >> Accelerator;
    if (schema >= 1) {
        // The switch is stored as a DWORD but held as a BOOL, hence the detour through a local
        // variable.
        DWORD useColors = 0;
        archive >> useColors >> BackColor >> ForeColor;
        UseColors = BOOL(useColors);
    }
    Font.Serialize(archive);
    archive >> Selection >> ExtraStyle >> Sort >> HorizontalScroll >> VerticalScroll >> UseTabstops >>
        WantKeyInput;
    // A record of schema 0 or 1 leaves BorderDrawn as it is, which is kBorder in a new object.
    if (schema >= 2) archive >> BorderDrawn;
}

void CListBoxOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperCtrl::CopyFrom(other);
    const auto* list = dynamic_cast<const CListBoxOb*>(&other);
    // An object of another class passes on only what the base class copies.
    if (!list) return;
    Text = list->Text;
    Accelerator = list->Accelerator;
    UseColors = list->UseColors;
    Selection = list->Selection;
    ExtraStyle = list->ExtraStyle;
    Sort = list->Sort;
    HorizontalScroll = list->HorizontalScroll;
    VerticalScroll = list->VerticalScroll;
    UseTabstops = list->UseTabstops;
    WantKeyInput = list->WantKeyInput;
    BorderDrawn = list->BorderDrawn;
}

void CListBoxOb::SetText(const std::string& text) {
    if (painted::AcceptsFieldText(Text, text, Code)) Text = text;
}

BOOL CListBoxOb::GetText(std::string& text) const {
    text = Text;
    return TRUE;
}

BOOL CListBoxOb::GetBackColor(COLORREF& colour) const {
    colour = painted::FieldBackColour(UseColors, BackColor);
    return TRUE;
}

void CListBoxOb::DrawControlImage(CDC& dc) {
    const painted::PaintStart start = painted::StartPaint(*this);
    CRect rect = start.rect;
    dc.FillSolidRect(rect, start.background);
    if (BorderDrawn == kBorder) {
        dc.DrawEdge(&rect, EDGE_SUNKEN, BF_RECT);
        // The sunken edge is two units thick on each side.
        rect.DeflateRect(2, 2);
    }
    LOGFONT logFont;
    GetFont(logFont, TRUE);
    const painted::CControlText font(logFont);
    // Must be set before FieldTextRect below, which uses it as the height of an empty list's text
    // rectangle.
    LineHeight = font.GetHeight() + 1;
    const COLORREF colour = painted::FieldTextColour(UseColors, start.foreground);
    DrawScrollBarFrames(dc, &rect, HorizontalScroll == kHorizontalBar, VerticalScroll == kVerticalBar);
    rect.DeflateRect(1, 1);
    // Together with the deflation this moves left in by 2, right and bottom by 1, and top not at
    // all: (0, 0, 100, 60) becomes (2, 0, 99, 59).
    rect.left += 1;
    rect.top -= 1;
    const UINT format = painted::DT_WORDBREAK | painted::DT_BOTTOM | painted::DT_NOPREFIX;
    // Drawing gets a copy, so that rect reaches ExtraRect and FieldTextRect unchanged.
    CRect drawn = rect;
    font.DrawText(dc, Text, drawn, format, colour);
    ExtraRect = rect;
    TextRect = painted::FieldTextRect(font, Text, rect, format, LineHeight);
}
