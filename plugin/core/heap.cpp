#include "plugin/core/heap.h"

#include <new>

CPrivateHeap::CPrivateHeap(std::size_t maximumSize) : m_maximum(maximumSize) {}

namespace {
// Freed large blocks kept for the next allocation of the same size (the growing encoders ask for equal
// blocks, one resource after another); a fresh large block costs its pages anew.
constexpr std::size_t kSpareBlocks = 4;
constexpr std::size_t kSpareMinimum = 65536;
} // namespace

CPrivateHeap::~CPrivateHeap() {
    for (auto& [block, size] : m_blocks)
        delete[] block;
    for (auto& [block, size] : m_spares)
        delete[] block;
}

BYTE* CPrivateHeap::Alloc(std::size_t size) {
    if (m_maximum != 0 && (size > m_maximum || m_inUse > m_maximum - size)) return nullptr;
    BYTE* block = nullptr;
    for (auto it = m_spares.begin(); it != m_spares.end(); ++it)
        if (it->second == size) {
            block = it->first;
            m_spares.erase(it);
            break;
        }
    if (!block) block = new (std::nothrow) BYTE[size == 0 ? 1 : size];
    if (!block) return nullptr;
    m_blocks.emplace(block, size);
    m_inUse += size;
    return block;
}

void CPrivateHeap::Free(BYTE* block) {
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) return;
    m_inUse -= it->second;
    if (it->second < kSpareMinimum) {
        delete[] block;
    } else {
        if (m_spares.size() == kSpareBlocks) {
            delete[] m_spares.front().first;
            m_spares.erase(m_spares.begin());
        }
        m_spares.emplace_back(block, it->second);
    }
    m_blocks.erase(it);
}
