#include "model/translationjournal.h"

#include <memory>
#include <new>

#include "model/arenascope.h"
#include "model/dlginit.h"
#include "model/resourceobject.h"

namespace {

// Puts the noted values back, the newest first (an object noted twice ends as at its first note).
template <class Notes, class Put> void RestoreNewestFirst(Notes& notes, Put put) {
    for (auto it = notes.rbegin(); it != notes.rend(); ++it)
        put(*it);
    notes.clear();
}

} // namespace

CTranslationJournal::~CTranslationJournal() {
    EndSavedTranslations();
}

void CTranslationJournal::EndSavedTranslations() {
    for (CSaved* saved : m_heapHolders)
        std::destroy_at(saved);
    m_heapHolders.clear();
}

void CTranslationJournal::Note(CTransPiece& piece) {
    // The copy is made in the journal's arena, with every part it makes for itself; putting it back
    // copies it again (Restore), so no piece keeps memory of the journal. Of a saved translation's
    // parts only the notes' rare texts are kept on the heap whatever arena is in force.
    const CArenaScope inJournal(m_arena);
    CSaved* saved = ::new (m_arena.Allocate(sizeof(CSaved), alignof(CSaved))) CSaved(piece.SaveTranslation());
    if (piece.HoldsRareTexts()) m_heapHolders.push_back(saved);
    m_pieces.push_back({&piece, saved});
}

void CTranslationJournal::Note(CTransCoord& coords) {
    m_coords.emplace_back(&coords, coords);
}

void CTranslationJournal::Note(CDlgInitString& entry) {
    m_entries.push_back({&entry, entry.TargetText});
    Note(entry.LengthPiece);
    Note(entry.DataPiece);
}

void CTranslationJournal::Note(CResourceObject& resource) {
    m_resources.push_back({&resource, resource.IsModified(), resource.GetFlags().GetBits()});
}

void CTranslationJournal::Note(int& mark) {
    m_marks.emplace_back(&mark, mark);
}

void CTranslationJournal::Note(bool& mark) {
    m_flags.emplace_back(&mark, mark);
}

void CTranslationJournal::Restore() {
    RestoreNewestFirst(m_pieces, [](const PieceNote& note) { note.piece->RestoreTranslation(*note.saved); });
    EndSavedTranslations();
    RestoreNewestFirst(m_coords, [](auto& note) { *note.first = note.second; });
    RestoreNewestFirst(m_entries, [](EntryText& note) { note.entry->TargetText = note.text; });
    RestoreNewestFirst(m_resources, [](const ResourceState& note) {
        note.resource->SetModified(note.modified);
        note.resource->GetFlags().SetBits(note.flags);
    });
    RestoreNewestFirst(m_marks, [](auto& note) { *note.first = note.second; });
    RestoreNewestFirst(m_flags, [](auto& note) { *note.first = note.second; });
}

bool CTranslationJournal::IsEmpty() const {
    return m_pieces.empty() && m_coords.empty() && m_entries.empty() && m_resources.empty() &&
           m_marks.empty() && m_flags.empty();
}

CTranslationJournal* CTranslationJournal::Active() {
    return CScope::s_active;
}

CTranslationJournal::CScope::CScope(CTranslationJournal& journal) : m_previous(s_active) {
    s_active = &journal;
}

CTranslationJournal::CScope::~CScope() {
    s_active = m_previous;
}
