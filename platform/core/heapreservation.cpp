#include "platform/core/heapreservation.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33) && defined(MADV_HUGEPAGE)
#define TRAMVIK_HEAP_RESERVATION 1
#endif

std::atomic<bool> CHeapReservation::s_standing{false};

namespace {

#ifdef TRAMVIK_HEAP_RESERVATION
// The C library's starting settings for when a block gets a mapping of its own and when free memory at
// the heap's end goes back to the system. Once set back, they stay fixed (the library no longer moves
// the first one up as large blocks are freed).
constexpr int kLibraryMmapThreshold = 128 * 1024;
constexpr int kLibraryTrimThreshold = 128 * 1024;
// While a reservation stands, free memory at the heap's end stays with the process up to this much.
constexpr int kKeptWhileStanding = 1 << 30;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

// Whether the heap now keeps blocks up to `bytes` itself, and keeps free memory at its end.
bool KeepOnHeap(std::size_t bytes) {
    if (mallopt(M_TRIM_THRESHOLD, kKeptWhileStanding) != 1) return false;
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes + kHugePage)) == 1) return true;
    mallopt(M_TRIM_THRESHOLD, kLibraryTrimThreshold);
    return false;
}

void RestoreLibrarySettings() {
    mallopt(M_MMAP_THRESHOLD, kLibraryMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kLibraryTrimThreshold);
}
#endif

} // namespace

CHeapReservation::CHeapReservation(std::size_t bytes) {
    if (bytes < kMinBytes || bytes > kMaxBytes) return;
    bool expected = false;
    if (!s_standing.compare_exchange_strong(expected, true)) return;
    if (!Take(bytes)) s_standing = false;
}

CHeapReservation::~CHeapReservation() {
    if (!IsActive()) return;
#ifdef TRAMVIK_HEAP_RESERVATION
    RestoreLibrarySettings();
#endif
    s_standing = false;
}

bool CHeapReservation::Take(std::size_t bytes) {
#ifdef TRAMVIK_HEAP_RESERVATION
    if (!KeepOnHeap(bytes)) return false;
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    char* room = static_cast<char*>(std::malloc(bytes));
    // A block with a mapping of its own would be unmapped again when freed.
    const bool onHeap = room && mallinfo2().hblkhd == mappedBefore;
    const auto first = (reinterpret_cast<std::uintptr_t>(room) + kHugePage - 1) & ~(kHugePage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(room) + bytes) & ~(kHugePage - 1);
    if (onHeap && last > first && madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0) {
        m_begin = room;
        m_end = room + bytes;
    }
    std::free(room);
    if (!IsActive()) RestoreLibrarySettings();
    return IsActive();
#else
    (void)bytes;
    return false;
#endif
}

void CHeapReservation::UseOneHeap() {
#ifdef TRAMVIK_HEAP_RESERVATION
    mallopt(M_ARENA_MAX, 1);
#endif
}
