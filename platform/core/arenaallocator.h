#pragma once
// A standard allocator over a CArena, for a container whose elements lie in the arena of their owner:
// making room is a pointer bump, and the memory goes back when the arena goes (deallocate gives nothing
// back, so a container that grows and shrinks keeps its old room until then). The allocator travels with
// the container on a move or swap; two compare equal when they share an arena.
#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

#include "platform/core/arena.h"

template <class T> class CArenaAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    explicit CArenaAllocator(CArena& arena) noexcept : m_arena(&arena) {}
    template <class U> CArenaAllocator(const CArenaAllocator<U>& other) noexcept : m_arena(&other.Arena()) {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(m_arena->Allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T*, std::size_t) noexcept {}

    CArena& Arena() const noexcept { return *m_arena; }
    template <class U> bool operator==(const CArenaAllocator<U>& other) const noexcept {
        return m_arena == &other.Arena();
    }

private:
    CArena* m_arena;
};
