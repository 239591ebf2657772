/*
 * Finds the grid row of an object from the number in a resource key. A rebuild reads the number of
 * each row's object and stores the inverse, number to row, in a plain table or in a hash map,
 * depending on how far the numbers spread. The stored rows are positions, so they hold only until
 * rows are added, removed or moved.
 */
#include "editors/itemrowmap.h"

#include <algorithm>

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
    // The cast is unchecked: the grid's row data must point to RowObject values.
    const auto* object = static_cast<const RowObject*>(grid.GetRowData(row));
    return object ? *object : RowObject{};
}

namespace {
// How much larger than the number of rows the table of numbers may grow: up to about the size of the
// hashed map's entries.
constexpr int kTableSpread = 8;
constexpr int kTableSlack = 1024;
} // namespace

void CItemRowMap::Clear() {
    m_table.clear();
    m_rows.clear();
    m_count = 0;
}

void CItemRowMap::Rebuild(const CSftTree& grid) {
    const int count = grid.GetRowCount();
    std::vector<int> numbers(std::size_t(count), -1);
    for (int row = 0; row < count; ++row)
        numbers[std::size_t(row)] = RowObjectNumber(GetRowObject(grid, row));
    Rebuild(numbers);
}

void CItemRowMap::Rebuild(const std::vector<int>& numbers) {
    Clear();
    const int count = int(numbers.size());
    const int highest = numbers.empty() ? -1 : *std::max_element(numbers.begin(), numbers.end());
    // With 10 rows the limit is 8 * 10 + 1024 = 1104: a highest number of 1103 still gets a table,
    // 1104 goes to the hash map. With no numbers the highest is -1 and the table has size 0.
    const bool table = highest < kTableSpread * count + kTableSlack;
    if (table)
        m_table.assign(std::size_t(highest) + 1, -1);
    else
        m_rows.reserve(std::size_t(count));
    // A number on several rows names the last of them.
    for (int row = 0; row < count; ++row) {
        const int number = numbers[std::size_t(row)];
        if (number < 0) continue;
        ++m_count;
        if (table)
            m_table[std::size_t(number)] = row;
        else
            m_rows[number] = row;
    }
}

int CItemRowMap::Find(const CResourceKey* key) const {
    if (!key || m_count == 0 || key->KeyItem < 0) return -1;
    // With a count above 0, an empty table means the numbers were hashed, since a table holding a
    // number has at least one slot.
    if (m_table.empty()) {
        auto it = m_rows.find(key->KeyItem);
        return it == m_rows.end() ? -1 : it->second;
    }
    return key->KeyItem < int(m_table.size()) ? m_table[std::size_t(key->KeyItem)] : -1;
}
