#include "parsing/translate/identifiergroups.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "model/resourcekinds.h"
#include "model/resourceobject.h"
#include "parsing/script/passprogress.h"
#include "parsing/store/resourcestore.h"

namespace {

// Spreads the kinds over the bits of the hash.
constexpr std::size_t kKindSpread = 0x9E3779B97F4A7C15ull;
// How many resources ahead of the one being grouped the walk asks for the slot: enough to cover the
// wait for memory, few enough that the slots asked for are still in the cache when they are reached.
constexpr std::size_t kPrefetchAhead = 16;
// How often a wait for a kind's groups looks whether they are made: well inside a turn of the progress.
constexpr auto kMadeLook = std::chrono::milliseconds(1);

} // namespace

CIdentifierGroups::CIdentifierGroups(const std::vector<CResourceObject*>& list, CPassProgress* progress,
                                     const std::atomic<bool>* stop)
    : m_slots(list.size()) {
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    // The hashes first, then the groups, each resource's slot asked for some resources ahead: the
    // slots of a large list lie far beyond the cache, and a walk that waited for each one in turn spent
    // most of its time there.
    std::vector<std::uint32_t> hashes(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (progress) progress->Turn();
        if (stopped()) return;
        hashes[i] = HashOf(*list[i]);
    }
    std::vector<std::uint32_t> groupOf(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (progress) progress->Turn();
        if (stopped()) return;
        if (i + kPrefetchAhead < list.size()) m_slots.Prefetch(hashes[i + kPrefetchAhead]);
        const std::uint32_t hash = hashes[i];
        CHashSlots::Slot& slot = FindGroup(*list[i], hash);
        if (slot.IsFree()) {
            slot = {hash, std::uint32_t(m_groups.size())};
            m_groups.push_back({hash, list[i], 0, 0});
        }
        groupOf[i] = slot.entry;
        ++m_groups[slot.entry].end; // counted first, made a range below
    }
    std::size_t next = 0;
    for (Group& g : m_groups) {
        g.begin = next;
        next += g.end;
        g.end = g.begin;
    }
    m_resources.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        m_resources[m_groups[groupOf[i]].end++] = list[i];
}

const CIdentifierGroups::Group* CIdentifierGroups::Find(const Group& other) const {
    const CHashSlots::Slot& slot = FindGroup(*other.first, other.hash);
    return slot.IsFree() ? nullptr : &m_groups[slot.entry];
}

std::string_view CIdentifierGroups::Identifier(const CResourceObject& r) {
    return r.GetIdentifier().GetSymbolOrText();
}

std::uint32_t CIdentifierGroups::HashOf(const CResourceObject& r) {
    return CHashSlots::HashOf(std::hash<std::string_view>()(Identifier(r)) ^
                              (std::size_t(r.GetTypeCode()) * kKindSpread));
}

bool CIdentifierGroups::IsGroupOf(std::uint32_t group, const CResourceObject& r) const {
    const CResourceObject& first = *m_groups[group].first;
    return first.GetTypeCode() == r.GetTypeCode() && Identifier(first) == Identifier(r);
}

CHashSlots::Slot& CIdentifierGroups::FindGroup(const CResourceObject& r, std::uint32_t hash) {
    return m_slots.Find(hash, [&](std::uint32_t group) { return IsGroupOf(group, r); });
}

const CHashSlots::Slot& CIdentifierGroups::FindGroup(const CResourceObject& r, std::uint32_t hash) const {
    return m_slots.Find(hash, [&](std::uint32_t group) { return IsGroupOf(group, r); });
}

CGroupsAhead::CGroupsAhead(const CResourceStore& store)
    : m_kinds(TypeNone), m_thread([this, &store] { Group(store); }) {}

CGroupsAhead::~CGroupsAhead() {
    m_stop = true;
    m_thread.join();
}

void CGroupsAhead::Group(const CResourceStore& store) {
    for (const int type : kUpdateOrder) {
        if (m_stop.load(std::memory_order_relaxed)) return;
        const CResourceKindInfo* kind = FindResourceKind(type);
        if (kind && kind->listName && !kind->updatedByData)
            m_kinds[std::size_t(type)].emplace(store.GetResources(type), nullptr, &m_stop);
        m_made.fetch_add(1, std::memory_order_release);
    }
}

const CIdentifierGroups* CGroupsAhead::Of(int type, CPassProgress* progress) {
    const auto* turn = std::find(std::begin(kUpdateOrder), std::end(kUpdateOrder), type);
    if (turn == std::end(kUpdateOrder)) return nullptr;
    const std::size_t index = std::size_t(turn - std::begin(kUpdateOrder));
    while (!Made(index)) {
        if (progress) progress->Turn();
        std::this_thread::sleep_for(kMadeLook);
    }
    const std::optional<CIdentifierGroups>& groups = m_kinds[std::size_t(type)];
    return groups ? &*groups : nullptr;
}
