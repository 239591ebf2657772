/*
 * Builds, converts and compares automation values. Each factory sets the type and one payload and
 * leaves the others at their defaults; the comparison relies on this, as it looks at every
 * payload. Conversions go through Value(), so a reference converts like its target.
 */
#include "formmodel/variant.h"

#include <cstdlib>

CVariant CVariant::FromLong(LONG value) {
    CVariant v;
    v.m_type = VT_I4;
    v.m_long = value;
    return v;
}

CVariant CVariant::FromDouble(double value) {
    CVariant v;
    v.m_type = VT_R8;
    v.m_double = value;
    return v;
}

CVariant CVariant::FromString(std::string value) {
    CVariant v;
    v.m_type = VT_BSTR;
    v.m_text = std::move(value);
    return v;
}

CVariant CVariant::FromArray(std::vector<CVariant> values) {
    CVariant v;
    v.m_type = VT_ARRAY;
    v.m_array = std::move(values);
    return v;
}

CVariant CVariant::ByReference(const CVariant* target) {
    CVariant v;
    if (!target) return v;
    // Going through Value() flattens chains: a reference to a reference points at the final value.
    // The target is not owned and must outlive the reference.
    v.m_reference = &target->Value();
    v.m_type = WORD(v.m_reference->m_type | VT_BYREF);
    return v;
}

WORD CVariant::GetType() const {
    return m_reference ? WORD(m_reference->m_type | VT_BYREF) : m_type;
}

LONG CVariant::ToLong() const {
    const CVariant& v = Value();
    switch (v.m_type) {
    case VT_I4:
        return v.m_long;
    case VT_R8:
        // Drops the fraction: 3.9 gives 3 and -3.9 gives -3.
        return LONG(v.m_double);
    case VT_BSTR:
        return LONG(std::strtol(v.m_text.c_str(), nullptr, 10));
    default:
        return 0;
    }
}

double CVariant::ToDouble() const {
    const CVariant& v = Value();
    switch (v.m_type) {
    case VT_I4:
        return v.m_long;
    case VT_R8:
        return v.m_double;
    case VT_BSTR:
        return std::strtod(v.m_text.c_str(), nullptr);
    default:
        return 0.0;
    }
}

std::string CVariant::ToString() const {
    const CVariant& v = Value();
    switch (v.m_type) {
    case VT_I4:
        return std::to_string(v.m_long);
    case VT_R8:
        // Gives six decimals: 2.5 becomes 2.500000.
        return std::to_string(v.m_double);
    case VT_BSTR:
        return v.m_text;
    default:
        return {};
    }
}

bool CVariant::operator==(const CVariant& other) const {
    // A reference equals only a reference to the same object, never a plain value with the same
    // content.
    if (m_reference || other.m_reference) return m_reference == other.m_reference;
    return m_type == other.m_type && m_long == other.m_long && m_double == other.m_double &&
           m_text == other.m_text && m_array == other.m_array;
}
