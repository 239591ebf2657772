/*
 * Rolls counters up a tree that is held as a flat list in which a parent comes before its
 * children. Both passes use the same stack of open ancestors, m_open, and differ only in the
 * adding method they hand to OpenAndClose and CloseAll. A row is added to its parent only once its
 * own subtree is complete, so each pass needs its finishing call.
 */
#include "project/stats.h"

#include <algorithm>

#include "platform/core/resstrings.h"
#include "resources/stringids.h"

CStatsRow::CStatsRow(const CStatsTreeRow& row, int kind, std::int32_t key, int words, int resources,
                     int items)
    : m_firstText(row.firstText), m_secondText(row.secondText), m_hasChildren(row.hasChildren),
      m_level(std::max(row.level, 0)), m_kind(kind >= 0 && kind < kStatsTotal ? kind : kStatsTotal),
      m_key(key) {
    // Such a row is filled only by the sums from below; counts of its own would come on top of
    // them.
    if (m_kind == kStatsTotal) return;
    for (const std::size_t i : {std::size_t(m_kind), std::size_t(kStatsTotal)}) {
        m_words[i] = words;
        m_resources[i] = resources;
        m_items[i] = items;
    }
}

CStatsRow::CStatsRow() : m_firstText(LoadResString(IDS_PROJECT_TOTAL)), m_hasChildren(true), m_level(-1) {}

void CStatsRow::AddCounts(const CStatsRow& other) {
    for (std::size_t i = 0; i < std::size_t(kStatsKinds); ++i) {
        m_words[i] += other.m_words[i];
        m_resources[i] += other.m_resources[i];
        m_items[i] += other.m_items[i];
    }
}

void CStatsRow::AddRemaining(const CStatsRow& other) {
    for (std::size_t i = 0; i < std::size_t(kStatsKinds); ++i)
        m_remaining[i] += other.m_remaining[i];
}

void CStatsRow::SetRemaining(int count) {
    m_remaining.fill(0);
    m_remaining[std::size_t(m_kind)] = count;
    m_remaining[std::size_t(kStatsTotal)] = count;
}

int CStatsRow::GetRemainingPercent(int kind) const {
    const std::size_t i = Index(kind);
    if (m_words[i] == 0) return 100;
    // The product is taken in 64 bits because 30,000,000 words times 100 would overflow an int.
    // Division truncates: 1 of 3 words gives 33.
    return int(std::int64_t(m_remaining[i]) * 100 / m_words[i]);
}

// ---- the list ----

void CStatsRowList::OpenAndClose(int level, CStatsRow& last, AddFn add) {
    // For levels -1, 0, 1, 1, 0 the total opens, then the file at level 0. The second level 1 row
    // adds the first to that file; the final level 0 row adds the second, then closes the file
    // into the total.
    const std::size_t open = m_open.size();
    if (level > int(open) - 1)
        m_open.push_back(&last);
    else if (open > 0)
        (m_open.back()->*add)(last);
    while (int(m_open.size()) > level + 1) {
        CStatsRow* closed = m_open.back();
        m_open.pop_back();
        if (!m_open.empty()) (m_open.back()->*add)(*closed);
    }
}

void CStatsRowList::CloseAll(CStatsRow* last, AddFn add) {
    if (last && !m_open.empty()) (m_open.back()->*add)(*last);
    while (!m_open.empty()) {
        CStatsRow* closed = m_open.back();
        m_open.pop_back();
        if (!m_open.empty()) (m_open.back()->*add)(*closed);
    }
}

void CStatsRowList::AddRow(std::unique_ptr<CStatsRow> row) {
    if (!row) return;
    if (m_rows.empty()) m_rows.push_back(std::make_unique<CStatsRow>());
    OpenAndClose(row->GetLevel(), *m_rows.back(), &CStatsRow::AddCounts);
    m_rows.push_back(std::move(row));
}

void CStatsRowList::Finish() {
    CloseAll(m_rows.empty() ? nullptr : m_rows.back().get(), &CStatsRow::AddCounts);
}

void CStatsRowList::SetRemainingWords(std::size_t position, int count) {
    if (position == 0) {
        // The stack is shared with the counting pass, so Finish must have run before this clears
        // it, or the sums still open there would be lost.
        m_open.clear();
        m_passPosition = 0;
    }
    if (position != m_passPosition || position >= m_rows.size()) return;
    CStatsRow& row = *m_rows[position];
    if (position > 0) OpenAndClose(row.GetLevel(), *m_rows[position - 1], &CStatsRow::AddRemaining);
    // This overwrites the row's counts from an earlier pass, and must happen before its children
    // are added to it.
    row.SetRemaining(count);
    ++m_passPosition;
}

void CStatsRowList::FinishRemainingWords() {
    // The last row visited is the one before m_passPosition; no later call has added it to its
    // parent yet.
    CloseAll(m_passPosition > 0 ? m_rows[m_passPosition - 1].get() : nullptr, &CStatsRow::AddRemaining);
    m_passPosition = 0;
}

void CStatsRowList::Clear() {
    m_open.clear();
    m_rows.clear();
    m_passPosition = 0;
}
