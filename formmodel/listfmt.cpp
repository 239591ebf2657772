#include "formmodel/listfmt.h"

#include <string>

IMPLEMENT_SERIAL(CHyperListFmt, RUNTIME_CLASS(CObject), 0)

int CHyperListFmt::SerializeList(CArchive& archive) {
    if (archive.IsStoring()) {
        if (m_elements.size() > kMaxElements)
            archive.Fail(CArchiveException::badFormat,
                         "a list of " + std::to_string(m_elements.size()) + " elements exceeds 65535");
        archive << WORD(m_elements.size());
        for (auto& element : m_elements)
            element->Serialize(archive);
        return int(m_elements.size());
    }
    WORD count;
    archive >> count;
    // Every element takes at least one byte: a count beyond the bytes left cannot be real. Each element
    // is read as soon as it is made, so that what is allocated never runs ahead of the bytes read.
    archive.Require(count);
    for (WORD i = 0; i < count; ++i) {
        auto element = CreateElement();
        if (!element) archive.Fail(CArchiveException::badClass, "the list has no element factory");
        CListElement& added = *element;
        m_elements.push_back(std::move(element)); // stays in the list when its reading fails
        added.Serialize(archive);
    }
    return count;
}

CHyperListFmt& CHyperListFmt::CopyFrom(const CHyperListFmt& other) {
    if (&other == this) return *this;
    RemoveAll();
    for (auto& element : other.m_elements) {
        auto copy = CreateElement();
        if (!copy) break;
        CopyElement(*copy, *element);
        m_elements.push_back(std::move(copy));
    }
    return *this;
}

BOOL CHyperListFmt::IsEqual(const CHyperListFmt& other) const {
    if (m_elements.size() != other.m_elements.size()) return FALSE;
    for (std::size_t i = 0; i < m_elements.size(); ++i)
        if (!CompareElements(*m_elements[i], *other.m_elements[i])) return FALSE;
    return TRUE;
}
