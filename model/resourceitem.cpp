#include "model/resourceitem.h"

#include "model/resourceobject.h"

CResourceKey CResourceItem::GetKey() const {
    CResourceKey key = owner_ ? owner_->GetKey() : CResourceKey();
    key.KeyItem = itemNumber_;
    return key;
}
