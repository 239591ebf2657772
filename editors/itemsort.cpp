#include "editors/itemsort.h"

#include <QCollator>
#include <cstdlib>
#include <vector>

#include "platform/core/resstrings.h"

namespace {

// What a text sorts by: its rank (0 ordinary, 1 "Conditional Resource(s)", 2 "Dependents"), its
// leading number as atoi reads it, and its collation key.
struct SortKey {
    int rank = 0;
    long number = 0;
    QCollatorSortKey collation;
};

long LeadingNumber(const QString& text) {
    const QByteArray bytes = text.left(24).toLatin1();
    return std::atol(bytes.constData());
}

int Compare(const SortKey& a, const SortKey& b) {
    if (a.rank || b.rank) return a.rank - b.rank;
    if (a.number && b.number) return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    if (a.number) return -1;
    if (b.number) return 1;
    return a.collation.compare(b.collation);
}

} // namespace

void SortRowsByItemOrder(CSftTree& grid, int column) {
    if (column < 0 || column >= grid.GetColumnCount()) return;
    const QString conditional = QString::fromStdString(LoadResString(3530));
    const QString dependents = QString::fromStdString(LoadResString(3532));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<SortKey> keys;
    const int count = grid.GetRowCount();
    keys.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row) {
        const QString text = grid.GetCellText(row, column);
        const int rank = text.isEmpty() ? 0 : text == conditional ? 1 : text == dependents ? 2 : 0;
        keys.push_back({rank, LeadingNumber(text), collator.sortKey(text)});
    }
    grid.SortChildren(-1, [&](int a, int b) { return Compare(keys[std::size_t(a)], keys[std::size_t(b)]); });
}
