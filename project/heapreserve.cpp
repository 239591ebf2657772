#include "project/heapreserve.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

// The reserve advises memory only where the allocator carves objects out of a heap.
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
#define TRAMVIK_HEAP_RESERVE 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef TRAMVIK_HEAP_RESERVE
#endif
#endif

namespace {

constexpr std::uintptr_t kHugePageBytes = std::uintptr_t(2) << 20;
// The probe that finds where the allocator carves next: larger than the blocks it keeps in its caches
// of small freed blocks, smaller than a reserve block.
constexpr std::size_t kProbeBytes = std::size_t(256) << 10;
// The advised memory kept ahead of the carving point: more than one step of the work takes.
[[maybe_unused]] constexpr std::uintptr_t kAheadBytes = std::uintptr_t(1) << 20;
// The memory still to come below which no more is advised: a huge page and a margin for the estimate.
[[maybe_unused]] constexpr double kTailBytes = 1.5 * double(kHugePageBytes);
// The least work worth a reserve.
[[maybe_unused]] constexpr double kLeastBytes = 4.0 * double(kHugePageBytes);

// Keeps the compiler from leaving out an allocation whose block nothing else reads.
void* volatile g_lastBlock = nullptr;

#ifdef TRAMVIK_HEAP_RESERVE
std::uintptr_t HugePageUp(std::uintptr_t address) {
    return (address + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}

std::uintptr_t HugePageDown(std::uintptr_t address) {
    return address & ~(kHugePageBytes - 1);
}
#endif

} // namespace

CHeapReserve::~CHeapReserve() {
    if (!m_stopped && !m_advised.empty()) Stop(CarvingPoint());
}

std::uintptr_t CHeapReserve::CarvingPoint() {
    // Only the address is kept (read back through the volatile, which also keeps the allocation).
    void* probe = std::malloc(kProbeBytes);
    g_lastBlock = probe;
    std::free(probe);
    return reinterpret_cast<std::uintptr_t>(g_lastBlock);
}

void CHeapReserve::Advance(std::size_t done, std::size_t total) {
#ifdef TRAMVIK_HEAP_RESERVE
    if (m_stopped) return;
    const double rest = double(total - std::min(done, total));
    if (m_firstPoint == 0) {
        // Before the work: a small one is left alone.
        if (rest * m_bytesPerUnit < kLeastBytes) {
            m_stopped = true;
            return;
        }
        // A first block of this size is mapped apart; given back, it raises the mapping threshold.
        void* first = std::malloc(kBlockBytes);
        g_lastBlock = first;
        std::free(first);
    }
    const std::uintptr_t point = CarvingPoint();
    if (!point) return;
    if (m_firstPoint == 0) m_firstPoint = point;
    m_highestPoint = std::max(m_highestPoint, point);
    // The memory still to come, at the rate the work took it so far.
    const double taken = double(m_highestPoint - m_firstPoint);
    if (done > 0 && taken > 0 && taken / double(done) * rest < kTailBytes) {
        Stop(point);
        return;
    }
    // A carving point below the advised end lies in advised memory or in an earlier hole of the heap,
    // whose pages were touched before.
    if (point + kAheadBytes > m_advisedEnd) PrepareBlock();
#else
    (void)done;
    (void)total;
#endif
}

void CHeapReserve::Stop([[maybe_unused]] std::uintptr_t point) {
    m_stopped = true;
#ifdef TRAMVIK_HEAP_RESERVE
    if (!point) return;
    const std::uintptr_t next = HugePageUp(point);
    for (const auto& [begin, end] : m_advised) {
        const std::uintptr_t from = std::max(begin, next);
        if (from < end) ::madvise(reinterpret_cast<void*>(from), end - from, MADV_NOHUGEPAGE);
    }
#endif
}

void CHeapReserve::PrepareBlock() {
#ifdef TRAMVIK_HEAP_RESERVE
    void* block = std::malloc(kBlockBytes);
    if (!block) return;
    ++m_blocks;
    // The block begins where the allocator carves next, usually inside a huge page that is partly used:
    // that page's untouched rest is advised with it. (The allocator's mark at the block's end falls in
    // the page after the advised ones, which therefore stays in small pages.)
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = HugePageDown(start);
    const std::uintptr_t end = HugePageDown(start + kBlockBytes);
    // A failure leaves the memory as it was (no transparent huge pages in this kernel) or advises the
    // part that is mapped (the first huge page reaching below the heap).
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
        m_advised.emplace_back(begin, end);
        m_advisedEnd = std::max(m_advisedEnd, end);
    }
    g_lastBlock = block;
    std::free(block);
#endif
}
