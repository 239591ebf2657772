#pragma once
// What a pass over the project changed, each text, coordinate set and resource state as it was before
// its first change, so that a cancelled pass puts the project back as it was. The pass makes its
// journal the active one for its run (CTranslationJournal::CScope) and notes each resource before it
// calls the resource's hook; the hooks note a piece, a coordinate set or an entry before they change it
// (NoteBeforeChange, which does nothing while no journal is active). User-interface thread only.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "model/coordinates.h"
#include "model/transpiece.h"
#include "platform/core/arena.h"

class CDlgInitString;
class CResourceObject;

class CTranslationJournal {
public:
    CTranslationJournal() = default;
    ~CTranslationJournal();
    CTranslationJournal(const CTranslationJournal&) = delete;
    CTranslationJournal& operator=(const CTranslationJournal&) = delete;

    void Note(CTransPiece& piece);
    void Note(CTransCoord& coords);
    // The entry's text and its length and data pieces.
    void Note(CDlgInitString& entry);
    // The resource's Modified flag and state flags.
    void Note(CResourceObject& resource);
    // A Modified mark of a part of a resource.
    void Note(int& mark);
    void Note(bool& mark);

    // Every noted object back as it was, the newest note first; the journal is empty afterwards.
    void Restore();
    bool IsEmpty() const;

    // The journal of the running pass, or null.
    static CTranslationJournal* Active();
    // Makes a journal the active one for the scope's lifetime (the one before comes back after it).
    class CScope {
    public:
        explicit CScope(CTranslationJournal& journal);
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        friend class CTranslationJournal;
        // The journal in force on this thread: set and put back by a scope's lifetime only.
        static inline thread_local CTranslationJournal* s_active = nullptr;
        CTranslationJournal* m_previous;
    };

private:
    struct ResourceState {
        CResourceObject* resource;
        bool modified;
        DWORD flags;
    };
    struct EntryText {
        CDlgInitString* entry;
        std::string text;
    };
    using CSaved = CTransPiece::CSavedTranslation;
    struct PieceNote {
        CTransPiece* piece;
        CSaved* saved; // in m_arena
    };
    // Ends the saved translations that hold memory outside the arena; the others go with it unvisited.
    void EndSavedTranslations();

    // The saved translations, their parts and texts: a pass over a big project notes hundreds of
    // thousands of pieces, which then cost a pointer bump each and go with the journal at once, without
    // a walk over them (only the few that hold a text of their own on the heap are ended one by one).
    // Declared before the notes, which it outlives.
    CArena m_arena;
    std::deque<PieceNote> m_pieces;
    std::vector<CSaved*> m_heapHolders; // the saved translations that must be ended

    std::vector<std::pair<CTransCoord*, CTransCoord>> m_coords;
    std::vector<EntryText> m_entries;
    std::vector<ResourceState> m_resources;
    std::vector<std::pair<int*, int>> m_marks;
    std::vector<std::pair<bool*, bool>> m_flags;
};

// Notes `object` in the active journal, when a pass keeps one.
template <class T> void NoteBeforeChange(T& object) {
    if (CTranslationJournal* journal = CTranslationJournal::Active()) journal->Note(object);
}
