#pragma once
// The row of each item shown in an editor's grid, and what a row carries: the editors' one way from a
// resource key to its row. A row's number is the number of its object: a resource's number within its
// kind, an item's item number; a key names it by CResourceKey::KeyItem.
#include <unordered_map>
#include <variant>

class CResourceObject;
class CResourceItem;
struct CResourceKey;
class CTransPiece;
class CSftTree;

// The model object a grid row shows (the grid owns none of them).
using RowObject = std::variant<std::monostate, CResourceObject*, CResourceItem*, CTransPiece*>;

// The number a row's object is found by; -1 for an object without one.
int RowObjectNumber(const RowObject& object);
// The row object a grid row carries as its item data (an empty one when none).
RowObject GetRowObject(const CSftTree& grid, int row);

class CItemRowMap {
public:
    // Rebuilds the map from the grid's rows (after every fill and every sort).
    void Rebuild(const CSftTree& grid);
    void Clear() { m_rows.clear(); }
    // The row of the item the key names, or -1: no key, an empty map, or no row with that number.
    int Find(const CResourceKey* key) const;
    bool IsEmpty() const { return m_rows.empty(); }

private:
    std::unordered_map<int, int> m_rows;
};
