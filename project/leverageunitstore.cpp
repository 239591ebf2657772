#include "project/leverageunitstore.h"

#include "model/logging.h"
#include "model/runcontext.h"

CLeverageUnitStore::~CLeverageUnitStore() {
    try {
        Close();
    } catch (...) {
    }
}

bool CLeverageUnitStore::Open(const std::string& path, CFileTable& files, std::string& error) {
    CLeverageUnitStore fresh;
    CLevFileHeader header;
    if (!levfile::Read(path, header, fresh, files, error)) return false;
    m_files = &files;
    m_units = std::move(fresh.m_units);
    m_forms = std::move(fresh.m_forms);
    m_header = header;
    m_path = path;
    m_changed = false;
    return true;
}

bool CLeverageUnitStore::Restore(const std::string& bytes, const std::string& name, CFileTable& files,
                                 std::string& error) {
    CLeverageUnitStore fresh;
    CLevFileHeader header;
    if (!levfile::Parse(bytes, name, header, fresh, files, error)) return false;
    m_files = &files;
    m_units = std::move(fresh.m_units);
    m_forms = std::move(fresh.m_forms);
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

bool CLeverageUnitStore::Add(const CLeverageUnit& unit) {
    return Add(CLeverageUnit(unit));
}

bool CLeverageUnitStore::Add(CLeverageUnit&& unit) {
    FormEntry& entry = m_forms[unit.GetSourceForm().GetText()];
    std::int32_t& slot = entry.byKind[static_cast<std::size_t>(unit.GetKind())];
    if (slot == kNone) {
        slot = static_cast<std::int32_t>(m_units.size());
        m_units.push_back(std::make_unique<CLeverageUnit>(std::move(unit)));
    } else {
        *m_units[static_cast<std::size_t>(slot)] = std::move(unit);
    }
    entry.latest = slot;
    m_changed = true;
    return true;
}

const CLeverageUnit* CLeverageUnitStore::Lookup(const std::string& form, int kind, bool anyKind) const {
    const auto it = m_forms.find(form);
    if (it == m_forms.end()) return nullptr;
    std::int32_t index = kNone;
    if (anyKind)
        index = it->second.latest;
    else if (kind >= TextHashDefine && kind <= TextUnknown)
        index = it->second.byKind[static_cast<std::size_t>(kind)];
    return index == kNone ? nullptr : m_units[static_cast<std::size_t>(index)].get();
}

void CLeverageUnitStore::Reserve(std::size_t count) {
    m_units.reserve(count);
    m_forms.reserve(count);
}

void CLeverageUnitStore::RemoveAll() {
    if (!m_units.empty()) m_changed = true;
    m_forms.clear();
    m_units.clear();
}
