#include "plugin/core/heap.h"

#include <new>

CPrivateHeap::CPrivateHeap(std::size_t maximumSize) : m_maximum(maximumSize) {}

CPrivateHeap::~CPrivateHeap() {
    for (auto& [block, size] : m_blocks)
        delete[] block;
}

BYTE* CPrivateHeap::Alloc(std::size_t size) {
    if (m_maximum != 0 && (size > m_maximum || m_inUse > m_maximum - size)) return nullptr;
    BYTE* block = new (std::nothrow) BYTE[size == 0 ? 1 : size];
    if (!block) return nullptr;
    m_blocks.emplace(block, size);
    m_inUse += size;
    return block;
}

void CPrivateHeap::Free(BYTE* block) {
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) return;
    m_inUse -= it->second;
    m_blocks.erase(it);
    delete[] block;
}
