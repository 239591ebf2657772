/*
 * Keeps the current application context in an atomic pointer, where null stands for one shared
 * quiet default that callers get instead.
 */
#include "platform/core/appcontext.h"

#include <atomic>

namespace {
CAppContext& QuietContext() {
    static CAppContext quiet;
    return quiet;
}
std::atomic<CAppContext*> current{nullptr};
} // namespace

CAppContext* AfxGetAppContext() {
    CAppContext* c = current.load();
    return c ? c : &QuietContext();
}

CAppContext* AfxSetAppContext(CAppContext* ctx) {
    CAppContext* prev = current.exchange(ctx);
    return prev ? prev : &QuietContext();
}
