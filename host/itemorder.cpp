#include "host/itemorder.h"

#include <cstdlib>
#include <vector>

#include "platform/core/resstrings.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"

namespace {
long LeadingNumber(const QString& text) {
    const QByteArray bytes = text.left(24).toLatin1();
    return std::atol(bytes.constData());
}
} // namespace

CItemOrder::CItemOrder()
    : m_conditional(QString::fromStdString(LoadResString(IDS_CONDITIONAL_RESOURCES))),
      m_dependents(QString::fromStdString(LoadResString(IDS_DEPENDENTS))),
      m_noCollation(m_collator.sortKey({})) {
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

CItemSortKey CItemOrder::MakeKey(const QString& text) const {
    const int rank = text.isEmpty() ? 0 : text == m_conditional ? 1 : text == m_dependents ? 2 : 0;
    const long number = LeadingNumber(text);
    // Only texts without a leading number are compared by their collation (see Compare).
    if (rank || number) return {rank, number, m_noCollation};
    return {rank, number, m_collator.sortKey(text)};
}

int CItemOrder::Compare(const CItemSortKey& a, const CItemSortKey& b) {
    if (a.rank || b.rank) return a.rank - b.rank;
    if (a.number && b.number) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    if (a.number) return -1;
    if (b.number) return 1;
    return a.collation.compare(b.collation);
}

int ItemSort(const QString& a, const QString& b) {
    thread_local const CItemOrder order;
    return order(a, b);
}

void SortByItemOrder(CSftTree& tree, int start, int column, bool recursive) {
    if (column < 0 || column >= tree.GetColumnCount()) return;
    // Keys by row index: a level's head rows keep their places until their level is sorted.
    const CItemOrder order;
    std::vector<CItemSortKey> keys;
    keys.reserve(std::size_t(tree.GetRowCount()));
    for (int row = 0; row < tree.GetRowCount(); ++row)
        keys.push_back(order.MakeKey(tree.GetCellText(row, column)));
    tree.SortChildren(
        start, [&](int a, int b) { return CItemOrder::Compare(keys[std::size_t(a)], keys[std::size_t(b)]); },
        recursive);
}
