#include "editors/itemrowmap.h"

#include "model/resourceitem.h"
#include "model/resourcekey.h"
#include "model/resourceobject.h"
#include "platform/treegrid/sfttree.h"

int RowObjectNumber(const RowObject& object) {
    if (auto* const* r = std::get_if<CResourceObject*>(&object)) return (*r)->GetNumber();
    if (auto* const* i = std::get_if<CResourceItem*>(&object)) return (*i)->GetItemNumber();
    return -1;
}

RowObject GetRowObject(const CSftTree& grid, int row) {
    const auto* object = static_cast<const RowObject*>(grid.GetRowData(row));
    return object ? *object : RowObject{};
}

void CItemRowMap::Rebuild(const CSftTree& grid) {
    m_rows.clear();
    const int count = grid.GetRowCount();
    m_rows.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row) {
        const int number = RowObjectNumber(GetRowObject(grid, row));
        if (number >= 0) m_rows[number] = row;
    }
}

int CItemRowMap::Find(const CResourceKey* key) const {
    if (!key || m_rows.empty()) return -1;
    auto it = m_rows.find(key->KeyItem);
    return it == m_rows.end() ? -1 : it->second;
}
