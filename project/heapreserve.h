#pragma once
// CHeapReserve: heap memory that an open is about to fill with many small objects, advised ahead as
// transparent huge pages. A probe block finds where the allocator carves next; when too little advised
// memory lies ahead of that point, a large block is taken there, its 2 MiB pages are advised and it is
// given back at once. The allocator then carves the open's objects out of it, and the first touch of
// each 2 MiB takes one page fault instead of 512 (where the first touch of new memory is dear, as in
// virtual machines, those faults were most of an open's time). The memory taken per unit of work so far
// predicts what is still to come: the last few MiB are left in small pages (a huge page only partly
// filled would raise the peak memory), and so is the whole of a small open.
//
// Nothing is kept and no setting of the process changes: only the allocator's free memory is advised.
// Where huge pages are unavailable or switched off the advice has no effect; where the allocator gives
// such a block a mapping of its own, the mapping is advised and returned, again without effect. (With
// glibc, a block given back once raises the allocator's dynamic mapping threshold to its size, as any
// large block given back does, so that the next blocks come from the heap the objects are carved from;
// the block stays under glibc's largest dynamic threshold, 32 MiB.) Under the address sanitizer, whose
// allocator does not carve from a heap, the reserve does nothing.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CHeapReserve {
public:
    // The size of one block.
    static constexpr std::size_t kBlockBytes = std::size_t(30) << 20;

    // `bytesPerUnit`: about the memory one unit of work takes, to judge before the work began whether
    // the reserve is worth its while.
    explicit CHeapReserve(double bytesPerUnit) : m_bytesPerUnit(bytesPerUnit) {}
    CHeapReserve(const CHeapReserve&) = delete;
    CHeapReserve& operator=(const CHeapReserve&) = delete;
    ~CHeapReserve();

    // Before the next step of the work: `done` of `total` units are done.
    void Advance(std::size_t done, std::size_t total);
    // The blocks taken so far.
    int GetBlocks() const { return m_blocks; }

private:
    // Where the allocator carves its next block (0 when it gave none).
    static std::uintptr_t CarvingPoint();
    void PrepareBlock();
    // Takes the advice back from the memory after the huge page that `point` lies in; advises no more.
    void Stop(std::uintptr_t point);

    // Unused where the reserve does nothing (under the address sanitizer).
    [[maybe_unused]] double m_bytesPerUnit;
    bool m_stopped = false;
    int m_blocks = 0;
    // The first and the highest carving points seen.
    [[maybe_unused]] std::uintptr_t m_firstPoint = 0;
    [[maybe_unused]] std::uintptr_t m_highestPoint = 0;
    // The address ranges advised so far and the end of the highest.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> m_advised;
    [[maybe_unused]] std::uintptr_t m_advisedEnd = 0;
};
