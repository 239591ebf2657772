/*
 * Add hashes a name, looks it up under the lock and, when it is new, writes the text into its
 * block before its number goes into the hash slots. The slots hold only hash and number, so a
 * lookup reads each candidate's text back through NameOf, which takes no lock.
 */
#include "platform/core/atomtable.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

// The position of the highest set bit: atom 5 lies in block 2, which starts at 4, so its name is
// at index 1.
int BlockOf(CAtomTable::Atom atom) {
    return std::bit_width(atom) - 1;
}

std::size_t BlockStart(int block) {
    return std::size_t(1) << block;
}

std::uint32_t HashOf(std::string_view name) {
    return CHashSlots::HashOf(std::hash<std::string_view>{}(name));
}

} // namespace

CAtomTable::CAtomTable(std::size_t maxLength, std::size_t maxCount)
    // The slots' free mark is the one number no name may have.
    : m_maxLength(maxLength), m_maxCount(std::min<std::size_t>(maxCount, CHashSlots::kFree - 1)) {}

CAtomTable::~CAtomTable() {
    for (std::atomic<std::string*>& block : m_blocks)
        delete[] block.load(std::memory_order_relaxed);
}

CAtomTable::Atom CAtomTable::Add(std::string_view name) {
    if (name.empty() || name.size() > m_maxLength) return kNone;
    const std::uint32_t hash = HashOf(name);
    const std::lock_guard<std::mutex> hold(m_lock);
    // Find needs a table with slots, and there are none before the first Reserve.
    if (!m_numbers.IsEmpty()) {
        if (const CHashSlots::Slot& found = FindSlot(name, hash); !found.IsFree()) return found.entry;
    }
    if (m_count == m_maxCount) return kNone;
    const Atom atom = Atom(m_count + 1);
    const int block = BlockOf(atom);
    std::string* names = m_blocks[block].load(std::memory_order_relaxed);
    if (!names) {
        names = new std::string[BlockStart(block)];
        // The release pairs with the acquire in NameOf: a reader that sees the pointer also sees
        // the constructed strings.
        m_blocks[block].store(names, std::memory_order_release);
    }
    names[atom - BlockStart(block)] = name;
    m_numbers.Reserve(m_count + 1);
    // Searched afresh, since Reserve may have moved every slot.
    FindSlot(name, hash) = {hash, atom};
    ++m_count;
    return atom;
}

const std::string& CAtomTable::NameOf(Atom atom) const {
    static const std::string none;
    if (atom == kNone) return none;
    const int block = BlockOf(atom);
    return m_blocks[block].load(std::memory_order_acquire)[atom - BlockStart(block)];
}

std::size_t CAtomTable::Count() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_count;
}

CHashSlots::Slot& CAtomTable::FindSlot(std::string_view name, std::uint32_t hash) {
    return m_numbers.Find(hash, [&](std::uint32_t atom) { return NameOf(atom) == name; });
}

CAtomTable& CAtomTable::Process() {
    static CAtomTable* const table = new CAtomTable(kProcessMaxLength, kProcessMaxCount);
    return *table;
}
