#include "parsing/translate/sharedcomparison.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "model/runcontext.h"
#include "model/translationjournal.h"
#include "model/update.h"
#include "parsing/script/passprogress.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/arena.h"
#include "platform/core/heldpanesink.h"

namespace {

// Stretches per thread: a thread that is done early takes another, and a stretch's set-up costs little
// beside its comparisons.
constexpr std::size_t kStretchesPerThread = 8;
// How often the calling thread, done with its stretches, looks whether the helpers are.
constexpr auto kHelpersLook = std::chrono::milliseconds(1);

} // namespace

// Consecutive groups [first, end) and what their comparison records.
struct CSharedComparison::CStretch {
    CStretch(const CRunContext& run, ILeverageMemory* memory, std::size_t firstGroup, std::size_t endGroup)
        : first(firstGroup), end(endGroup) {
        CRunServices services = run.Services();
        if (services.output) services.output = &held.emplace(*services.output);
        // Only the calling thread shows progress and asks questions.
        services.progress = nullptr;
        services.prompts = nullptr;
        context = std::make_unique<CRunContext>(services);
        if (memory) leverage = memory->MakeLookupShare();
        record = std::make_unique<CUpdate>(*context, leverage.get());
    }
    std::size_t first, end;
    std::optional<CHeldPaneSink> held;
    std::unique_ptr<CRunContext> context;
    std::unique_ptr<ILeverageMemory> leverage;
    std::unique_ptr<CUpdate> record;
    bool complete = false;
};

// What the threads of one Run share.
class CSharedComparison::CState {
public:
    CState(const std::vector<ResourceSpan>& groups, std::vector<std::unique_ptr<CStretch>>& stretches,
           const Compare& compare)
        : m_groups(groups), m_stretches(stretches), m_compare(compare) {}

    // Takes stretch after stretch until none is left or the pass stops. `progress` on the calling
    // thread only, which stops the pass on a Cancel when `mayStop`.
    void Work(CArena& arena, CPassProgress* progress, bool mayStop) {
        try {
            while (!m_stop.load(std::memory_order_relaxed)) {
                const std::size_t next = m_next.fetch_add(1, std::memory_order_relaxed);
                if (next >= m_stretches.size()) return;
                if (!CompareStretch(*m_stretches[next], arena, progress, mayStop)) return;
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(m_faultLock);
            if (!m_fault) m_fault = std::current_exception();
            m_stop = true;
        }
    }
    // While helpers are at work: the progress turned, a Cancel seen.
    void Watch(CPassProgress& progress, bool mayStop) { Step(progress, mayStop); }
    bool Cancelled() const { return m_cancelled; }
    void ThrowFault() {
        if (m_fault) std::rethrow_exception(m_fault);
    }

private:
    bool CompareStretch(CStretch& stretch, CArena& arena, CPassProgress* progress, bool mayStop) {
        for (std::size_t g = stretch.first; g < stretch.end; ++g) {
            if (m_stop.load(std::memory_order_relaxed)) return false;
            m_compare(*stretch.context, g, *stretch.record, arena, progress);
            m_compared.fetch_add(m_groups[g].size(), std::memory_order_relaxed);
            if (progress && !Step(*progress, mayStop)) return false;
        }
        stretch.complete = true;
        return true;
    }
    // False once the user cancelled.
    bool Step(CPassProgress& progress, bool mayStop) {
        progress.Step(static_cast<int>(m_compared.load(std::memory_order_relaxed)));
        if (!mayStop || !progress.Cancelled()) return true;
        m_cancelled = true;
        m_stop = true;
        return false;
    }

    const std::vector<ResourceSpan>& m_groups;
    std::vector<std::unique_ptr<CStretch>>& m_stretches;
    const Compare& m_compare;
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_compared{0}; // new resources
    std::atomic<bool> m_stop{false};
    bool m_cancelled = false; // set on the calling thread only
    std::mutex m_faultLock;
    std::exception_ptr m_fault;
};

bool CSharedComparison::Applies(const CUpdate& update, std::size_t freshResources) {
    if (update.sharing.helpers <= 0 || freshResources < update.sharing.sharedFrom) return false;
    // Changes noted for a Cancel are noted on the calling thread only.
    if (CTranslationJournal::Active()) return false;
    return !update.leverageMemory || update.leverageMemory->MakeLookupShare() != nullptr;
}

CSharedComparison::CSharedComparison(const CRunContext& run, const std::vector<ResourceSpan>& groups,
                                     CUpdate& update, CResourceStore& fresh)
    : m_run(run), m_groups(groups), m_update(update), m_fresh(fresh) {
    CutIntoStretches(std::size_t(update.sharing.helpers + 1) * kStretchesPerThread);
}

CSharedComparison::~CSharedComparison() = default;

void CSharedComparison::CutIntoStretches(std::size_t count) {
    std::size_t resources = 0;
    for (const ResourceSpan& group : m_groups)
        resources += group.size();
    const std::size_t perStretch = std::max<std::size_t>(1, (resources + count - 1) / count);
    std::size_t first = 0, inStretch = 0;
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        inStretch += m_groups[g].size();
        if (inStretch < perStretch && g + 1 < m_groups.size()) continue;
        m_stretches.push_back(std::make_unique<CStretch>(m_run, m_update.leverageMemory, first, g + 1));
        first = g + 1;
        inStretch = 0;
    }
}

bool CSharedComparison::Run(const Compare& compare, CPassProgress& progress, bool mayStop) {
    CState state(m_groups, m_stretches, compare);
    std::vector<std::thread> helpers;
    std::atomic<int> working{0};
    for (int i = 0; i < m_update.sharing.helpers; ++i) {
        auto arena = std::make_shared<CArena>();
        m_fresh.KeepArena(arena);
        try {
            ++working;
            helpers.emplace_back([&state, &working, arena] {
                state.Work(*arena, nullptr, false);
                --working;
            });
        } catch (const std::system_error&) {
            --working;
            break; // no more threads to be had: the ones there compare every group
        }
    }
    state.Work(m_fresh.GetArena(), &progress, mayStop);
    while (working.load() > 0) {
        state.Watch(progress, mayStop);
        std::this_thread::sleep_for(kHelpersLook);
    }
    for (std::thread& helper : helpers)
        helper.join();
    state.ThrowFault();
    for (const std::unique_ptr<CStretch>& stretch : m_stretches) {
        if (state.Cancelled() && !stretch->complete) break;
        if (stretch->held) stretch->held->Release();
    }
    if (state.Cancelled()) return false;
    for (const std::unique_ptr<CStretch>& stretch : m_stretches) {
        m_update.Absorb(*stretch->record);
        if (stretch->leverage) m_update.leverageMemory->AbsorbShare(*stretch->leverage);
    }
    return true;
}
