#pragma once
// Where the model's objects make their own parts on this thread. While a scope stands, the parts that
// objects make for themselves (the bytes of a text longer than fits in place, a piece's symbol, a
// control's class and styles, the items and popups of a menu) come from its arena instead of the heap,
// and are left to the arena when their object goes. A store opens one while it fills resources whose
// lifetime its arena already bounds, so that their parts cost a pointer bump each. Scopes nest: the
// innermost one is in force; a scope of no arena puts the heap back in force inside another.
#include "platform/core/arena.h"

#include <memory>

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
