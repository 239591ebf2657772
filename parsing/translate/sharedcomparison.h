#pragma once
// The comparison of the groups of one kind's two lists on helper threads beside the calling one. The
// new version's groups are cut into stretches of consecutive groups, which the threads take one after
// another.
// A stretch is compared in a context of its own whose Log lines are held back, with an update record and
// a share of the leverage memory of its own; each helper makes the parts of the new resources in an
// arena of its own, which the new store keeps. Once every stretch is done, their records, shares and Log
// lines are taken over in the order of the stretches: the result is the one the calling thread alone
// gives.
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class CArena;
class CPassProgress;
class CResourceObject;
class CResourceStore;
class CRunContext;
class CUpdate;

class CSharedComparison {
public:
    using ResourceSpan = std::span<CResourceObject* const>;
    // Compares the group of new resources at `index` with its counterpart of the previous version, if
    // any, in `run`, recording in `update`, the new parts made in `arena`. It may stop the pass by
    // throwing; `progress` is given only on the calling thread.
    using Compare = std::function<void(const CRunContext& run, std::size_t index, CUpdate& update,
                                       CArena& arena, CPassProgress* progress)>;

    // Whether an update shares the comparison of a list of `freshResources` new resources: it has
    // helpers for a list so long, its leverage memory can be shared, and no changes are noted for a
    // Cancel (the notes are the calling thread's).
    static bool Applies(const CUpdate& update, std::size_t freshResources);

    // `groups`: the groups of new resources, in their order. They stay as they are, and the resources
    // compared with one group are not reached from another, until Run returned. `update.sharing` says how
    // many helpers; `fresh` is the new resources' store.
    CSharedComparison(const CRunContext& run, const std::vector<ResourceSpan>& groups, CUpdate& update,
                      CResourceStore& fresh);
    ~CSharedComparison();
    CSharedComparison(const CSharedComparison&) = delete;
    CSharedComparison& operator=(const CSharedComparison&) = delete;

    // Compares every group; with `mayStop`, false once the user cancelled (the groups not reached are not
    // compared, and what was compared counts for nothing). A fault of a comparison is thrown here.
    bool Run(const Compare& compare, CPassProgress& progress, bool mayStop);

private:
    struct CStretch;
    class CState;
    void CutIntoStretches(std::size_t count);

    const CRunContext& m_run;
    const std::vector<ResourceSpan>& m_groups;
    CUpdate& m_update;
    CResourceStore& m_fresh;
    std::vector<std::unique_ptr<CStretch>> m_stretches;
};
