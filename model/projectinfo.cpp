/*
 * Holds one process-wide atomic pointer to the open project; setting it returns the previous one.
 */
#include "model/projectinfo.h"

#include <atomic>

namespace {
std::atomic<const CProjectInfo*> g_openProject{nullptr};
}

const CProjectInfo* GetOpenProjectInfo() {
    return g_openProject.load();
}

const CProjectInfo* SetOpenProjectInfo(const CProjectInfo* project) {
    return g_openProject.exchange(project);
}
