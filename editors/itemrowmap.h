#pragma once
// The row of each item shown in an editor's grid, and what a row carries: the editors' one way from a
// resource key to its row. A row's number is the number of its object: a resource's number within its
// kind, an item's item number; a key names it by CResourceKey::KeyItem.
#include <unordered_map>
#include <variant>
#include <vector>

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
    // The same from the number of each row's object (-1: none), by row.
    void Rebuild(const std::vector<int>& numbers);
    void Clear();
    // The row of the item the key names, or -1: no key, an empty map, or no row with that number.
    int Find(const CResourceKey* key) const;
    bool IsEmpty() const { return m_count == 0; }

private:
    // Numbers that lie close together (the resources of a kind, the items of a resource) index a table;
    // others are hashed.
    std::vector<int> m_table;
    std::unordered_map<int, int> m_rows;
    int m_count = 0;
};
