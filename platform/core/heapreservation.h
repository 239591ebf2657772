#pragma once
// Room on the heap, readied before a pass that will make many megabytes of small objects (the parse
// of a large script makes about five times the script's size of them).
//
// Each 4 KB page the heap grows by is otherwise faulted in on its own first touch, and on a large
// parse those faults cost more than the parse's own work. While a reservation stands, the heap holds
// the whole room at once, marked for transparent huge pages, so that the objects made afterwards come
// out of 2 MB pages. The room is given back to the heap at once: it stays free memory of the process,
// resident only where objects are made in it.
//
// Where the C library or the kernel offers no such thing, where the room would not come from the heap
// proper (a thread with its own allocation arena), below kMinBytes and while another reservation
// stands, a reservation does nothing, and allocation goes on as it would without one.
#include <atomic>
#include <cstddef>

class CHeapReservation {
public:
    // Below this, a pass is short enough that its page faults do not matter.
    static constexpr std::size_t kMinBytes = std::size_t(32) << 20;
    // The most one reservation takes.
    static constexpr std::size_t kMaxBytes = std::size_t(1) << 30;

    explicit CHeapReservation(std::size_t bytes);
    ~CHeapReservation();
    CHeapReservation(const CHeapReservation&) = delete;
    CHeapReservation& operator=(const CHeapReservation&) = delete;

    // Whether the room was taken: the heap holds [Begin(), End()), marked for huge pages from the first
    // 2 MB boundary in it to the last.
    bool IsActive() const { return m_begin != nullptr; }
    const char* Begin() const { return m_begin; }
    const char* End() const { return m_end; }

    // Has every thread of the process allocate from the one heap, so that a reservation made on a
    // worker thread readies the heap that thread's objects come from. Called once, at start-up.
    static void UseOneHeap();

private:
    bool Take(std::size_t bytes);

    char* m_begin = nullptr;
    char* m_end = nullptr;
    static std::atomic<bool> s_standing;
};
