#pragma once
// The resources of a list in groups of one kind and identifier, as an update pairs the resources of two
// versions: only within a group of the same kind and identifier.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "model/resourcekey.h"

#include "platform/core/hashslots.h"

class CPassProgress;
class CResourceObject;
class CResourceStore;

// The resources of one list in groups of one kind and identifier, the groups in the order in which the
// list first names them and each group in list order. The groups are found through one open table of
// the hashes of kind and identifier, probed in place: an identifier's text is read to hash it and once
// more to confirm its group (the texts lie all over the store), and nothing is sorted or copied.
class CIdentifierGroups {
public:
    using ResourceSpan = std::span<CResourceObject* const>;

    // The walk over the list turns `progress` when one is given: a kind of hundreds of thousands of
    // resources takes longer than a repaint may wait. Once `stop` (when given) is set, it ends between
    // two resources and the groups are not to be used.
    CIdentifierGroups(const std::vector<CResourceObject*>& list, CPassProgress* progress,
                      const std::atomic<bool>* stop = nullptr);

    // A group: the resources [begin, end) of Resources.
    struct Group {
        std::uint32_t hash;
        const CResourceObject* first;
        std::size_t begin, end;
    };
    const std::vector<Group>& Groups() const { return m_groups; }
    // The resources of the list grouped.
    std::size_t Count() const { return m_resources.size(); }
    ResourceSpan Resources(const Group& g) const {
        return ResourceSpan(m_resources).subspan(g.begin, g.end - g.begin);
    }
    // The group of the kind and identifier of `other`'s group; null when there is none.
    const Group* Find(const Group& other) const;

private:
    static std::string_view Identifier(const CResourceObject& r);
    static std::uint32_t HashOf(const CResourceObject& r);
    bool IsGroupOf(std::uint32_t group, const CResourceObject& r) const;
    // The slot of the group of `r`'s kind and identifier (hash `hash`), or the free slot where it belongs.
    CHashSlots::Slot& FindGroup(const CResourceObject& r, std::uint32_t hash);
    const CHashSlots::Slot& FindGroup(const CResourceObject& r, std::uint32_t hash) const;

    CHashSlots m_slots;                        // the groups' numbers by kind and identifier
    std::vector<Group> m_groups;               // in the order the list first names them
    std::vector<CResourceObject*> m_resources; // group by group
};

// The turns of the kinds in an update, which its Log lines show in this order.
inline constexpr int kUpdateOrder[] = {TypeAccelerator, TypeDialog,      TypeDlgInit,      TypeMenu,
                                       TypeHashDefine,  TypeStringTable, TypeUserResource, TypeVersionInfo,
                                       TypeBitmap,      TypeCursor,      TypeIcon};

// The groups of every kind list of a store that an update pairs by identifier, made on a thread of
// their own kind after kind in the update's order while the caller goes on: the previous version's
// while the new one is read, the new version's while the kinds before are compared. The groups read
// the store's lists and the resources' kinds and identifiers, which must not change meanwhile;
// destroyed, it stops after the kind it is grouping.
class CGroupsAhead {
public:
    explicit CGroupsAhead(const CResourceStore& store);
    ~CGroupsAhead();
    CGroupsAhead(const CGroupsAhead&) = delete;
    CGroupsAhead& operator=(const CGroupsAhead&) = delete;

    // The groups of the list of kind `type`, waiting until they are made (`progress` turned meanwhile
    // when given); null for a kind that is not paired by identifier.
    const CIdentifierGroups* Of(int type, CPassProgress* progress);

private:
    void Group(const CResourceStore& store);
    // Whether the turn of the update's order at `turn` is grouped.
    bool Made(std::size_t turn) const { return m_made.load(std::memory_order_acquire) > turn; }

    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_made{0};                    // turns of kUpdateOrder grouped
    std::vector<std::optional<CIdentifierGroups>> m_kinds; // by kind
    std::thread m_thread;                                  // last: it starts once the rest is made
};
