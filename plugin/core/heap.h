#pragma once
// A private heap for the encoders' buffers: every block it gives out is freed with it at the latest.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/win32types.h"

class CPrivateHeap {
public:
    // maximumSize 0: growable without limit; otherwise allocations beyond that many bytes in all fail.
    explicit CPrivateHeap(std::size_t maximumSize = 0);
    CPrivateHeap(const CPrivateHeap&) = delete;
    CPrivateHeap& operator=(const CPrivateHeap&) = delete;
    ~CPrivateHeap();
    // A block of `size` bytes, or nullptr when the heap cannot give it.
    BYTE* Alloc(std::size_t size);
    void Free(BYTE* block);
    std::size_t BlockCount() const { return m_blocks.size(); }

private:
    std::size_t m_maximum;
    std::size_t m_inUse = 0;
    std::unordered_map<BYTE*, std::size_t> m_blocks;
    std::vector<std::pair<BYTE*, std::size_t>> m_spares; // freed blocks kept for reuse
};
