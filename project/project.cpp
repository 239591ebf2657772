/*
 * Keeps the open project's store, storage object and two lookup tables in step while files are
 * added, removed or replaced. The resource index holds pointers into the store, so its rows must
 * go before the resources they point to; the filter index holds copies of flags and is rebuilt
 * from the store after a change. Adding parses into a separate store and merges it on success,
 * while removing first has the editors closed and then clears index, store and storage object in
 * turn. The walks use the store's single iteration, so they must not be nested.
 */
#include "project/project.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "model/logging.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "model/textfuncs.h"
#include "parsing/script/passprogress.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "project/parsedriver.h"
#include "resources/stringids.h"

namespace {

// Resources of these kinds are single entries, which the indexes group into rows by file instead
// of giving each its own row.
bool IsEntryKind(int kind) {
    return kind == TypeStringTable || kind == TypeHashDefine;
}

// The row of the whole kind: 1 for the conditional list, 0 for the main one.
std::int32_t KindRow(const CResourceObject& entry) {
    return entry.GetConditional() ? 1 : 0;
}

} // namespace

// The storage object receives the project before the store exists, so its constructor may keep the
// reference but not use the project.
CProject::CProject()
    : m_pDatabase(std::make_unique<CProjectDatabase>(*this)),
      m_pStore(std::make_unique<CResourceStore>(0, false)) {
    Reset();
}

// The store is emptied while the storage object is still alive. Closing writes nothing, so
// whatever is to be kept must have been saved earlier.
CProject::~CProject() {
    Reset();
    ClearResourceIndex();
    m_pDatabase->Close();
}

// Vendor, version, folders, leverage sources and the modified flag keep their values.
void CProject::Reset() {
    m_pStore->RemoveAll();
    m_strName.clear();
    m_bNoSourceFiles = true;
    ClearResourceIndex();
}

// When the target language is refused, the texts and the source language have already been taken
// over.
bool CProject::SetProperties(const std::string& name, const std::string& vendor, const std::string& version,
                             LCID sourceLcid, LCID targetLcid) {
    m_strName = name;
    m_strVendor = vendor;
    m_strVersion = version;
    m_pStore->SetSourceLanguage(sourceLcid);
    return m_pStore->SetTargetLanguage(targetLcid);
}

LCID CProject::GetSourceLcid() const {
    return m_pStore->GetSourceLcid();
}

LCID CProject::GetTargetLcid() const {
    return m_pStore->GetTargetLcid();
}

// Equal source and target languages do not match, even when the caller passes the same pair.
bool CProject::MatchesLanguages(LCID sourceLcid, LCID targetLcid) const {
    const LCID source = GetSourceLcid();
    const LCID target = GetTargetLcid();
    return IsValidLocaleId(source) && IsValidLocaleId(target) && source == sourceLcid &&
           target == targetLcid && source != target;
}

// The walk stops at the first modified resource and stores the answer in the flag, so later calls
// return without walking. It restarts the store's iteration and must not be called from inside
// another walk.
bool CProject::IsModified() {
    if (m_bModified || m_leverageSources.changed) return true;
    m_pStore->BeginIteration(RK_ALL);
    while (CResourceObject* r = m_pStore->GetNextResource())
        if (r->IsModified()) {
            m_bModified = true;
            return true;
        }
    return false;
}

bool CProject::HasFiles() const {
    return !m_pStore->GetFileNames().empty();
}

// ---- indexes ----

void CProject::RegisterResource(const CResourceKey& key, CIndexValue value) {
    // A second registration under the same key replaces the first value.
    m_resourceIndex[key.KeyType][key.KeyNumber] = value;
}

// Uses find at both levels, so asking for an unknown key does not add empty rows to the index.
std::optional<CIndexValue> CProject::LookupResource(const CResourceKey& key) const {
    auto kind = m_resourceIndex.find(key.KeyType);
    if (kind == m_resourceIndex.end()) return std::nullopt;
    auto row = kind->second.find(key.KeyNumber);
    if (row == kind->second.end()) return std::nullopt;
    return row->second;
}

