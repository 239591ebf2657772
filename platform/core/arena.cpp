#include "platform/core/arena.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>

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

// Makes the pages of [from, to) present and writable without touching their contents; false when the
// system will not (an older kernel, no memory to give now).
bool MakePagesPresent(char* from, char* to) {
#ifdef MADV_POPULATE_WRITE
    static const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(from) / page * page;
    const std::uintptr_t end = RoundUp(reinterpret_cast<std::uintptr_t>(to), page);
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0;
#else
    (void)from;
    (void)to;
    return false;
#endif
}

} // namespace

// The thread that makes an arena's pages present ahead of its allocations. It takes the range last asked
// for and, once it has made it, sleeps until the next is asked for: a request wakes it, a few hundred
// times over a large parse. It never wakes of its own while the arena fills: where the system put it on
// the processor of the work that fills the arena, each wake-up takes that processor from the work, and
// waking every tenth of a millisecond to look for a request made a large parse take up to half as long
// again. It ends after a while without a request; a request starts it again. Once the system refuses,
// it asks no more: the pages then come when they are first written, as without it.
class CArena::CPageReadier {
public:
    CPageReadier() = default;
    CPageReadier(const CPageReadier&) = delete;
    CPageReadier& operator=(const CPageReadier&) = delete;
    ~CPageReadier() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }

    // Asks for the pages of [from, to) of the block being filled; a request that goes on from the one
    // still waiting widens it, one in another block takes its place.
    void Request(char* from, char* to) {
        bool wake = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_refused) return;
            if (m_from != m_to && from == m_to) {
                m_to = to;
            } else {
                m_from = from;
                m_to = to;
            }
            if (m_running) {
                wake = m_sleeping;
            } else {
                if (m_thread.joinable()) m_thread.join(); // it has ended: its last step let the lock go
                try {
                    m_thread = std::thread([this] { Run(); });
                } catch (const std::system_error&) {
                    m_refused = true; // no thread to be had: the pages come when they are written
                    return;
                }
                m_running = true;
            }
        }
        if (wake) m_wake.notify_one();
    }

private:
    static constexpr std::chrono::milliseconds kIdleEnd{50};

    bool HasWork() const { return m_stop || m_from != m_to; }

    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (!HasWork()) {
                m_sleeping = true;
                const bool asked = m_wake.wait_for(lock, kIdleEnd, [this] { return HasWork(); });
                m_sleeping = false;
                if (!asked) break;
            }
            if (m_stop) break;
            char* const from = m_from;
            char* const to = m_to;
            m_from = m_to; // taken
            lock.unlock();
            const bool made = MakePagesPresent(from, to);
            lock.lock();
            if (!made) {
                m_refused = true;
                break;
            }
        }
        m_running = false;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    char* m_from = nullptr; // the range waiting to be taken; none while m_from == m_to
    char* m_to = nullptr;
    bool m_running = false;
    bool m_sleeping = false; // waiting on m_wake: a request wakes it
    bool m_stop = false;
    bool m_refused = false;
};

CArena::CArena() = default;

CArena::~CArena() {
    m_readier.reset(); // its thread may be working in a block
    for (const Block& block : m_blocks)
        munmap(block.base, block.size);
}

void* CArena::AllocatePastMark(std::size_t size, std::size_t alignment) {
    char* p = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(m_next), alignment));
    if (!m_next || p > m_end || size > std::size_t(m_end - p)) {
        const std::size_t last = m_blocks.empty() ? 0 : m_blocks.back().size;
        std::size_t next = last == 0 ? kFirstBlockSize : (last < kLargestBlock ? last * 2 : last);
        if (next < size + alignment) next = RoundUp(size + alignment, kFirstBlockSize);
        AddBlock(next);
        p = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(m_next), alignment));
    }
    m_next = p + size;
    if (m_next > m_readyMark) [[unlikely]]
        ReadyAhead();
    return p;
}

void CArena::ReadyAhead() {
    char* const to = std::size_t(m_end - m_next) > kReadyAhead ? m_next + kReadyAhead : m_end;
    if (to > m_requested) {
        m_readier->Request(std::max(m_requested, m_next), to);
        m_requested = to;
    }
    m_readyMark = to == m_end ? m_end : m_next + kReadyAhead / 2;
}

void CArena::AddBlock(std::size_t size) {
    char* const base = MapAligned(size, kFirstBlockSize);
    if (!base) throw std::bad_alloc();
    m_blocks.push_back({base, size});
    m_next = base;
    m_end = base + size;
    if (!m_readier && size >= kReadyAheadFrom) m_readier = std::make_unique<CPageReadier>();
    m_requested = base;
    m_readyMark = m_readier ? base : m_end;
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
