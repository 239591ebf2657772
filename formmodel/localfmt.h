#pragma once
// The local variables of a form's frame object.
#include <string>

#include "formmodel/listfmt.h"

class CLocalVar : public CListElement {
public:
    // Type bits.
    enum : DWORD { typeBool = 1, typeDouble = 2, typeDword = 4, typeLong = 8, typeString = 16 };

    LONG slot = 0;  // position in the form's variable table
    DWORD type = 0; // one type bit
    std::string name;
    std::string value; // the initial value, as text
    BOOL persistent = FALSE;

    void CopyFrom(const CListElement& other) override;
    BOOL IsEqual(const CListElement& other) const override;
    void Serialize(CArchive& archive) override;
};

class CLocalFmt : public CHyperListOf<CLocalVar> {
    DECLARE_SERIAL(CLocalFmt)
};
