/*
 * Adds a caption, a three-state flag and a text side to the bitmap button base. A new object
 * starts with its type name as caption. Its fields are stored after the base part without a tag,
 * so reading must keep exactly the order of writing.
 */
#include "dialogeditor/ui/checkob.h"

#include "dialogeditor/ui/paintedlayout.h"
#include "dialogeditor/ui/paintedtext.h"
#include "formmodel/formdraw.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CCheckOb, RUNTIME_CLASS(CBmpBtnOb), CCheckOb::kSchema)

CCheckOb::CCheckOb() : Text(GetTypeName()) {}

std::string CCheckOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FORM_CHECK_TYPE);
}

void CCheckOb::Serialize(CArchive& archive) {
    CBmpBtnOb::Serialize(archive);
    if (archive.IsStoring()) {
        archive << TriState << AlignTextLeft;
        archive.WriteString(Text);
    } else {
        archive >> TriState >> AlignTextLeft;
        Text = archive.ReadString();
    }
}

void CCheckOb::UpdateObject(int flag, BOOL modified) {
    // In edit mode a live window is removed before the base update runs.
    if (View && View->IsEditMode() && HasLiveWindow()) DestroyLiveWindow();
    CBmpBtnOb::UpdateObject(flag, modified);
}

void CCheckOb::CopyFrom(const CHyperBaseOb& other) {
    CBmpBtnOb::CopyFrom(other);
    const auto* check = dynamic_cast<const CCheckOb*>(&other);
    if (!check) return;
    TriState = check->TriState;
    AlignTextLeft = check->AlignTextLeft;
    Text = check->Text;
}

BOOL CCheckOb::ConstrainTrackRect(int handle, CRect& rect) {
    // TRUE means the rectangle stands as it is; FALSE means its height was snapped to the
    // tracker's minimum. Only button style 0 is held to that height.
    if (ButtonStyle != 0 || !Tracker) return TRUE;
    const int minHeight = Tracker->m_sizeMin.cy;
    if (rect.Height() == minHeight) return TRUE;
    painted::SnapHeightToMinimum(handle, rect, minHeight);
    return FALSE;
}

BOOL CCheckOb::GetText(std::string& text) const {
    text = Text;
    return TRUE;
}

BOOL CCheckOb::CreateControl() {
    // The base call runs for its effects alone; its result is dropped and FALSE is reported.
    CHyperCtrl::CreateControl();
    return FALSE;
}

int CCheckOb::CollectMnemonics(std::vector<WORD>& characters) const {
    const int mnemonic = GetMnemonicChar(Text, painted::CodePageOfObject(*this));
    if (mnemonic > 0) characters.push_back(WORD(mnemonic));
    return int(characters.size());
}

void CCheckOb::DrawBox(CDC&, const CRect&, BOOL) {}
