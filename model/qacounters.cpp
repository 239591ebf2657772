#include "model/qacounters.h"

#include <atomic>

namespace {
std::atomic<CQaCounters*> g_installed{nullptr};
} // namespace

bool CQaCounters::Count(const CResourceKey* key) {
    std::size_t index = TypeNone;
    if (key && key->KeyType >= 0 && key->KeyType < TypeNone) index = static_cast<std::size_t>(key->KeyType);
    return m_counts[index]++ < kShownPerType;
}

CQaCounters* GetQaCounters() {
    static CQaCounters quiet;
    CQaCounters* installed = g_installed.load();
    return installed ? installed : &quiet;
}

CQaCounters* SetQaCounters(CQaCounters* counters) {
    return g_installed.exchange(counters);
}
