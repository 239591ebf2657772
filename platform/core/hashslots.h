#pragma once
// A table of slots probed in place, the index of entries that live elsewhere: each slot holds an
// entry's number and its hash, or is free. The caller says when an entry is the one looked for, so that
// one table serves any key. The table is a power of two in size and at most half full.
#include <cstddef>
#include <cstdint>
#include <vector>

class CHashSlots {
public:
    static constexpr std::uint32_t kFree = ~std::uint32_t(0);
    static constexpr std::size_t kFirstSize = 64;

    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = kFree;
        bool IsFree() const { return entry == kFree; }
    };

    // A slot's hash: the full hash's two halves folded into one.
    static std::uint32_t HashOf(std::size_t hash) {
        return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
    }

    CHashSlots() = default;
    explicit CHashSlots(std::size_t count) { Reserve(count); }

    bool IsEmpty() const { return m_slots.empty(); }
    // Room for `count` entries; the slots in use move to their places in the larger table.
    void Reserve(std::size_t count);
    void Clear() { m_slots.clear(); }

    // The slot of the entry of hash `hash` that `isSought(entry)` accepts, or else the free slot where it
    // belongs. The table must not be empty.
    template <class IsSought> Slot& Find(std::uint32_t hash, IsSought&& isSought) {
        return m_slots[FindIndex(hash, isSought)];
    }
    template <class IsSought> const Slot& Find(std::uint32_t hash, IsSought&& isSought) const {
        return m_slots[FindIndex(hash, isSought)];
    }
    // Asks the processor to fetch the first slot that a Find of `hash` reads: a walk over many keys
    // that asks for the slots some keys ahead finds them in the cache instead of waiting for memory at
    // every key (a large table lies far beyond the cache). The table must not be empty.
    void Prefetch(std::uint32_t hash) const { __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]); }

private:
    template <class IsSought> std::size_t FindIndex(std::uint32_t hash, IsSought& isSought) const {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.IsFree() || (slot.hash == hash && isSought(slot.entry))) return i;
        }
    }

    std::vector<Slot> m_slots;
};
