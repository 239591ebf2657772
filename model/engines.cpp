#include "model/engines.h"

#include <atomic>

#include "model/logging.h"
#include "model/runcontext.h"

namespace {
std::atomic<IProjectStorage*> g_projectStorage{nullptr};
} // namespace

IProjectStorage* GetProjectStorage() {
    return g_projectStorage.load();
}

IProjectStorage* SetProjectStorage(IProjectStorage* storage) {
    return g_projectStorage.exchange(storage);
}

void CQA::ReportFinding(const std::string& text, const CResourceKey& key, LCID language) const {
    ReportQaError(m_context, text, &key, language);
}
