#pragma once
// The comparison of the groups of one kind's two lists on helper threads beside the calling one. The
// pairs of groups are cut into stretches of consecutive pairs, which the threads take one after another.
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
    // A group of new resources and the group of the previous version's of the same kind and identifier.
    struct Pair {
        ResourceSpan fresh, old;
    };
    // Compares one pair in `run`, recording in `update`, the new parts made in `arena`. It may stop the
    // pass by throwing; `progress` is given only on the calling thread.
    using Compare = std::function<void(const CRunContext& run, const Pair& pair, CUpdate& update,
                                       CArena& arena, CPassProgress* progress)>;

    // Whether an update shares the comparison of a list of `freshResources` new resources: it has
    // helpers for a list so long, its leverage memory can be shared, and no changes are noted for a
    // Cancel (the notes are the calling thread's).
    static bool Applies(const CUpdate& update, std::size_t freshResources);

    // The pairs stay as they are, and the resources of one pair are not reached from another, until Run
    // returned. `update.sharing` says how many helpers; `fresh` is the new resources' store.
    CSharedComparison(const CRunContext& run, const std::vector<Pair>& pairs, CUpdate& update,
                      CResourceStore& fresh);
    ~CSharedComparison();
    CSharedComparison(const CSharedComparison&) = delete;
    CSharedComparison& operator=(const CSharedComparison&) = delete;

    // Compares every pair; with `mayStop`, false once the user cancelled (the pairs not reached are not
    // compared, and what was compared counts for nothing). A fault of a comparison is thrown here.
    bool Run(const Compare& compare, CPassProgress& progress, bool mayStop);

private:
    struct CStretch;
    class CState;
    void CutIntoStretches(std::size_t count);

    const CRunContext& m_run;
    const std::vector<Pair>& m_pairs;
    CUpdate& m_update;
    CResourceStore& m_fresh;
    std::vector<std::unique_ptr<CStretch>> m_stretches;
};
