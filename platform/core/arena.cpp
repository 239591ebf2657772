#include "platform/core/arena.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace {

std::size_t RoundUp(std::size_t value, std::size_t unit) {
    return (value + unit - 1) / unit * unit;
}

// An anonymous mapping of `size` bytes beginning on a multiple of `alignment` (a multiple of the page
// size): a larger mapping with its ends cut off. Null when the system refuses.
char* MapAligned(std::size_t size, std::size_t alignment) {
    const std::size_t span = size + alignment;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    char* const start = static_cast<char*>(mapped);
    char* const base = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(start), alignment));
    if (base != start) munmap(start, std::size_t(base - start));
    char* const end = base + size;
    if (end != start + span) munmap(end, std::size_t(start + span - end));
    return base;
}

} // namespace

CArena::~CArena() {
    for (const Block& block : m_blocks)
        munmap(block.base, block.size);
}

void* CArena::Allocate(std::size_t size, std::size_t alignment) {
    char* p = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(m_next), alignment));
    if (!m_next || p > m_end || size > std::size_t(m_end - p)) {
        const std::size_t last = m_blocks.empty() ? 0 : m_blocks.back().size;
        std::size_t next = last == 0 ? kFirstBlockSize : (last < kLargestBlock ? last * 2 : last);
        if (next < size + alignment) next = RoundUp(size + alignment, kFirstBlockSize);
        AddBlock(next);
        p = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(m_next), alignment));
    }
    m_next = p + size;
    return p;
}

void CArena::AddBlock(std::size_t size) {
    const bool huge = size >= kHugeBlockSize;
    if (huge) size = RoundUp(size, kHugePageSize);
    char* const base = MapAligned(size, huge ? kHugePageSize : kFirstBlockSize);
    if (!base) throw std::bad_alloc();
    if (huge) madvise(base, size, MADV_HUGEPAGE); // advice only: small pages serve as well
    m_blocks.push_back({base, size});
    m_next = base;
    m_end = base + size;
}

bool CArena::Owns(const void* p) const {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    for (const Block& block : m_blocks) {
        const auto base = reinterpret_cast<std::uintptr_t>(block.base);
        if (address >= base && address - base < block.size) return true;
    }
    return false;
}

std::size_t CArena::GetReservedBytes() const {
    std::size_t total = 0;
    for (const Block& block : m_blocks)
        total += block.size;
    return total;
}
