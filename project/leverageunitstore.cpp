#include "project/leverageunitstore.h"

#include <algorithm>
#include <functional>

#include "model/arenascope.h"
#include "model/logging.h"
#include "model/runcontext.h"

namespace {

constexpr std::size_t kFirstTableSize = 64;

std::uint32_t HashOf(std::string_view form) {
    const std::size_t hash = std::hash<std::string_view>{}(form);
    return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
}

} // namespace

CLeverageUnitStore::~CLeverageUnitStore() {
    try {
        Close();
    } catch (...) {
    }
}

bool CLeverageUnitStore::Open(const std::string& path, CFileTable& files, std::string& error) {
    CLeverageUnitStore fresh;
    CLevFileHeader header;
    {
        // The texts of the units read lie in the units' arena too.
        const CArenaScope texts(*fresh.m_arena);
        if (!levfile::Read(path, header, fresh, files, error)) return false;
    }
    m_files = &files;
    TakeUnitsOf(fresh);
    m_header = header;
    m_path = path;
    m_changed = false;
    return true;
}

bool CLeverageUnitStore::Restore(const std::string& bytes, const std::string& name, CFileTable& files,
                                 std::string& error) {
    CLeverageUnitStore fresh;
    CLevFileHeader header;
    {
        const CArenaScope texts(*fresh.m_arena);
        if (!levfile::Parse(bytes, name, header, fresh, files, error)) return false;
    }
    m_files = &files;
    TakeUnitsOf(fresh);
    m_header = header;
    m_path.clear();
    m_changed = false;
    return true;
}

bool CLeverageUnitStore::Create(const std::string& path, CFileTable& files, std::string& error) {
    if (!levfile::MayReplace(path)) {
        error = "Invalid file format: " + path;
        return false;
    }
    if (!levfile::Write(path, m_header, *this, files, error)) return false;
    m_files = &files;
    m_path = path;
    m_changed = false;
    return true;
}

bool CLeverageUnitStore::Close(std::string& error) {
    if (m_path.empty() || !m_changed || !m_files) return true;
    if (!levfile::Write(m_path, m_header, *this, *m_files, error)) return false;
    m_changed = false;
    return true;
}

bool CLeverageUnitStore::Open(const CRunContext& run, std::string path) {
    ReportClosingTo(run);
    std::string error;
    if (Open(path, run.Files(), error)) return true;
    LogMessage(run, error);
    return false;
}

bool CLeverageUnitStore::Create(const CRunContext& run, std::string path) {
    ReportClosingTo(run);
    std::string error;
    if (Create(path, run.Files(), error)) return true;
    LogMessage(run, error);
    return false;
}

void CLeverageUnitStore::Close(const CRunContext& run) {
    ReportClosingTo(run);
    std::string error;
    if (!Close(error)) LogMessage(run, error);
}

void CLeverageUnitStore::Close() {
    std::string error;
    if (!Close(error) && m_closingReports) LogMessage(CRunContext({.output = m_closingReports}), error);
}

void CLeverageUnitStore::ReportClosingTo(const CRunContext& run) {
    m_closingReports = run.Output();
}

void CLeverageUnitStore::SetHeader(const CLevFileHeader& header) {
    if (header.sourceLcid == m_header.sourceLcid && header.targetLcid == m_header.targetLcid) return;
    m_header = header;
    m_changed = true;
}

void CLeverageUnitStore::TakeUnitsOf(CLeverageUnitStore& other) {
    // The units change stores with the arena they lie in: the old ones go with `other`.
    m_units.swap(other.m_units);
    m_arena.swap(other.m_arena);
    m_forms = std::move(other.m_forms);
    m_slots = std::move(other.m_slots);
}

bool CLeverageUnitStore::Add(const CLeverageUnit& unit) {
    // The copy's texts lie in the units' arena, as those of the units read do: a memory filled from a
    // project's texts takes a pointer bump for each instead of a heap call, and gives them back at once.
    const CArenaScope texts(*m_arena);
    return Add(CLeverageUnit(unit));
}

bool CLeverageUnitStore::Add(CLeverageUnit&& unit) {
    if (2 * (m_forms.size() + 1) > m_slots.size()) GrowTable(m_forms.size() + 1);
    const std::string_view form = unit.GetSourceForm().GetText().view();
    const std::uint32_t hash = HashOf(form);
    FormSlot& place = m_slots[FindSlot(form, hash)];
    if (place.form == kNone) {
        place = {hash, static_cast<std::int32_t>(m_forms.size())};
        m_forms.emplace_back();
    }
    FormEntry& entry = m_forms[static_cast<std::size_t>(place.form)];
    std::int32_t& slot = entry.byKind[static_cast<std::size_t>(unit.GetKind())];
    if (slot == kNone) {
        slot = static_cast<std::int32_t>(m_units.size());
        m_units.push_back(std::move(unit));
    } else {
        m_units[static_cast<std::size_t>(slot)] = std::move(unit);
    }
    entry.latest = slot;
    m_changed = true;
    return true;
}

std::size_t CLeverageUnitStore::FindSlot(std::string_view form, std::uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const FormSlot& slot = m_slots[i];
        if (slot.form == kNone) return i;
        if (slot.hash != hash) continue;
        const std::int32_t latest = m_forms[static_cast<std::size_t>(slot.form)].latest;
        if (m_units[static_cast<std::size_t>(latest)].GetSourceForm().GetText().view() == form) return i;
    }
}

void CLeverageUnitStore::GrowTable(std::size_t count) {
    std::size_t size = std::max(m_slots.size(), kFirstTableSize);
    while (size < 2 * count)
        size *= 2;
    if (size == m_slots.size()) return;
    std::vector<FormSlot> old = std::move(m_slots);
    m_slots.assign(size, FormSlot());
    const std::size_t mask = size - 1;
    for (const FormSlot& slot : old) {
        if (slot.form == kNone) continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].form != kNone)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

const CLeverageUnit* CLeverageUnitStore::Lookup(std::string_view form, int kind, bool anyKind) const {
    if (m_slots.empty()) return nullptr;
    const FormSlot& place = m_slots[FindSlot(form, HashOf(form))];
    if (place.form == kNone) return nullptr;
    const FormEntry& entry = m_forms[static_cast<std::size_t>(place.form)];
    std::int32_t index = kNone;
    if (anyKind)
        index = entry.latest;
    else if (kind >= TextHashDefine && kind <= TextUnknown)
        index = entry.byKind[static_cast<std::size_t>(kind)];
    return index == kNone ? nullptr : &m_units[static_cast<std::size_t>(index)];
}

void CLeverageUnitStore::Reserve(std::size_t count) {
    m_forms.reserve(count);
    GrowTable(count);
}

void CLeverageUnitStore::RemoveAll() {
    if (!m_units.empty()) m_changed = true;
    m_forms.clear();
    m_slots.clear();
    // The units go, and after them the arena they lay in: a store emptied and filled again keeps no
    // room of the old units.
    auto arena = std::make_unique<CArena>();
    UnitList units{CArenaAllocator<CLeverageUnit>(*arena)};
    m_units.swap(units);
    m_arena.swap(arena);
}
