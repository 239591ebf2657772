#pragma once
// The item list of combo-box, radio-group and tab-control objects: texts with 32-bit values.
#include <string>

#include "formmodel/listfmt.h"

class CChoiceItem : public CListElement {
public:
    std::string text;
    DWORD value = 0;

    void CopyFrom(const CListElement& other) override;
    // Texts compared exactly and case-sensitively.
    BOOL IsEqual(const CListElement& other) const override;
    void Serialize(CArchive& archive) override;
};

class CChoiceFmt : public CHyperListOf<CChoiceItem> {
    DECLARE_SERIAL(CChoiceFmt)
};
