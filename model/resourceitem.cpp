/*
 * Copies the owner's key, or an empty one without an owner, and replaces KeyItem.
 */
#include "model/resourceitem.h"

#include "model/resourceobject.h"

CResourceKey CResourceItem::GetKey() const {
    CResourceKey key = m_owner ? m_owner->GetKey() : CResourceKey();
    key.KeyItem = m_itemNumber;
    return key;
}
