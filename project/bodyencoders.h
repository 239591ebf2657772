#pragma once
// CBodyEncoders: the stored bodies of the resources a save writes, encoded ahead of the rows that hold
// them. The lists are cut into stretches of consecutive resources; the bodies of a stretch are written
// one after another into an archive of its own (compact numbers, without the class names, which the row
// gives) on helper threads, a few stretches ahead of the thread that takes the bodies in the order of the
// lists. A body does not depend on what an archive holds before it, so each is the bytes one archive
// for the whole row would have written.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "parsing/store/resourcestore.h"
#include "platform/core/archive.h"

class CBodyEncoders {
public:
    using ResourceList = CResourceStore::ResourceList;
    using Turn = std::function<void()>;
    // The resources of one stretch at most: enough that handing a stretch over costs little beside its
    // encoding, few enough that the first rows need not wait long for a stretch of large dialogs and that
    // the stretches ahead hold little.
    static constexpr std::size_t kStretchSize = 64;

    // The bodies of the resources of `lists` (which stay as they are while the bodies are taken), encoded
    // on `helpers` threads; with none (or none to be had) each stretch is encoded here when its first body
    // is asked for.
    CBodyEncoders(const std::vector<const ResourceList*>& lists, int helpers);
    ~CBodyEncoders();
    CBodyEncoders(const CBodyEncoders&) = delete;
    CBodyEncoders& operator=(const CBodyEncoders&) = delete;

    // The body of the next resource of the lists, valid until the next call. While it waits for a helper,
    // `turn` is called every few milliseconds. A body that could not be encoded throws its fault here.
    std::pair<const BYTE*, std::size_t> Next(const Turn& turn) {
        if (!m_current || m_index == m_current->ends.size()) [[unlikely]]
            TakeStretch(turn);
        const std::size_t start = m_index == 0 ? 0 : m_current->ends[m_index - 1];
        const std::size_t end = m_current->ends[m_index++];
        return {m_data + start, end - start};
    }

    // The references (file keys) of every body taken so far, and the newest revision of the bodies'
    // layout they need.
    const std::set<DWORD>& GetReferences() const { return m_references; }
    int GetRequiredRevision() const { return m_revision; }

private:
    // Stretches a helper may encode ahead of the one being taken, per helper.
    static constexpr std::size_t kStretchesAheadPerHelper = 8;

    struct Stretch {
        const ResourceList* list = nullptr;
        std::size_t first = 0, count = 0; // the resources of the list it holds
        std::unique_ptr<CArchive> archive;
        std::vector<std::size_t> ends; // where each resource's body ends in the archive
        std::exception_ptr fault;
        bool done = false;
    };

    // An archive a stretch taken before left, else a new one (under the lock).
    std::unique_ptr<CArchive> SpareArchive();
    static void Encode(Stretch& stretch);
    // Lets go of the stretch taken last and takes the next one, waiting for its helper.
    void TakeStretch(const Turn& turn);
    // A helper: encodes the next stretch no other helper took, while it is close enough to the one taken.
    void Run();

    std::vector<Stretch> m_stretches; // every stretch in the order of the lists, planned at the start
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_work, m_done;
    std::size_t m_next = 0;        // the first stretch no helper took yet
    std::size_t m_taken = 0;       // the stretches taken (the one being read among them)
    std::size_t m_ahead = 0;       // how far past the taken stretches the helpers may encode
    std::size_t m_idleHelpers = 0; // the helpers waiting for a stretch they may encode
    bool m_stop = false;
    Stretch* m_current = nullptr;                   // the stretch whose bodies are being taken
    std::size_t m_index = 0;                        // its next body
    const BYTE* m_data = nullptr;                   // its bodies' bytes
    std::vector<std::unique_ptr<CArchive>> m_spare; // the archives of stretches taken, for stretches ahead
    std::set<DWORD> m_references;
    int m_revision = 0;
};
