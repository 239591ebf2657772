#pragma once
// A monotonic arena: memory handed out in order from blocks of its own and given back all at once when
// the arena goes; nothing is freed one by one. The blocks are anonymous mappings of the arena's own, so
// that its bookkeeping is a pointer bump and a block grows as the contents do. Once the arena has grown
// to kReadyAheadFrom, a thread of its own asks the system for the pages just ahead of the next
// allocation, so that the zeroing of new memory goes on beside the work that fills it; never more than
// kReadyAhead ahead, so that the arena holds hardly more than it touches. The blocks keep small pages:
// a huge page would be made whole ahead of the work, and its rest held at the end. The contents are
// the same either way.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CArena {
public:
    // The first block; each further block doubles the last, up to kLargestBlock.
    static constexpr std::size_t kFirstBlockSize = std::size_t(64) << 10;
    static constexpr std::size_t kLargestBlock = std::size_t(32) << 20;
    // From a block of this size on, the pages this far ahead of the next allocation are made ready.
    static constexpr std::size_t kReadyAheadFrom = std::size_t(1) << 20;
    static constexpr std::size_t kReadyAhead = std::size_t(256) << 10;

    CArena();
    ~CArena();
    CArena(const CArena&) = delete;
    CArena& operator=(const CArena&) = delete;

    // `size` bytes aligned to `alignment` (a power of two, at most a page); throws std::bad_alloc when
    // the system has no memory to give. An allocation that ends at or before the next mark (where the
    // pages ahead are asked for, or the block's end) is a pointer bump in line.
    void* Allocate(std::size_t size, std::size_t alignment) {
        const auto next = reinterpret_cast<std::uintptr_t>(m_next);
        const auto mark = reinterpret_cast<std::uintptr_t>(m_readyMark);
        const std::uintptr_t start = (next + alignment - 1) & ~std::uintptr_t(alignment - 1);
        if (next != 0 && start <= mark && size <= mark - start) [[likely]] {
            char* const p = m_next + (start - next);
            m_next = p + size;
            return p;
        }
        return AllocatePastMark(size, alignment);
    }
    // Whether `p` lies in one of the arena's blocks.
    bool Owns(const void* p) const;
    // The bytes the arena's blocks span.
    std::size_t GetReservedBytes() const;

private:
    struct Block {
        char* base;
        std::size_t size;
    };
    class CPageReadier;
    // Allocate for an allocation that passes the mark: a new block, or the request for the pages ahead.
    void* AllocatePastMark(std::size_t size, std::size_t alignment);
    // Maps a block of at least `size` bytes and makes it the one to hand out from.
    void AddBlock(std::size_t size);
    // The allocations have passed m_readyMark: asks for the pages ahead of m_next.
    void ReadyAhead();

    std::vector<Block> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::unique_ptr<CPageReadier> m_readier; // made with the first block of kReadyAheadFrom
    char* m_readyMark = nullptr;             // where the next request is due
    char* m_requested = nullptr;             // how far the current block has been asked for
};