// A miss triggers the storage object's loader but still answers nothing for this call; only string
// tables fall back to the row of the whole kind, and #define entries have neither fallback nor
// loader.
std::optional<CIndexValue> CProject::FindResource(const CResourceKey& key) {
    if (auto found = LookupResource(key)) return found;
    switch (key.KeyType) {
    case TypeStringTable:
        if (auto whole = LookupResource(CResourceKey(0, 0, TypeStringTable))) return whole;
        m_pDatabase->LoadStringEntries(key.KeyNumber);
        return std::nullopt;
    case TypeHashDefine:
        return std::nullopt;
    default:
        m_pDatabase->LoadResource(key.KeyNumber);
        return std::nullopt;
    }
}

// The row number packs file and list as file id * 2 + 1 for conditional entries, or + 0 for the
// main list: 7 means the conditional entries of file 3, 6 its main ones. Rows 0 and 1 cover all
// files. The returned pointers still belong to the store and are valid only as long as their
// resources stay there.
std::unique_ptr<std::list<CResourceObject*>> CProject::GetSubItems(const CResourceKey& key) {
    if (!IsEntryKind(key.KeyType)) return nullptr;
    // Called for its loading only; the value found is not needed.
    FindResource(key);
    const bool conditional = (key.KeyNumber & 1) != 0;
    const CResourceStore::ResourceList& from =
        conditional ? m_pStore->GetConditional() : m_pStore->GetResources(key.KeyType);
    auto list = std::make_unique<std::list<CResourceObject*>>();
    for (CResourceObject* r : from) {
        // The conditional list holds several kinds together, so the kind is checked for each
        // resource.
        if (r->GetTypeCode() != key.KeyType) continue;
        if (key.KeyNumber < 2 || r->GetFileId() == key.KeyNumber / 2) list->push_back(r);
    }
    return list;
}

void CProject::ClearResourceIndex() {
    m_resourceIndex.clear();
}

// The old rows must go first, because building only adds bits to entry rows and would keep states
// that no longer occur.
void CProject::RefreshFilterIndex(CPassProgress* progress) {
    m_filterIndex.clear();
    BuildFilterIndex(progress);
}

void CProject::BuildFilterIndex(CPassProgress* progress) {
    m_pStore->BeginIteration(RK_ALL);
    while (CResourceObject* r = m_pStore->GetNextResource()) {
        if (progress) progress->TurnInWalk();
        const CResourceKey key = r->GetKey();
        // Brings the flags up to date before they are copied into the index.
        if (r->IsModified()) r->UpdateFlags();
        const CFlags& flags = r->GetFlags();
        auto& rows = m_filterIndex[key.KeyType];
        if (!IsEntryKind(key.KeyType)) {
            rows[key.KeyNumber] = flags;
            continue;
        }
        // Each entry counts in two rows: a conditional entry with key number 7 goes into row 1 for
        // the whole kind and row 7 for its file.
        for (std::int32_t row : {KindRow(*r), key.KeyNumber}) {
            auto [it, added] = rows.try_emplace(row, flags);
            // The union of the bits, so a row has a state as soon as one of its entries has it:
            // bits 01 and 10 give 11.
            if (!added) it->second = CFlags(it->second.GetBits() | flags.GetBits());
        }
    }
}

// When false is returned, the caller's flags are left as they were.
bool CProject::GetFilterState(const CResourceKey& key, CFlags& flags) const {
    auto kind = m_filterIndex.find(key.KeyType);
    if (kind == m_filterIndex.end()) return false;
    auto row = kind->second.find(key.KeyNumber);
    if (row == kind->second.end()) return false;
    flags = row->second;
    return true;
}

// ---- files ----

void CProject::LoadResources(const CRunContext& run) {
    CProjectDatabase& database = *m_pDatabase;
    CResourceStore& store = *m_pStore;
    run.App().RunWorkerPass(
        [&database, &store] {
            // The loaders find nothing: every resource is in memory already.
            store.BeginIteration(RK_ALL);
            while (CResourceObject* r = store.GetNextResource()) {
                if (r->GetTypeCode() == TypeStringTable)
                    database.LoadStringEntries(r->GetNumber());
                else
                    database.LoadResource(r->GetNumber());
            }
        },
        IDS_LOADING_RESOURCES);
    run.App().CloseAllEditors();
}

