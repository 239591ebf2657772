/*
 * Stores, measures and paints a group of choices, leaving the look of one choice to the virtual
 * DrawItem. Loading first tries the group's own tag and falls back to the untagged layout when
 * ReadOwnTag declines. Painting loads the bitmaps, sets TextHeight and then calls DrawItem for
 * each strip from top to bottom.
 */
#include "dialogeditor/ui/radioob.h"

#include "dialogeditor/ui/paintedlayout.h"
#include "dialogeditor/ui/paintedtext.h"
#include "formmodel/formdraw.h"
#include "formmodel/serialtag.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CRadioOb, RUNTIME_CLASS(CBmpBtnOb), CRadioOb::kSchema)

CRadioOb::CRadioOb() {
    ButtonStyle = painted::BS_OWNERDRAW;
    OwnerDrawnOffered = 0;
}

std::string CRadioOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FORM_RADIO_TYPE);
}

void CRadioOb::Serialize(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        CBmpBtnOb::Serialize(archive);
        archive << AlignTextLeft;
        ListItems.Serialize(archive);
    } else if (ReadOwnTag(tag)) {
        CBmpBtnOb::Serialize(archive);
        archive >> AlignTextLeft;
        // The list is emptied first so that loading into an object already in use starts without
        // its old choices.
        ListItems.RemoveAll();
        ListItems.Serialize(archive);
    } else {
        ReadUntagged(archive);
    }
    // Replaces a style that untagged data may have brought in.
    ButtonStyle = painted::BS_OWNERDRAW;
}

// FALSE covers both a missing tag and one with a higher schema; Serialize then reads the untagged
// layout from the same position.
BOOL CRadioOb::ReadOwnTag(CSerialTag& tag) {
    if (!tag.Read()) return FALSE;
    if (tag.GetSchema() <= kSchema) return TRUE;
    // The tag of the form object part that untagged data begins with (its schema is above ours).
    tag.RewindTag();
    return FALSE;
}

void CRadioOb::ReadUntagged(CArchive& archive) {
    // Skips the CBmpBtnOb part, which untagged data does not contain.
    CHyperCtrl::Serialize(archive);
    archive >> AlignTextLeft >> BackColor >> ForeColor;
    Font.Serialize(archive);
    ListItems.RemoveAll();
    ListItems.Serialize(archive);
    if (CSerialMarker(archive, CSerialMarker::kFirst).Check()) archive >> ButtonStyle;
}

void CRadioOb::CopyFrom(const CHyperBaseOb& other) {
    CBmpBtnOb::CopyFrom(other);
    const auto* radio = dynamic_cast<const CRadioOb*>(&other);
    // Another kind of object supplies only what the base class copies.
    if (!radio) return;
    AlignTextLeft = radio->AlignTextLeft;
    ListItems.CopyFrom(radio->ListItems);
}

// The first match wins: with values 5, 7, 7 and Value 7 the result is 1.
int CRadioOb::GetIndex() const {
    for (std::size_t i = 0; i < ListItems.GetSize(); ++i)
        if (LONG(ListItems.GetItem(i)->value) == Value) return int(i);
    return -1;
}

void CRadioOb::SetObjectRect(const CRect& rect) {
    CRect strips = rect;
    strips.NormalizeRect();
    m_itemRects = painted::RadioStrips(strips, int(ListItems.GetSize()));
    // The base class gets the rectangle as passed in; only the strips use the normalized copy.
    CBmpBtnOb::SetObjectRect(rect);
}

void CRadioOb::DrawObject(CDC& dc) {
    CRect rect;
    GetRect(rect, nullptr);
    rect.NormalizeRect();
    LoadBitmaps();
    TextHeight = SelectFont().GetHeight();
    // Computed afresh from the current rectangle, not taken from m_itemRects.
    const std::vector<CRect> strips = painted::RadioStrips(rect, int(ListItems.GetSize()));
    for (std::size_t i = 0; i < strips.size(); ++i)
        DrawItem(dc, int(i), strips[i]);
}

void CRadioOb::DrawItem(CDC&, int, const CRect&) {}

int CRadioOb::CollectMnemonics(std::vector<WORD>& characters) const {
    const UINT codePage = painted::CodePageOfObject(*this);
    for (std::size_t i = 0; i < ListItems.GetSize(); ++i) {
        const int mnemonic = GetMnemonicChar(ListItems.GetItem(i)->text, codePage);
        if (mnemonic > 0) characters.push_back(WORD(mnemonic));
    }
    // Counts the whole vector, including characters that were in it before the call.
    return int(characters.size());
}
