#pragma once
// The automation value of the form objects' dispatch entries: empty, a long, a double, a string, an
// array of values, or a reference to another value (by-reference: the referenced value's type with
// VT_BYREF). Copies of a reference point at the same value.
#include <string>
#include <vector>

#include "platform/core/win32types.h"

enum VariantType : WORD {
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
};

class CVariant {
public:
    CVariant() = default;
    static CVariant FromLong(LONG value);
    static CVariant FromDouble(double value);
    static CVariant FromString(std::string value);
    static CVariant FromArray(std::vector<CVariant> values);
    static CVariant ByReference(const CVariant* target);

    // The type; a reference answers its target's type with VT_BYREF.
    WORD GetType() const;
    bool IsEmpty() const { return m_type == VT_EMPTY; }
    bool IsReference() const { return m_reference != nullptr; }
    // The value itself (the referenced one for a reference).
    const CVariant& Value() const { return m_reference ? *m_reference : *this; }

    // Conversions of the value: numbers from text by their leading digits; text of numbers in decimal.
    LONG ToLong() const;
    double ToDouble() const;
    std::string ToString() const;
    const std::vector<CVariant>& GetArray() const { return Value().m_array; }

    bool operator==(const CVariant& other) const;

private:
    WORD m_type = VT_EMPTY;
    LONG m_long = 0;
    double m_double = 0.0;
    std::string m_text;
    std::vector<CVariant> m_array;
    const CVariant* m_reference = nullptr;
};
