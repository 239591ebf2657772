#pragma once
// The small value that names a resource (or an item inside it) outside the model. Output rows keep a
// copy of it so that activating the row leads back to the resource; editors and workspace trees look
// resources up by it.
#include <cstdint>

#include "platform/core/outputkey.h"

// The kind of a resource.
enum ResourceTypeCode : int {
    TypeMenu = 0,
    TypeDialog = 1,
    TypeStringTable = 2,
    TypeUserResource = 3,
    TypeVersionInfo = 4,
    TypeHashDefine = 5,
    TypeDlgInit = 6,
    TypeBitmap = 7,
    TypeCursor = 8,
    TypeIcon = 9,
    TypeAccelerator = 10,
    TypeNone = 11,
};

// The fields (in COutputKey, which the output bar copies without knowing the model):
// KeyNumber: the resource's number within its kind; for string-table and #define entries the file id
//     times two plus the conditional bit.
// KeyItem: the item's number inside the resource (0 for the resource itself); for string-table and
//     #define entries the entry's number within its kind.
// KeyType: a ResourceTypeCode; TypeNone when the key names nothing.
struct CResourceKey : COutputKey {
    CResourceKey() { KeyType = TypeNone; }
    CResourceKey(std::int32_t number, std::int32_t item, std::int32_t type) {
        KeyNumber = number;
        KeyItem = item;
        KeyType = type;
    }
    // The key an output row kept.
    explicit CResourceKey(const COutputKey& key) : COutputKey(key) {}

    // True for the empty key {0, 0, 11, 0, "", 0, 0, 0}.
    bool IsEmpty() const { return *this == CResourceKey(); }
    friend bool operator==(const CResourceKey&, const CResourceKey&) = default;
};
