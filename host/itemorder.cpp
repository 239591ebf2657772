#include "host/itemorder.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "platform/core/resstrings.h"
#include "platform/treegrid/sfttree.h"
#include "resources/stringids.h"

namespace {
// The characters of a text that its leading number is read from.
constexpr int kNumberPrefix = 24;

long LeadingNumber(const QString& text) {
    const QByteArray bytes = text.left(kNumberPrefix).toLatin1();
    return std::atol(bytes.constData());
}

// The same from UTF-8 bytes: the characters a number is made of are single bytes. The digits a text
// begins with are read here (an identifier mostly is such a number); anything else as the C library reads
// it.
long LeadingNumber(std::string_view utf8) {
    constexpr std::size_t kPlainDigits = 18; // fewer than a long holds
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t digits = 0;
    while (digits < utf8.size() && digits <= kPlainDigits && isDigit(utf8[digits]))
        ++digits;
    if (digits > 0 && digits <= kPlainDigits) {
        long number = 0;
        for (std::size_t i = 0; i < digits; ++i)
            number = number * 10 + (utf8[i] - '0');
        return number;
    }
    char prefix[kNumberPrefix + 1] = {};
    std::copy_n(utf8.begin(), std::min<std::size_t>(utf8.size(), kNumberPrefix), prefix);
    return std::atol(prefix);
}
} // namespace

CItemOrder::CItemOrder()
    : m_conditional(QString::fromStdString(LoadResString(IDS_CONDITIONAL_RESOURCES))),
      m_dependents(QString::fromStdString(LoadResString(IDS_DEPENDENTS))),
      m_conditionalUtf8(m_conditional.toStdString()), m_dependentsUtf8(m_dependents.toStdString()),
      m_noCollation(m_collator.sortKey({})) {
    m_collator.setCaseSensitivity(Qt::CaseSensitive);
}

CItemSortKey CItemOrder::MakeKey(const std::string& utf8) const {
    const int rank = utf8.empty() ? 0 : utf8 == m_conditionalUtf8 ? 1 : utf8 == m_dependentsUtf8 ? 2 : 0;
    const long number = LeadingNumber(utf8);
    if (rank || number) return {rank, number, m_noCollation};
    return MakeKey(QString::fromStdString(utf8));
}

long CItemOrder::NumberKey(std::string_view utf8) const {
    if (utf8.empty() || utf8 == m_conditionalUtf8 || utf8 == m_dependentsUtf8) return 0;
    return LeadingNumber(utf8);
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

std::vector<std::size_t> ItemOrderOf(const std::vector<CItemSortKey>& keys) {
    // Compact entries sort fast; only texts without a number compare their collations.
    struct Entry {
        int rank;
        bool collated;
        long number;
        std::size_t index;
    };
    std::vector<Entry> entries;
    entries.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const CItemSortKey& key = keys[i];
        // Texts of one rank other than 0 sort alike.
        if (key.rank != 0)
            entries.push_back({key.rank, false, 0, i});
        else
            entries.push_back({0, key.number == 0, key.number, i});
    }
    std::stable_sort(entries.begin(), entries.end(), [&keys](const Entry& a, const Entry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.collated != b.collated) return b.collated;
        if (!a.collated) return a.number < b.number;
        return keys[a.index].collation.compare(keys[b.index].collation) < 0;
    });
    std::vector<std::size_t> order;
    order.reserve(entries.size());
    for (const Entry& entry : entries)
        order.push_back(entry.index);
    return order;
}

std::vector<std::size_t> NumberOrderOf(const std::vector<long>& numbers) {
    std::vector<std::size_t> order(numbers.size());
    if (std::is_sorted(numbers.begin(), numbers.end())) {
        std::iota(order.begin(), order.end(), std::size_t(0));
        return order;
    }
    const auto [lowest, highest] = std::minmax_element(numbers.begin(), numbers.end());
    // Identifiers lie close together (a string table's within 16 bits): each number's places are
    // counted out (a stable sort in two passes); numbers spread wider are sorted.
    constexpr std::size_t kCountedSpread = 4, kCountedSlack = 1 << 16;
    const auto spread = static_cast<unsigned long>(*highest) - static_cast<unsigned long>(*lowest);
    if (spread > kCountedSpread * numbers.size() + kCountedSlack) {
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(),
                         [&numbers](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
        return order;
    }
    std::vector<std::size_t> start(spread + 2, 0);
    for (const long number : numbers)
        ++start[static_cast<unsigned long>(number) - static_cast<unsigned long>(*lowest) + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    for (std::size_t i = 0; i < numbers.size(); ++i)
        order[start[static_cast<unsigned long>(numbers[i]) - static_cast<unsigned long>(*lowest)]++] = i;
    return order;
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
