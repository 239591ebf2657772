#pragma once
// A table of names that only grows, the stand-in for the system's atom table: entering a name gives its
// number (the same number for the same name, every time), and a number reads as the same name for the
// table's whole life. Objects that thousands of instances name by one of a few texts (the translator of a
// target) keep the number, 4 bytes, instead of the text; with the process's table (Process), such a
// number stays good whichever store, memory or clipboard the object moves to.
//
// Any thread may enter and read names at once: entering takes the table's lock; reading takes none,
// because a name, once entered, never moves nor changes. A number handed to another thread the way any
// object is handed over (a lock, a queue, a join) reads there.
//
// Nothing is ever taken out, so each name entered costs its bytes and about 50 bytes more for the
// table's life, whether or not anything still names it. A table therefore keeps names of at most
// `maxLength` bytes and at most `maxCount` of them; it refuses the rest, and their holders keep such a
// name themselves.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/hashslots.h"

class CAtomTable {
public:
    using Atom = std::uint32_t;
    // The number of no name: the empty name's, and the answer for a name the table refuses.
    static constexpr Atom kNone = 0;
    // The process's table keeps names as long as a person's or a program's name may sensibly be, and
    // enough of them for every translator a project might name many times over.
    static constexpr std::size_t kProcessMaxLength = 255;
    static constexpr std::size_t kProcessMaxCount = 65535;

    CAtomTable(std::size_t maxLength, std::size_t maxCount);
    ~CAtomTable();
    CAtomTable(const CAtomTable&) = delete;
    CAtomTable& operator=(const CAtomTable&) = delete;

    // The number of `name`, entering it when it is new; kNone for the empty name, for a name longer than
    // the table keeps, and for a new name once the table holds as many as it keeps.
    Atom Add(std::string_view name);
    // The name of `atom`, a number Add gave; the empty name for kNone.
    const std::string& NameOf(Atom atom) const;
    // How many names were entered.
    std::size_t Count() const;

    // The process's table: made at its first use and never destroyed, so that objects destroyed after
    // the program's static objects still read their names.
    static CAtomTable& Process();

private:
    // The names sit in blocks that double in size (block b holds numbers 2^b to 2^(b+1) - 1), so that a
    // block once made never moves and a name is found from its number and its block's pointer alone.
    static constexpr int kBlocks = 32;

    // The slot of `name` among the numbers, or the free slot where it belongs; under the lock, in a
    // table of some slots.
    CHashSlots::Slot& FindSlot(std::string_view name, std::uint32_t hash);

    const std::size_t m_maxLength;
    const std::size_t m_maxCount;
    std::atomic<std::string*> m_blocks[kBlocks] = {};
    mutable std::mutex m_lock;
    CHashSlots m_numbers;
    std::size_t m_count = 0;
};
