/*
 * Keeps leverage units in one list and finds them through a hash table over their source forms,
 * where each form entry holds the list positions of its units by kind. Open and Restore fill a
 * separate store through levfile and take over its contents only when the whole parse succeeded.
 * Put does the work of both Add forms, and Lookup follows the same path from hash to form entry to
 * unit. The changed flag links edits to the file: Put, SetHeader and RemoveAll raise it, and Close
 * writes only while it is set.
 */
#include "project/leverageunitstore.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "model/arenascope.h"
#include "model/logging.h"
#include "model/runcontext.h"

namespace {

std::uint32_t HashOf(std::string_view form) {
    return CHashSlots::HashOf(std::hash<std::string_view>{}(form));
}

} // namespace

CLeverageUnitStore::~CLeverageUnitStore() {
    try {
        Close();
    } catch (...) {
    }
}

bool CLeverageUnitStore::Open(const std::string& path, CFileTable& files, std::string& error) {
    // Parsing adds units one by one and may fail midway, so it runs on this local store and a
    // fault leaves the current one untouched. The local store has no path, so its destructor
    // writes nothing, although adding units marked it as changed.
    CLeverageUnitStore fresh;
    CLevFileHeader header;
    {
        // The texts of the units read lie in the units' arena too.
        const CArenaScope texts(*fresh.m_arena);
        if (!levfile::Read(path, header, fresh, files, error)) return false;
    }
    // Kept as a bare pointer for the write in a later Close, so the table must outlive that call.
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
    // With no path, Close returns true without writing, whatever is changed later.
    m_path.clear();
    m_changed = false;
    return true;
}

bool CLeverageUnitStore::Create(const std::string& path, CFileTable& files, std::string& error,
                                FileFlush flush) {
    if (!levfile::MayReplace(path)) {
        error = "Invalid file format: " + path;
        return false;
    }
    if (!levfile::Write(path, m_header, *this, files, error, flush)) return false;
    m_files = &files;
    m_path = path;
    m_changed = false;
    return true;
}

bool CLeverageUnitStore::Close(std::string& error) {
    if (m_path.empty() || !m_changed || !m_files) return true;
    // The flag is cleared only after a successful write, so a failed Close can be tried again.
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

void CLeverageUnitStore::LeaveFile() {
    m_path.clear();
    m_changed = false;
}

void CLeverageUnitStore::SetHeader(const CLevFileHeader& header) {
    // Setting the same two languages again does not mark the store as changed and so causes no
    // rewrite.
    if (header.sourceLcid == m_header.sourceLcid && header.targetLcid == m_header.targetLcid) return;
    m_header = header;
    m_changed = true;
}

void CLeverageUnitStore::TakeUnitsOf(CLeverageUnitStore& other) {
    // The units change stores with the arena they lie in: the old ones go with `other`.
    m_units.swap(other.m_units);
    m_arena.swap(other.m_arena);
    // Form entries hold positions in the unit list and slots hold positions in the form list, so
    // all three must move together with the units.
    m_forms = std::move(other.m_forms);
    m_slots = std::move(other.m_slots);
}

template <class Unit> void CLeverageUnitStore::Put(Unit&& unit) {
    // Room is made before the search because FindForm returns a reference into the table, which
    // must stay valid until the slot is filled below.
    m_slots.Reserve(m_forms.size() + 1);
    const std::string_view form = unit.GetSourceForm().GetText().view();
    const std::uint32_t hash = HashOf(form);
    CHashSlots::Slot& place = FindForm(form, hash);
    if (place.IsFree()) {
        place = {hash, static_cast<std::uint32_t>(m_forms.size())};
        m_forms.emplace_back();
    }
    FormEntry& entry = m_forms[place.entry];
    // One form entry serves all kinds. Adding a form first as kind A and then as kind B gives
    // units 0 and 1, with latest at 1. Adding it again as A overwrites unit 0 and sets latest back
    // to 0, while the count stays 2.
    std::int32_t& slot = entry.byKind[static_cast<std::size_t>(unit.GetKind())];
    if (slot == kNone) {
        slot = static_cast<std::int32_t>(m_units.size());
        m_units.push_back(std::forward<Unit>(unit));
    } else {
        m_units[static_cast<std::size_t>(slot)] = std::forward<Unit>(unit);
    }
    entry.latest = slot;
    m_changed = true;
}

bool CLeverageUnitStore::Add(const CLeverageUnit& unit) {
    Put(unit);
    return true;
}

bool CLeverageUnitStore::Add(CLeverageUnit&& unit) {
    Put(std::move(unit));
    return true;
}

bool CLeverageUnitStore::IsForm(std::uint32_t formNumber, std::string_view form) const {
    // The form's text is not stored in the entry. It is read from the latest unit, which serves as
    // well as any other because all units of an entry share the same source form.
    const std::int32_t latest = m_forms[formNumber].latest;
    return m_units[static_cast<std::size_t>(latest)].GetSourceForm().GetText().view() == form;
}

CHashSlots::Slot& CLeverageUnitStore::FindForm(std::string_view form, std::uint32_t hash) {
    return m_slots.Find(hash, [&](std::uint32_t entry) { return IsForm(entry, form); });
}

const CHashSlots::Slot& CLeverageUnitStore::FindForm(std::string_view form, std::uint32_t hash) const {
    return m_slots.Find(hash, [&](std::uint32_t entry) { return IsForm(entry, form); });
}

const CLeverageUnit* CLeverageUnitStore::Lookup(std::string_view form, int kind, bool anyKind) const {
    if (m_slots.IsEmpty()) return nullptr;
    const CHashSlots::Slot& place = FindForm(form, HashOf(form));
    if (place.IsFree()) return nullptr;
    const FormEntry& entry = m_forms[place.entry];
    std::int32_t index = kNone;
    // With anyKind the kind is ignored. Otherwise it is checked against the range before it
    // indexes the array, and a kind outside it finds nothing.
    if (anyKind)
        index = entry.latest;
    else if (kind >= TextHashDefine && kind <= TextUnknown)
        index = entry.byKind[static_cast<std::size_t>(kind)];
    return index == kNone ? nullptr : &m_units[static_cast<std::size_t>(index)];
}

void CLeverageUnitStore::Reserve(std::size_t count) {
    m_forms.reserve(count);
    m_slots.Reserve(count);
}

void CLeverageUnitStore::RemoveAll() {
    if (!m_units.empty()) m_changed = true;
    m_forms.clear();
    m_slots.Clear();
    // The units go, and after them the arena they lay in: a store emptied and filled again keeps no
    // room of the old units.
    auto arena = std::make_unique<CArena>();
    // Declared after the local arena and therefore destroyed before it: once swapped, these two
    // hold the old units and the memory they lie in.
    UnitList units{CArenaAllocator<CLeverageUnit>(*arena)};
    m_units.swap(units);
    m_arena.swap(arena);
}
