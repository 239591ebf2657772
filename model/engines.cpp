#include "model/engines.h"

#include <atomic>

namespace {
std::atomic<IProjectStorage*> g_projectStorage{nullptr};
std::atomic<IDefineEvaluator*> g_defineEvaluator{nullptr};
} // namespace

IProjectStorage* GetProjectStorage() {
    return g_projectStorage.load();
}

IProjectStorage* SetProjectStorage(IProjectStorage* storage) {
    return g_projectStorage.exchange(storage);
}

IDefineEvaluator* GetDefineEvaluator() {
    return g_defineEvaluator.load();
}

IDefineEvaluator* SetDefineEvaluator(IDefineEvaluator* evaluator) {
    return g_defineEvaluator.exchange(evaluator);
}
