#include "project/bodyencoders.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <system_error>

#include "model/resourceobject.h"

namespace {

// How often a wait for a helper's stretch turns the caller's events: well inside one pump interval.
constexpr auto kTurnLook = std::chrono::milliseconds(5);

} // namespace

CBodyEncoders::CBodyEncoders(const std::vector<const ResourceList*>& lists, int helpers) {
    for (const ResourceList* list : lists)
        for (std::size_t first = 0; first < list->size(); first += kStretchSize) {
            Stretch& stretch = m_stretches.emplace_back();
            stretch.list = list;
            stretch.first = first;
            stretch.count = std::min(kStretchSize, list->size() - first);
        }
    // One helper for a stretch at most: a small save's few stretches are encoded here, sooner than
    // helpers would start.
    const std::size_t wanted = std::min(std::size_t(std::max(helpers, 0)), m_stretches.size() / 2);
    m_ahead = wanted * kStretchesAheadPerHelper;
    for (std::size_t i = 0; i < wanted; ++i) {
        try {
            m_threads.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
            break; // no more threads to be had: the helpers there encode every stretch
        }
    }
}

CBodyEncoders::~CBodyEncoders() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_work.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::unique_ptr<CArchive> CBodyEncoders::SpareArchive() {
    if (m_spare.empty()) return std::make_unique<CArchive>();
    std::unique_ptr<CArchive> archive = std::move(m_spare.back());
    m_spare.pop_back();
    return archive;
}

void CBodyEncoders::Encode(Stretch& stretch) {
    try {
        CArchive& ar = *stretch.archive;
        ar.Restart();
        ar.SetCompactNumbers(true);
        stretch.ends.reserve(stretch.count);
        const auto begin = stretch.list->begin() + std::ptrdiff_t(stretch.first);
        for (auto it = begin; it != begin + std::ptrdiff_t(stretch.count); ++it) {
            (*it)->WriteBody(ar);
            stretch.ends.push_back(ar.GetLength());
        }
    } catch (...) {
        stretch.fault = std::current_exception();
    }
}

void CBodyEncoders::TakeStretch(const Turn& turn) {
    if (m_taken == m_stretches.size()) throw std::logic_error("no resource body left to take");
    Stretch& stretch = m_stretches[m_taken];
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_current) {
        // Its bodies were copied into their rows: its archive, with its room, serves a stretch further on.
        m_spare.push_back(std::move(m_current->archive));
        m_current->ends = {};
    }
    if (m_threads.empty()) {
        stretch.archive = SpareArchive();
        Encode(stretch);
    }
    while (!stretch.done && !m_threads.empty()) {
        if (m_done.wait_for(lock, kTurnLook) == std::cv_status::timeout && !stretch.done) {
            lock.unlock();
            turn();
            lock.lock();
        }
    }
    ++m_taken;
    // The helpers that wait are woken once half the stretches ahead are taken, not at every one.
    const bool wake = m_idleHelpers > 0 && m_next <= m_taken + m_ahead / 2;
    lock.unlock();
    if (wake) m_work.notify_all();
    m_current = &stretch;
    m_index = 0;
    if (stretch.fault) std::rethrow_exception(stretch.fault);
    m_data = stretch.archive->GetStoredBytes();
    m_references.insert(stretch.archive->GetReferences().begin(), stretch.archive->GetReferences().end());
    m_revision = std::max(m_revision, stretch.archive->GetRequiredRevision());
}

void CBodyEncoders::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idleHelpers;
        m_work.wait(lock,
                    [&] { return m_stop || m_next == m_stretches.size() || m_next < m_taken + m_ahead; });
        --m_idleHelpers;
        if (m_stop || m_next == m_stretches.size()) return;
        Stretch& stretch = m_stretches[m_next++];
        stretch.archive = SpareArchive();
        lock.unlock();
        Encode(stretch);
        lock.lock();
        stretch.done = true;
        m_done.notify_one();
    }
}
