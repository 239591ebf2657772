#include "model/translatorname.h"

#include <atomic>
#include <bit>
#include <mutex>
#include <string>
#include <unordered_map>

#include "model/arenascope.h"

namespace {

// The names in blocks that double in size (block b holds numbers 2^b .. 2^(b+1) - 1), so that a block
// once made never moves and a reader finds a name from its number and the block's pointer alone.
constexpr int kBlocks = 32;

struct CNameTable {
    std::atomic<CCompactText*> blocks[kBlocks] = {};
    std::mutex lock;
    // The numbers by name; the keys read the names in the blocks.
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    std::uint32_t next = 1;
};

CNameTable& Table() {
    // Never destroyed: pieces of objects that outlive the static objects still read their names.
    static CNameTable* const table = new CNameTable;
    return *table;
}

int BlockOf(std::uint32_t number) {
    return std::bit_width(number) - 1;
}

std::uint32_t BlockStart(int block) {
    return std::uint32_t(1) << block;
}

} // namespace

std::uint32_t CTranslatorName::Enter(std::string_view name) {
    if (name.empty()) return kNoName;
    // A run of pieces mostly names one translator: the last name entered on this thread is checked
    // before the table's lock is taken.
    thread_local std::uint32_t last = kNoName;
    if (last != kNoName && NameOf(last) == name) return last;
    CNameTable& table = Table();
    const std::lock_guard<std::mutex> hold(table.lock);
    if (auto found = table.numbers.find(name); found != table.numbers.end()) return last = found->second;
    if (table.next == 0) return kNoName; // every number is taken: the name reads as none
    const std::uint32_t number = table.next++;
    const int block = BlockOf(number);
    CCompactText* names = table.blocks[block].load(std::memory_order_relaxed);
    if (!names) {
        names = new CCompactText[BlockStart(block)];
        table.blocks[block].store(names, std::memory_order_release);
    }
    CCompactText& entry = names[number - BlockStart(block)];
    {
        // The table outlives every store: a long name's bytes go on the heap, not in a store's arena.
        const CArenaScope heap(nullptr);
        entry.assign(name);
    }
    table.numbers.emplace(entry.view(), number);
    return last = number;
}

const CCompactText& CTranslatorName::NameOf(std::uint32_t number) {
    static const CCompactText none;
    if (number == kNoName) return none;
    const int block = BlockOf(number);
    return Table().blocks[block].load(std::memory_order_acquire)[number - BlockStart(block)];
}
