#include "parsing/script/codepagemap.h"

#include <algorithm>

namespace {

bool IsBefore(std::uint32_t line, std::uint32_t column, const CCodePageChange& change) {
    return line < change.line || (line == change.line && column < change.column);
}

} // namespace

void CCodePageMap::Note(DWORD fileKey, std::uint32_t line, std::uint32_t column, int page) {
    Changes& changes = m_files[fileKey];
    const int before = changes.empty() ? 0 : changes.back().page;
    if (page == before) return;
    if (!changes.empty() && !IsBefore(changes.back().line, changes.back().column, {line, column, page}))
        return;
    changes.push_back({line, column, page});
}

int CCodePageMap::PageAt(DWORD fileKey, std::uint32_t line, std::uint32_t column) const {
    const Changes* changes = ChangesOf(fileKey);
    return changes ? ::PageAt(*changes, line, column) : 0;
}

const CCodePageMap::Changes* CCodePageMap::ChangesOf(DWORD fileKey) const {
    const auto it = m_files.find(fileKey);
    return it == m_files.end() ? nullptr : &it->second;
}

int CCodePageMap::LastPage(DWORD fileKey) const {
    const Changes* changes = ChangesOf(fileKey);
    return changes && !changes->empty() ? changes->back().page : 0;
}

void CCodePageMap::Replace(const CCodePageMap& newer) {
    for (const auto& [fileKey, changes] : newer.m_files)
        m_files[fileKey] = changes;
}

int PageAt(const CCodePageMap::Changes& changes, std::uint32_t line, std::uint32_t column) {
    // The first change after the position; the one before it is in force.
    const auto after = std::upper_bound(
        changes.begin(), changes.end(), std::make_pair(line, column),
        [](const auto& at, const CCodePageChange& change) { return IsBefore(at.first, at.second, change); });
    return after == changes.begin() ? 0 : std::prev(after)->page;
}
