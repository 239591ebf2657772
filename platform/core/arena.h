#pragma once
// A monotonic arena: memory handed out in order from blocks of its own and given back all at once when
// the arena goes; nothing is freed one by one. The blocks are anonymous mappings of the arena's own, so
// that its bookkeeping is a pointer bump and a block grows as the contents do. Blocks from
// kHugeBlockSize on begin on a huge-page boundary and are advised as huge pages: filling them then
// costs one fault per huge page instead of one per page. Smaller ones keep small pages, so that a small
// store holds no more than it touches.
#include <cstddef>
#include <vector>

class CArena {
public:
    // The first block; each further block doubles the last, up to kLargestBlock.
    static constexpr std::size_t kFirstBlockSize = std::size_t(64) << 10;
    static constexpr std::size_t kHugeBlockSize = std::size_t(16) << 20;
    static constexpr std::size_t kLargestBlock = std::size_t(32) << 20;
    static constexpr std::size_t kHugePageSize = std::size_t(2) << 20;

    CArena() = default;
    ~CArena();
    CArena(const CArena&) = delete;
    CArena& operator=(const CArena&) = delete;

    // `size` bytes aligned to `alignment` (a power of two, at most a page); throws std::bad_alloc when
    // the system has no memory to give.
    void* Allocate(std::size_t size, std::size_t alignment);
    // Whether `p` lies in one of the arena's blocks.
    bool Owns(const void* p) const;
    // The bytes the arena's blocks span.
    std::size_t GetReservedBytes() const;

private:
    struct Block {
        char* base;
        std::size_t size;
    };
    // Maps a block of at least `size` bytes and makes it the one to hand out from.
    void AddBlock(std::size_t size);

    std::vector<Block> m_blocks;
    char* m_next = nullptr;
    char* m_end = nullptr;
};
