/*
 * Grows the slot table by doubling and places the used slots again by their stored hashes, without
 * asking about the entries.
 */
#include "platform/core/hashslots.h"

#include <algorithm>

void CHashSlots::Reserve(std::size_t count) {
    std::size_t size = std::max(m_slots.size(), kFirstSize);
    // Keeps the table at most half full: 33 entries take 128 slots.
    while (size < 2 * count)
        size *= 2;
    if (size == m_slots.size()) return;
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(size, Slot());
    const std::size_t mask = size - 1;
    for (const Slot& slot : old) {
        if (slot.IsFree()) continue;
        std::size_t i = slot.hash & mask;
        while (!m_slots[i].IsFree())
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}
