#pragma once
// Where the model's objects make their own parts on this thread. While a scope stands, the parts that
// objects make for themselves (the bytes of a text longer than fits in place, a piece's symbol, a
// control's class and styles, the items and popups of a menu) come from its arena instead of the heap,
// and are left to the arena when their object goes. A store opens one while it fills resources whose
// lifetime its arena already bounds, so that their parts cost a pointer bump each. Scopes nest: the
// innermost one is in force; a scope of no arena puts the heap back in force inside another.
#include "platform/core/arena.h"

#include <memory>
#include <optional>

class CArenaScope {
public:
    explicit CArenaScope(CArena* arena) noexcept : m_outer(s_current), m_outerShared(s_lastShared) {
        s_current = arena;
        s_lastShared = nullptr;
    }
    explicit CArenaScope(CArena& arena) noexcept : CArenaScope(&arena) {}
    ~CArenaScope() {
        s_current = m_outer;
        s_lastShared = m_outerShared;
    }
    CArenaScope(const CArenaScope&) = delete;
    CArenaScope& operator=(const CArenaScope&) = delete;

    // The arena in force on this thread; null while the heap is.
    static CArena* Current() noexcept { return s_current; }
    // The part last made in the arena of the innermost scope on this thread for the objects whose parts
    // read the same to share (see CTransPiece::ReadBody), or null: a scope begins without one and puts
    // back the one of the scope around it, so that the part is always in the arena in force.
    static const void* LastSharedPart() noexcept { return s_lastShared; }
    static void SetLastSharedPart(const void* part) noexcept { s_lastShared = part; }

private:
    static inline thread_local CArena* s_current = nullptr;
    static inline thread_local const void* s_lastShared = nullptr;
    CArena* m_outer;
    const void* m_outerShared;
};

// The arena in which the pieces that a pass over a store translates on this thread keep what they make
// for their new translations (a target's text and parts), for the scope's lifetime. The pass opens one on
// its store's arena; a piece puts it in force only while it writes its own translation (CTranslationWrite),
// so that what the pass makes beside (a memory's units, a journal's notes, its own texts) is made where it
// would be. A pass over a big project writes a million translations: they then go with the store in one
// piece instead of one by one back to the heap. Scopes nest: the innermost one is in force; a scope of no
// arena (the events a pass lets through between its steps) writes as without one.
class CTranslationArenaScope {
public:
    explicit CTranslationArenaScope(CArena* arena) noexcept : m_outer(s_current) { s_current = arena; }
    explicit CTranslationArenaScope(CArena& arena) noexcept : CTranslationArenaScope(&arena) {}
    ~CTranslationArenaScope() { s_current = m_outer; }
    CTranslationArenaScope(const CTranslationArenaScope&) = delete;
    CTranslationArenaScope& operator=(const CTranslationArenaScope&) = delete;

    // The arena of the innermost scope on this thread; null while none stands.
    static CArena* Current() noexcept { return s_current; }

private:
    static inline thread_local CArena* s_current = nullptr;
    CArena* m_outer;
};

// For its lifetime, the arena of the pass's translations in force (see CTranslationArenaScope), when a pass
// opened one; else the arena in force stays.
class CTranslationWrite {
public:
    CTranslationWrite() noexcept : m_scope(ScopeFor(CTranslationArenaScope::Current())) {}

private:
    // Made in place, engaged or not from the start (an emplace into an empty one would first look at
    // a scope never made).
    static std::optional<CArenaScope> ScopeFor(CArena* arena) noexcept {
        if (!arena) return std::nullopt;
        return std::optional<CArenaScope>(std::in_place, arena);
    }

    std::optional<CArenaScope> m_scope;
};

// A T made in the arena in force, as a copy of `contents` when given, or on the heap while none is. One
// made in an arena says so in its `inArena` field, so that its destroying delete leaves the memory there.
template <class T> std::unique_ptr<T> MakeInArenaInForce(const T* contents) {
    CArena* arena = CArenaScope::Current();
    if (!arena) return contents ? std::make_unique<T>(*contents) : std::make_unique<T>();
    void* memory = arena->Allocate(sizeof(T), alignof(T));
    T* made = contents ? ::new (memory) T(*contents) : ::new (memory) T();
    made->inArena = true;
    return std::unique_ptr<T>(made);
}
