/*
 * Keeps one process-wide provider pointer without owning it; setting a new one returns the
 * previous one.
 */
#include "project/pseudoaffix.h"

#include <atomic>

namespace {
std::atomic<IPseudoAffixProvider*> g_provider{nullptr};
} // namespace

IPseudoAffixProvider* GetPseudoAffixProvider() {
    return g_provider.load();
}

IPseudoAffixProvider* SetPseudoAffixProvider(IPseudoAffixProvider* provider) {
    return g_provider.exchange(provider);
}
