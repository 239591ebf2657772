#pragma once
// The base of the items a resource holds and that are translated one by one (dialog controls, DLGINIT
// entries, user-resource strings, accelerator entries, menu parts, version string blocks): a number, a
// link to the resource, two state queries that editors and passes use without knowing the item's
// kind, and the item's resource key for output rows.
#include <cstdint>

#include "model/resourcekey.h"

class CArchive;

class CResourceObject;

class CResourceItem {
public:
    explicit CResourceItem(CResourceObject* owner) : m_owner(owner) {}
    CResourceItem(const CResourceItem&) = delete;
    CResourceItem& operator=(const CResourceItem&) = delete;
    virtual ~CResourceItem() = default;

    virtual const char* GetClassName() const { return "CResourceItem"; }
    // The stored body of the project file: every field, read back in the same order.
    virtual void WriteBody(CArchive& ar) const;
    virtual void ReadBody(CArchive& ar);
    virtual bool IsTranslated() const = 0;
    virtual bool IsSourceEqualsTarget() const = 0;

    // The owner's key with KeyItem set to the item number.
    CResourceKey GetKey() const;

    // -1 until the owner's NumberItems numbers it.
    std::int32_t GetItemNumber() const { return m_itemNumber; }
    void SetItemNumber(std::int32_t number) { m_itemNumber = number; }
    // The resource that holds the item (not owned).
    CResourceObject* GetOwner() const { return m_owner; }
    void SetOwner(CResourceObject* owner) { m_owner = owner; }

    // The number stands last so that the kinds' own small members can fill the word after it.
protected:
    CResourceObject* m_owner;
    std::int32_t m_itemNumber = -1;
};