bool CProject::AddFiles(const CRunContext& run, const std::vector<std::string>& files, LCID language,
                        BinaryParseMode parseMode) {
    if (files.empty()) return false;
    LogMessageId(run, IDS_READING_SOURCE_FILES);
    std::vector<std::string> toParse;
    const auto& present = m_pStore->GetFileNames();
    for (const std::string& file : files) {
        // The store's map is compared by path and by key, both without regard to ASCII case, so
        // another spelling in upper or lower case is still recognised.
        const bool known = std::any_of(present.begin(), present.end(), [&](const auto& entry) {
            return EqualsNoCaseAscii(entry.second, file) || EqualsNoCaseAscii(entry.first, file);
        });
        if (known)
            ReportParseError(
                run, resmodel::Format(LoadResString(IDS_FILE_ALREADY_IN_PROJECT).c_str(), file.c_str()),
                sevAlert);
        else
            toParse.push_back(file);
    }
    auto added = std::make_unique<CResourceStore>(GetSourceLcid(), false);
    CSourceFileParser parser(run, this);
    // Parsing goes into a store of its own, so a cancelled or failed run adds no resources to the
    // project.
    if (!parser.Run(*added, toParse, language, parseMode, IDS_PARSING_SOURCE_FILES)) return false;
    m_pStore->AddResourcesFrom(*added);
    RefreshFilterIndex();
    m_pDatabase->EndUpdate();
    m_bNoSourceFiles = false;
    return true;
}

// Follows the pointers in the rows to find each resource's file, so it must run while the
// resources still exist.
void CProject::RemoveFromIndex(const std::unordered_set<std::int32_t>& fileIds) {
    for (auto& [kind, rows] : m_resourceIndex) {
        const bool entries = IsEntryKind(kind);
        std::erase_if(rows, [&](const auto& row) {
            if (entries) {
                // For entries the stored value is the row number, so 7 / 2 gives file 3. A row
                // holding the other type of value yields null here and is kept.
                const auto* number = std::get_if<std::int32_t>(&row.second);
                // Rows 0 and 1 stand for the whole kind; they stay.
                return number && *number >= 2 && fileIds.count(*number / 2) != 0;
            }
            const auto* resource = std::get_if<CResourceObject*>(&row.second);
            return resource && *resource &&
                   fileIds.count(std::int32_t((*resource)->GetIdentifier().GetFileKey())) != 0;
        });
    }
}

void CProject::RemoveFiles(const CRunContext& run, const std::vector<std::string>& files) {
    if (files.empty()) return;
    // Editors must store their edits and close before the resources they show are removed.
    LoadResources(run);
    run.App().RunWorkerPass(
        [this, &run, &files] {
            // One walk of the index for the whole list: a file is the same file in any spelling, so
            // its registered id stands for its name.
            std::unordered_set<std::int32_t> fileIds;
            // An id of 0 means that the file is not registered, and it is left out of the set.
            for (const std::string& file : files)
                if (const std::int32_t id = m_pDatabase->GetFileId(run.Files(), file)) fileIds.insert(id);
            RemoveFromIndex(fileIds);
            for (const std::string& file : files) {
                m_pStore->RemoveResourcesOfFile(file, run.Files());
                m_pDatabase->RemoveFile(file);
            }
        },
        IDS_REMOVING_FILES);
    // Bits of a removed entry cannot be taken out of a combined row, so the whole index is built
    // again.
    RefreshFilterIndex();
    m_bModified = true;
    if (m_pStore->GetFileNames().empty()) m_bNoSourceFiles = true;
}

// A null store leaves the project unchanged. The indexes are emptied before the assignment
// destroys the old store, and the filter index stays empty until it is built again. References
// obtained earlier from GetStore become invalid.
void CProject::ReplaceStore(std::unique_ptr<CResourceStore> store) {
    if (!store) return;
    ClearResourceIndex();
    m_filterIndex.clear();
    m_pStore = std::move(store);
}
