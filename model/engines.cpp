#include "model/engines.h"

#include <atomic>

namespace {
std::atomic<CProjectServices*> g_openProject{nullptr};
std::atomic<CDefineEvaluator*> g_defineEvaluator{nullptr};
} // namespace

CProjectServices* GetOpenProject() { return g_openProject.load(); }

CProjectServices* SetOpenProject(CProjectServices* project) { return g_openProject.exchange(project); }

CDefineEvaluator* GetDefineEvaluator() { return g_defineEvaluator.load(); }

CDefineEvaluator* SetDefineEvaluator(CDefineEvaluator* evaluator) {
    return g_defineEvaluator.exchange(evaluator);
}
