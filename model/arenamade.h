#pragma once
// The base of a part an object makes for itself with MakeInArenaInForce (a piece's rare parts, a
// translation's target and notes, a control's translated coordinates): a part made in an arena says so
// in its own `inArena` field and leaves its memory to the arena when it is deleted; a part made by
// `new` comes from the class's own allocation function and goes back to the heap. The base holds no
// data, so that the part keeps its own layout.
#include <cstddef>
#include <memory>
#include <new>

#include "model/arenascope.h"

template <class T> struct CArenaMade {
    // A T made in the arena in force, as a copy of `contents` when given, or on the heap while none is.
    static std::unique_ptr<T> Make(const T* contents) { return MakeInArenaInForce(contents); }

    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(CArenaMade* base, std::destroying_delete_t) {
        T* made = static_cast<T*>(base);
        const bool inArena = made->inArena;
        made->~T();
        if (!inArena) ::operator delete(made);
    }
    // Frees the memory of a part whose constructor threw.
    static void operator delete(void* memory) { ::operator delete(memory); }
};
