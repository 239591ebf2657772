#pragma once
// The base of the items a resource holds and that are translated one by one (dialog controls, DLGINIT
// entries, user-resource strings, accelerator entries, menu parts, version string blocks): a number, a
// link to the resource, two state queries that editors and passes use without knowing the item's
// kind, and the item's resource key for output rows.
#include <cstdint>

#include "model/resourcekey.h"

class CResourceObject;

class CResourceItem {
public:
    explicit CResourceItem(CResourceObject* owner) : owner_(owner) {}
    CResourceItem(const CResourceItem&) = delete;
    CResourceItem& operator=(const CResourceItem&) = delete;
    virtual ~CResourceItem() = default;

    virtual const char* GetClassName() const { return "CResourceItem"; }
    virtual bool IsTranslated() const = 0;
    virtual bool IsSourceEqualsTarget() const = 0;

    // The owner's key with KeyItem set to the item number.
    CResourceKey GetKey() const;

    // -1 until the owner's NumberItems numbers it.
    std::int32_t GetItemNumber() const { return itemNumber_; }
    void SetItemNumber(std::int32_t number) { itemNumber_ = number; }
    // The resource that holds the item (not owned).
    CResourceObject* GetOwner() const { return owner_; }
    void SetOwner(CResourceObject* owner) { owner_ = owner; }

protected:
    std::int32_t itemNumber_ = -1;
    CResourceObject* owner_;
};
