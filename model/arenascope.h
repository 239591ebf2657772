#pragma once
// Where the model's objects make their own parts on this thread. While a scope stands, the parts that
// objects make for themselves (the bytes of a text longer than fits in place, a piece's symbol, a
// control's class and styles, the items and popups of a menu) come from its arena instead of the heap,
// and are left to the arena when their object goes. A store opens one while it fills resources whose
// lifetime its arena already bounds, so that their parts cost a pointer bump each. Scopes nest: the
// innermost one is in force; a scope of no arena puts the heap back in force inside another.
#include "platform/core/arena.h"

class CArenaScope {
public:
    explicit CArenaScope(CArena* arena) noexcept : m_outer(s_current) { s_current = arena; }
    explicit CArenaScope(CArena& arena) noexcept : CArenaScope(&arena) {}
    ~CArenaScope() { s_current = m_outer; }
    CArenaScope(const CArenaScope&) = delete;
    CArenaScope& operator=(const CArenaScope&) = delete;

    // The arena in force on this thread; null while the heap is.
    static CArena* Current() noexcept { return s_current; }

private:
    static inline thread_local CArena* s_current = nullptr;
    CArena* m_outer;
};
