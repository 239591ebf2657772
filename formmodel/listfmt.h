#pragma once
// The base of the form model's lists: owns its element records, stores them behind a 16-bit count,
// copies and compares them element by element. Concrete lists supply the element factory.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/archive.h"

// An element record of a list: created by its list's factory only.
class CListElement : public CObject {
public:
    virtual void CopyFrom(const CListElement& other) = 0;
    virtual BOOL IsEqual(const CListElement& other) const = 0;
};

class CHyperListFmt : public CObject {
    DECLARE_SERIAL(CHyperListFmt)
public:
    // The most elements a list can store: its count has 16 bits.
    static constexpr std::size_t kMaxElements = 0xFFFF;

    CHyperListFmt() = default;
    CHyperListFmt(const CHyperListFmt&) = delete;
    CHyperListFmt& operator=(const CHyperListFmt&) = delete;
    ~CHyperListFmt() override { RemoveAll(); }

    // Writes or reads the count and the elements; returns the element count. A list of more than 65535
    // elements is refused with an archive error before anything is written.
    virtual int SerializeList(CArchive& archive);
    void Serialize(CArchive& archive) override { SerializeList(archive); }
    // Becomes an element-by-element copy of `other` (never itself).
    virtual CHyperListFmt& CopyFrom(const CHyperListFmt& other);
    // Compares the elements only.
    virtual BOOL IsEqual(const CHyperListFmt& other) const;
    virtual void RemoveAll() { m_elements.clear(); }
    virtual std::unique_ptr<CListElement> CreateElement() const { return nullptr; }
    virtual void CopyElement(CListElement&, const CListElement&) const {}
    virtual BOOL CompareElements(const CListElement&, const CListElement&) const { return FALSE; }

    std::size_t GetSize() const { return m_elements.size(); }
    CListElement* GetAt(std::size_t index) const { return m_elements.at(index).get(); }
    void Add(std::unique_ptr<CListElement> element) { m_elements.push_back(std::move(element)); }

private:
    std::vector<std::unique_ptr<CListElement>> m_elements;
};

// A concrete list of `Element` records: the factory and the element hooks of every list of the system.
template <typename Element> class CHyperListOf : public CHyperListFmt {
public:
    std::unique_ptr<CListElement> CreateElement() const override { return std::make_unique<Element>(); }
    void CopyElement(CListElement& to, const CListElement& from) const override { to.CopyFrom(from); }
    BOOL CompareElements(const CListElement& a, const CListElement& b) const override { return a.IsEqual(b); }
    Element* GetItem(std::size_t index) const { return static_cast<Element*>(GetAt(index)); }
    Element& AddNew() {
        auto element = CreateElement();
        Element& added = static_cast<Element&>(*element);
        Add(std::move(element));
        return added;
    }
};
