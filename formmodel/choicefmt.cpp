/*
 * Copies, compares and stores one choice item, handling its text and its value together.
 */
#include "formmodel/choicefmt.h"

IMPLEMENT_SERIAL(CChoiceFmt, RUNTIME_CLASS(CHyperListFmt), 0)

void CChoiceItem::CopyFrom(const CListElement& other) {
    // The cast is unchecked: other must be a CChoiceItem.
    const auto& item = static_cast<const CChoiceItem&>(other);
    text = item.text;
    value = item.value;
}

BOOL CChoiceItem::IsEqual(const CListElement& other) const {
    const auto& item = static_cast<const CChoiceItem&>(other);
    return text == item.text && value == item.value;
}

// Loading must read in the order storing writes, text before value.
void CChoiceItem::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive.WriteString(text);
        archive << value;
    } else {
        text = archive.ReadString();
        archive >> value;
    }
}
