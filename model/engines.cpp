#include "model/engines.h"

#include <atomic>

namespace {
std::atomic<IProjectStorage*> g_projectStorage{nullptr};
} // namespace

IProjectStorage* GetProjectStorage() {
    return g_projectStorage.load();
}

IProjectStorage* SetProjectStorage(IProjectStorage* storage) {
    return g_projectStorage.exchange(storage);
}
