/*
 * Finds #define entries through two maps filled on demand: each look-up first takes in what the
 * caller's list gained since the last one, then searches its map.
 */
#include "parsing/store/defineentryindex.h"

#include "model/stringtable.h"

void CDefineEntryIndex::Reset() {
    m_byName.clear();
    m_byPlace.clear();
    m_taken = 0;
}

CDefineEntryIndex::Place CDefineEntryIndex::PlaceOf(const CTextPiece& piece) {
    return {piece.GetFileKey(), piece.GetStartLine(), piece.GetStartOffset()};
}

void CDefineEntryIndex::CatchUp(const EntryList& entries) {
    // A list shorter than m_taken, say 3 entries after 5, has lost some, and the maps may still
    // point to them.
    if (entries.size() < m_taken) Reset();
    for (; m_taken < entries.size(); ++m_taken) {
        // The cast is unchecked: the list must hold only #define entries.
        auto* entry = static_cast<CHashDefineResource*>(entries[m_taken]);
        // The first of a name or a place stays the one found.
        m_byName.emplace(std::string(entry->GetIdentifier().GetText().view()), entry);
        m_byPlace.emplace(PlaceOf(entry->GetText()), entry);
    }
}

CHashDefineResource* CDefineEntryIndex::FindByName(const EntryList& entries, std::string_view name) {
    CatchUp(entries);
    const auto found = m_byName.find(std::string(name));
    return found == m_byName.end() ? nullptr : found->second;
}

CHashDefineResource* CDefineEntryIndex::FindByValuePlace(const EntryList& entries, const CTextPiece& at) {
    CatchUp(entries);
    const auto found = m_byPlace.find(PlaceOf(at));
    return found == m_byPlace.end() ? nullptr : found->second;
}
