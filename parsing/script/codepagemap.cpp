/*
 * Keeps, for each file, a list of page changes and a list of lines with kept texts, both in
 * ascending file order. Note and NoteKeptText hold that order by dropping entries that come too
 * early, and the lookups rely on it for their binary searches. The two counters cover all files
 * and must follow every edit of the lists.
 */
#include "parsing/script/codepagemap.h"

#include <algorithm>

namespace {

bool IsBefore(std::uint32_t line, std::uint32_t column, const CCodePageChange& change) {
    return line < change.line || (line == change.line && column < change.column);
}

} // namespace

void CCodePageMap::Note(DWORD fileKey, std::uint32_t line, std::uint32_t column, int page) {
    Changes& changes = m_files[fileKey].changes;
    if (!changes.empty() && changes.back().line == line && changes.back().column == column) {
        // A later word for the same place.
        changes.pop_back();
        --m_changeCount;
    }
    // Compared after the removal above: page 1252 and then 0 noted at the same first place leave
    // no change at all.
    const int before = changes.empty() ? 0 : changes.back().page;
    if (page == before) return;
    if (!changes.empty() && !IsBefore(changes.back().line, changes.back().column, {line, column, page}))
        return;
    changes.push_back({line, column, page});
    ++m_changeCount;
}

void CCodePageMap::NoteKeptText(DWORD fileKey, std::uint32_t line, int page) {
    std::vector<CKeptText>& kept = m_files[fileKey].kept;
    if (!kept.empty() && kept.back().line >= line) return; // one a line, in file order
    kept.push_back({line, page});
    ++m_keptCount;
}

int CCodePageMap::KeptPageOn(DWORD fileKey, std::uint32_t line) const {
    const auto it = m_files.find(fileKey);
    if (it == m_files.end()) return 0;
    const std::vector<CKeptText>& kept = it->second.kept;
    const auto at = std::lower_bound(kept.begin(), kept.end(), line,
                                     [](const CKeptText& text, std::uint32_t l) { return text.line < l; });
    return at != kept.end() && at->line == line ? at->page : 0;
}

void CCodePageMap::Count() {
    m_changeCount = m_keptCount = 0;
    for (const auto& [fileKey, pages] : m_files) {
        m_changeCount += pages.changes.size();
        m_keptCount += pages.kept.size();
    }
}

int CCodePageMap::PageAt(DWORD fileKey, std::uint32_t line, std::uint32_t column) const {
    const Changes* changes = ChangesOf(fileKey);
    // The :: picks the free function; the member of the same name would hide it.
    return changes ? ::PageAt(*changes, line, column) : 0;
}

const CCodePageMap::Changes* CCodePageMap::ChangesOf(DWORD fileKey) const {
    const auto it = m_files.find(fileKey);
    return it == m_files.end() ? nullptr : &it->second.changes;
}

void CCodePageMap::Replace(const CCodePageMap& newer) {
    for (const auto& [fileKey, pages] : newer.m_files)
        m_files[fileKey] = pages;
    // Replaced lists may have had entries of their own, so both totals are counted afresh.
    Count();
}

int PageAt(const CCodePageMap::Changes& changes, std::uint32_t line, std::uint32_t column) {
    // The first change after the position; the one before it is in force.
    const auto after = std::upper_bound(
        changes.begin(), changes.end(), std::make_pair(line, column),
        [](const auto& at, const CCodePageChange& change) { return IsBefore(at.first, at.second, change); });
    // With changes at (1,1) to 1252 and (10,1) to 932, position (9,80) gives 1252 and (10,1)
    // already gives 932.
    return after == changes.begin() ? 0 : std::prev(after)->page;
}
