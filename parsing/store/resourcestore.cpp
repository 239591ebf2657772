// The resource store: lists, iteration, merging and the file table of a set of parsed files.
#include "parsing/store/resourcestore.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/runcontext.h"
#include "model/stringtable.h"
#include "model/textfuncs.h"
#include "parsing/script/passprogress.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// The order a walk of a store meets the lists in, which every output made by walking a store shows (the
// workspace, the reports, a project file's numbering). Each kind has its place, and the conditional list
// walks between the icons and the accelerators.
constexpr int kConditionalStage = -1;
constexpr int kWalkOrder[] = {TypeDialog,      TypeMenu,       TypeStringTable,   TypeUserResource,
                              TypeVersionInfo, TypeHashDefine, TypeDlgInit,       TypeBitmap,
                              TypeCursor,      TypeIcon,       kConditionalStage, TypeAccelerator};

static_assert(std::size(kWalkOrder) == CResourceStore::kWalkStages && HoldsEveryKindOnce(kWalkOrder) &&
                  std::count(std::begin(kWalkOrder), std::end(kWalkOrder), kConditionalStage) == 1,
              "a walk of the store meets each kind's list and the conditional list once");

constexpr int kUserStage =
    int(std::find(std::begin(kWalkOrder), std::end(kWalkOrder), TypeUserResource) - std::begin(kWalkOrder));
constexpr int kConditionalIndex =
    int(std::find(std::begin(kWalkOrder), std::end(kWalkOrder), kConditionalStage) - std::begin(kWalkOrder));

// The mask bit that selects a stage's list.
std::uint32_t StageMask(int stage) {
    const int code = kWalkOrder[stage];
    return code == kConditionalStage ? std::uint32_t(RK_CONDITIONAL) : KindMaskOfType(code);
}

} // namespace

// The image file of a bitmap, cursor or icon resource; empty for every other resource.
std::string GetImageFilePath(const CResourceObject& resource);

CResourceStore::CResourceStore(LCID sourceLcid, bool scratch)
    : m_sourceLcid(sourceLcid), m_bScratch(scratch) {}

CResourceStore::~CResourceStore() {
    RemoveAll();
}

CArena& CResourceStore::Arena() {
    if (!m_arena) m_arena = std::make_shared<CArena>();
    return *m_arena;
}

// ---------------------------------------------------------------------------------------------------
// Languages

bool CResourceStore::SetSourceLanguage(LCID lcid) {
    if (IsValidLocaleId(m_sourceLcid) && lcid != m_sourceLcid && !m_fileNames.empty()) return false;
    m_sourceLcid = lcid;
    return true;
}

bool CResourceStore::SetTargetLanguage(LCID lcid) {
    if (!IsValidLocaleId(lcid)) return false;
    if (IsValidLocaleId(m_targetLcid)) return lcid == m_targetLcid;
    m_targetLcid = lcid;
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Lists

CResourceStore::ResourceList* CResourceStore::ListOfType(int typeCode) {
    const CResourceKindInfo* kind = FindResourceKind(typeCode);
    // A kind without a list name is kept in one list per type name.
    if (!kind || !kind->listName) return nullptr;
    return &m_kindLists[std::size_t(typeCode)];
}

const CResourceStore::ResourceList& CResourceStore::GetResources(int typeCode) const {
    static const ResourceList kNoList;
    const ResourceList* list = const_cast<CResourceStore*>(this)->ListOfType(typeCode);
    return list ? *list : kNoList;
}

CResourceStore::ResourceList* CResourceStore::StageList(int stage) {
    const int code = kWalkOrder[stage];
    return code == kConditionalStage ? &m_conditional : ListOfType(code);
}

void CResourceStore::AddResource(CResourceObject* resource, const std::string& userType) {
    if (!resource) return;
    if (resource->GetConditional()) {
        m_conditional.push_back(resource);
        return;
    }
    if (resource->GetTypeCode() == 3) {
        m_userResources[userType].push_back(resource);
        return;
    }
    if (ResourceList* list = ListOfType(resource->GetTypeCode())) {
        list->push_back(resource);
        return;
    }
    delete resource;
}

void CResourceStore::DeleteList(ResourceList& list) {
    for (CResourceObject* r : list)
        delete r;
    list.clear();
}

// ---------------------------------------------------------------------------------------------------
// Iteration

bool CResourceStore::AdvanceToStage(Walk& walk, int stage) {
    for (; stage < kWalkStages; ++stage) {
        if (!(walk.mask & StageMask(stage))) continue;
        if (stage == kUserStage) {
            for (walk.typePos = m_userResources.begin(); walk.typePos != m_userResources.end();
                 ++walk.typePos)
                if (!walk.typePos->second.empty()) break;
            if (walk.typePos == m_userResources.end()) continue;
            walk.stage = kUserStage;
            walk.list = &walk.typePos->second;
            walk.index = 0;
            return true;
        }
        ResourceList* list = StageList(stage);
        if (list->empty()) continue;
        walk.stage = stage;
        walk.list = list;
        walk.index = 0;
        return true;
    }
    walk.stage = kWalkStages;
    walk.list = nullptr;
    return false;
}

void CResourceStore::BeginWalk(Walk& walk, std::uint32_t mask) {
    walk.mask = mask;
    AdvanceToStage(walk, 0);
}

CResourceObject* CResourceStore::NextInWalk(Walk& walk) {
    while (walk.stage < kWalkStages) {
        if (walk.index >= walk.list->size()) {
            if (walk.stage == kUserStage) {
                // The next non-empty list of another type name.
                for (++walk.typePos; walk.typePos != m_userResources.end(); ++walk.typePos)
                    if (!walk.typePos->second.empty()) break;
                if (walk.typePos != m_userResources.end()) {
                    walk.list = &walk.typePos->second;
                    walk.index = 0;
                    continue;
                }
            }
            AdvanceToStage(walk, walk.stage + 1);
            continue;
        }
        CResourceObject* r = (*walk.list)[walk.index++];
        if (walk.stage == kConditionalIndex && !(KindMaskOfType(r->GetTypeCode()) & walk.mask)) continue;
        return r;
    }
    return nullptr;
}

void CResourceStore::BeginIteration(std::uint32_t mask) {
    BeginWalk(m_walk, mask);
}

CResourceObject* CResourceStore::GetNextResource() {
    return NextInWalk(m_walk);
}

int CResourceStore::CountResources(std::uint32_t mask) {
    int count = 0;
    BeginIteration(mask);
    while (GetNextResource())
        ++count;
    return count;
}

namespace {

// A list this long is counted in slices, each but the first on a thread of its own into a map of its
// own, the first on the caller's thread, which turns the progress between its resources and while it
// waits for the others. A count reads the resources; it writes only what a resource keeps of its own
// words (CResourceObject::SetCachedWordCount), which no other slice touches. A few hundred dialogs or
// menus hold thousands of texts, as many as thousands of string-table entries: their lists are
// sliced too (the count of a large update's dialogs took the window's thread tens of milliseconds
// alone, beside three idle threads).
constexpr std::size_t kSlicedCountLength = 512;
constexpr std::size_t kCountSlices = 4;

void AddCounts(CWordCountMap& into, const CWordCountMap& from) {
    for (const auto& [key, unit] : from) {
        CWordCountUnit& sum = into.try_emplace(key, unit.fileName).first->second;
        sum.sourceWords += unit.sourceWords;
        sum.targetWords += unit.targetWords;
        sum.translatedSourceWords += unit.translatedSourceWords;
    }
}

void CountInSlices(std::span<CResourceObject* const> list, CWordCountMap& wordCounts,
                   CPassProgress& progress) {
    const std::size_t sliceLength = (list.size() + kCountSlices - 1) / kCountSlices;
    std::vector<CWordCountMap> counts;
    std::vector<std::future<void>> others;
    counts.reserve(kCountSlices);
    for (std::size_t start = sliceLength; start < list.size(); start += sliceLength) {
        const std::span<CResourceObject* const> slice =
            list.subspan(start, std::min(sliceLength, list.size() - start));
        CWordCountMap& into = counts.emplace_back(wordCounts.Files());
        others.push_back(std::async(std::launch::async, [slice, &into] {
            for (CResourceObject* r : slice)
                r->CountWords(into);
        }));
    }
    for (CResourceObject* r : list.first(sliceLength)) {
        r->CountWords(wordCounts);
        progress.TurnInWalk();
    }
    for (std::future<void>& other : others) {
        progress.TurnUntilReady(other);
        other.get();
    }
    for (const CWordCountMap& count : counts)
        AddCounts(wordCounts, count);
}

} // namespace

void CResourceStore::CountWords(const CRunContext& run, CWordCountMap& wordCounts) {
    enum { Dialogs, Menus, Strings, Defines, Versions, User, Conditional };
    const bool* on = m_countSwitches;
    // The kinds each switch before Conditional selects, by their mask bits.
    const std::uint32_t selects[] = {
        RK_DIALOGS | RK_DLGINITS, RK_MENUS, RK_STRINGS, RK_DEFINES, RK_VERSIONS, RK_USER};
    static_assert(std::size(selects) == Conditional);
    std::uint32_t selectable = 0, counted = 0;
    for (std::size_t i = 0; i < std::size(selects); ++i) {
        selectable |= selects[i];
        if (on[i]) counted |= selects[i];
    }
    // A count inside a command with a progress dialog (an update's report) lets it handle its events.
    CPassProgress progress(run.App(), 0);
    auto count = [&](CResourceObject* r) {
        r->CountWords(wordCounts);
        progress.TurnInWalk();
    };
    auto countList = [&](ResourceList& list) {
        if (list.size() >= kSlicedCountLength) return CountInSlices(list, wordCounts, progress);
        for (CResourceObject* r : list)
            count(r);
    };
    if (on[Menus]) {
        LogMessageId(run, IDS_COUNTING_MENUS);
        countList(m_kindLists[TypeMenu]);
    }
    if (on[Dialogs]) {
        LogMessageId(run, IDS_COUNTING_DIALOGS);
        countList(m_kindLists[TypeDialog]);
        LogMessageId(run, IDS_COUNTING_DLGINIT_RESOURCES);
        countList(m_kindLists[TypeDlgInit]);
    }
    if (on[Strings]) {
        LogMessageId(run, IDS_COUNTING_STRING_TABLES);
        countList(m_kindLists[TypeStringTable]);
    }
    if (on[Versions]) {
        LogMessageId(run, IDS_COUNTING_VERSION_INFO_STRINGS);
        countList(m_kindLists[TypeVersionInfo]);
    }
    if (on[User]) {
        LogMessageId(run, IDS_COUNTING_OTHER_RESOURCES);
        for (auto& [type, list] : m_userResources)
            countList(list);
    }
    if (on[Defines]) {
        LogMessageId(run, IDS_COUNTING_DEFINE_TEXT);
        countList(m_kindLists[TypeHashDefine]);
    } else {
        for (CResourceObject* r : m_kindLists[TypeHashDefine])
            if (static_cast<CHashDefineResource*>(r)->GetState()) count(r);
    }
    if (on[Conditional]) {
        LogMessageId(run, IDS_COUNTING_APPLICABLE_CONDITIONAL_RESOURCES);
        for (CResourceObject* r : m_conditional) {
            // A kind no switch selects is always counted.
            const std::uint32_t kind = KindMaskOfType(r->GetTypeCode());
            if (!(kind & selectable) || (kind & counted)) count(r);
        }
    }
}

void CResourceStore::GetStringStats(int type, int selector, int& words, int& count) {
    words = 0;
    count = 0;
    if (type != 2 && type != 5) return;
    ResourceList& list = (selector & 1) ? m_conditional : m_kindLists[std::size_t(type)];
    const int fileId = selector >> 1;
    for (CResourceObject* r : list) {
        if (r->GetTypeCode() != type) continue;
        if (fileId != 0 && r->GetFileId() != fileId) continue;
        ++count;
        words += r->GetWordCount(true);
    }
}

// ---------------------------------------------------------------------------------------------------
// Files

void CResourceStore::RegisterSourceFile(const std::string& path) {
    m_fileNames[AsciiUpper(path)] = path;
}

void CResourceStore::RegisterIncludedFile(const std::string& includer, const std::string& included) {
    m_includeRelations[AsciiUpper(includer)].push_front(included);
}

std::string CResourceStore::GetCommonSourceFolder(const CFileTable& files) {
    return GetCommonSourceFolder(files, GetFilesBetween(files));
}

std::string CResourceStore::GetCommonSourceFolder(const CFileTable& files,
                                                  const std::vector<std::string>& between) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    auto add = [&](const std::string& name) {
        if (name.empty()) return;
        const std::string normal = std::filesystem::path(name).lexically_normal().generic_string();
        if (seen.insert(AsciiUpper(normal)).second) names.push_back(normal);
    };
    // Resources share a few files: each file's name is looked at once.
    std::unordered_set<DWORD> keys;
    BeginIteration(RK_ALL);
    while (CResourceObject* r = GetNextResource()) {
        const CTextPiece& identifier = r->GetIdentifier();
        if (keys.insert(identifier.GetFileKey()).second) add(identifier.GetFileName(files));
        add(GetImageFilePath(*r));
    }
    for (const std::string& path : between)
        add(path);
    return GetCommonFolder(names);
}

std::vector<std::string> CResourceStore::GetFilesBetween(const CFileTable& files) {
    std::unordered_set<std::string> holding;
    std::unordered_set<DWORD> keys;
    BeginIteration(RK_ALL);
    while (CResourceObject* r = GetNextResource()) {
        const CTextPiece& identifier = r->GetIdentifier();
        if (keys.insert(identifier.GetFileKey()).second)
            holding.insert(AsciiUpper(identifier.GetFileName(files)));
    }
    // Each file as it was spelt where it was named.
    std::map<std::string, std::string> spelling(m_fileNames.begin(), m_fileNames.end());
    for (const auto& [includer, included] : m_includeRelations)
        for (const std::string& path : included)
            spelling.emplace(AsciiUpper(path), path);
    // Whether a file holds a resource or includes one that leads to one; a file met again on its own
    // chain (an include cycle) leads nowhere through that way.
    std::map<std::string, bool> leads;
    std::function<bool(const std::string&)> leadsToResources = [&](const std::string& key) {
        if (holding.count(key)) return true;
        auto known = leads.find(key);
        if (known != leads.end()) return known->second;
        leads[key] = false;
        bool found = false;
        auto relation = m_includeRelations.find(key);
        if (relation != m_includeRelations.end())
            for (const std::string& path : relation->second)
                found = leadsToResources(AsciiUpper(path)) || found;
        return leads[key] = found;
    };
    std::vector<std::string> between;
    for (const auto& [includer, included] : m_includeRelations) {
        if (holding.count(includer) || !leadsToResources(includer)) continue;
        auto name = spelling.find(includer);
        between.push_back(name != spelling.end() ? name->second : includer);
    }
    return between;
}

// ---------------------------------------------------------------------------------------------------
// Merging, sharing and removing

void CResourceStore::KeepArena(std::shared_ptr<CArena> arena) {
    if (arena && arena != m_arena &&
        std::find(m_takenArenas.begin(), m_takenArenas.end(), arena) == m_takenArenas.end())
        m_takenArenas.push_back(std::move(arena));
}

void CResourceStore::AddResourcesFrom(CResourceStore& other) {
    if (&other == this) return;
    std::unordered_map<DWORD, std::unordered_set<std::uint32_t>> local;
    BeginIteration(RK_ALL);
    while (CResourceObject* r = GetNextResource())
        if (r->IsFromScript())
            local[r->GetIdentifier().GetFileKey()].insert(r->GetIdentifier().GetStartLine());
    auto isDuplicate = [&](CResourceObject* r) {
        if (!r->IsFromScript()) return false;
        auto it = local.find(r->GetIdentifier().GetFileKey());
        return it != local.end() && it->second.count(r->GetIdentifier().GetStartLine()) != 0;
    };
    auto take = [&](ResourceList& from, ResourceList* to) {
        for (CResourceObject* r : from) {
            if (isDuplicate(r))
                m_duplicates.push_back(r);
            else if (to)
                to->push_back(r);
            else
                delete r; // a resource of no kind
        }
        from.clear();
    };
    // Every kind's list in the order of a walk, then the conditional list.
    for (const int code : kWalkOrder) {
        if (code == TypeUserResource) {
            for (auto& [type, list] : other.m_userResources)
                take(list, &m_userResources[type]);
            other.m_userResources.clear();
        } else if (code != kConditionalStage) {
            take(other.m_kindLists[std::size_t(code)], &m_kindLists[std::size_t(code)]);
        }
    }
    take(other.m_conditional, &m_conditional);
    // Resources made in the other store's arenas now stand in this one's lists.
    KeepArena(other.m_arena);
    for (const std::shared_ptr<CArena>& arena : other.m_takenArenas)
        KeepArena(arena);
    for (auto& [key, list] : other.m_includeRelations)
        m_includeRelations[key] = std::move(list);
    other.m_includeRelations.clear();
    for (const auto& [key, path] : other.m_fileNames)
        m_fileNames[key] = path;
    m_pageMap.Replace(other.m_pageMap);
    // A user type whose list stayed empty (every resource a duplicate) is not kept.
    for (auto it = m_userResources.begin(); it != m_userResources.end();)
        it = it->second.empty() ? m_userResources.erase(it) : std::next(it);
}

void CResourceStore::CopyResourcesTo(CResourceStore& target,
                                     const std::map<std::string, std::string>& exclusions, bool scripts,
                                     const CFileTable& files) {
    // The resources share a few files: each file's name is looked up and compared once.
    std::unordered_map<DWORD, bool> excluded;
    auto isExcluded = [&](const CTextPiece& identifier) {
        const auto [known, added] = excluded.try_emplace(identifier.GetFileKey(), false);
        if (added) known->second = exclusions.count(AsciiUpper(identifier.GetFileName(files))) != 0;
        return known->second;
    };
    auto passes = [&](CResourceObject* r) {
        return r->IsFromScript() == scripts && !isExcluded(r->GetIdentifier());
    };
    BeginIteration(RK_ALL_UNCONDITIONAL);
    while (CResourceObject* r = GetNextResource()) {
        if (!passes(r)) continue;
        if (r->GetTypeCode() == 3)
            target.m_userResources[m_walk.typePos->first].push_back(r);
        else if (ResourceList* list = target.ListOfType(r->GetTypeCode()))
            list->push_back(r);
    }
    for (CResourceObject* r : m_conditional)
        if (passes(r)) target.m_conditional.push_back(r);
    std::unordered_set<DWORD> named;
    target.BeginIteration(RK_ALL);
    while (CResourceObject* r = target.GetNextResource()) {
        const CTextPiece& identifier = r->GetIdentifier();
        if (!named.insert(identifier.GetFileKey()).second || isExcluded(identifier)) continue;
        const std::string name = identifier.GetFileName(files);
        target.m_fileNames[AsciiUpper(name)] = name;
    }
    target.m_pageMap.Replace(m_pageMap);
}

void CResourceStore::DetachAll() {
    for (ResourceList& list : m_kindLists)
        list.clear();
    m_conditional.clear();
    m_userResources.clear();
    m_walk.stage = kWalkStages;
}

void CResourceStore::RemoveAll() {
    for (ResourceList& list : m_kindLists)
        DeleteList(list);
    DeleteList(m_conditional);
    for (auto& [type, list] : m_userResources)
        DeleteList(list);
    m_userResources.clear();
    m_includeRelations.clear();
    m_fileNames.clear();
    m_pageMap.Clear();
    m_sourceLcid = 0;
    m_targetLcid = 0;
    m_positionIndex.clear();
    DeleteList(m_duplicates);
    m_walk.stage = kWalkStages;
}

void CResourceStore::RemoveResourcesOfFile(const std::string& path, const CFileTable& files) {
    const DWORD key = files.Find(path);
    auto removeFrom = [&](ResourceList& list) {
        std::erase_if(list, [&](CResourceObject* r) {
            if (key == 0 || r->GetIdentifier().GetFileKey() != key) return false;
            delete r;
            return true;
        });
    };
    for (ResourceList& list : m_kindLists)
        removeFrom(list);
    removeFrom(m_conditional);
    for (auto it = m_userResources.begin(); it != m_userResources.end();) {
        removeFrom(it->second);
        it = it->second.empty() ? m_userResources.erase(it) : std::next(it);
    }
    m_fileNames.erase(AsciiUpper(path));
    m_includeRelations.erase(AsciiUpper(path));
}

namespace {
// The key under which a kept resource's identifier is found: its kind, the language of the comparison and
// the text as compared there.
std::string SameResourceKey(int typeCode, LCID language, std::string_view text) {
    return std::to_string(typeCode) + ':' + std::to_string(language) + ':' +
           CTextPiece::NoCaseKey(text, language);
}
} // namespace

void CResourceStore::RemoveConditionalDuplicates() {
    // Each resource drops the later ones that are the same; the first of each stays in its place. A
    // resource is the same as a kept one only when their kinds and identifiers match (IsSameResource
    // compares more on top): the kept ones are found by the keys of their identifier's text and symbol,
    // so that each resource meets only the kept ones it may be the same as.
    std::unordered_map<std::string, ResourceList> keptByKey;
    std::vector<LCID> languages; // of the kept identifiers
    auto isDuplicate = [&](const CResourceObject& r) {
        const std::vector<std::string_view> texts = r.GetIdentifier().NoCaseTexts();
        for (LCID language : languages)
            for (std::string_view text : texts) {
                const auto found = keptByKey.find(SameResourceKey(r.GetTypeCode(), language, text));
                if (found == keptByKey.end()) continue;
                for (const CResourceObject* kept : found->second)
                    if (kept->IsSameResource(r)) return true;
            }
        return false;
    };
    auto keep = [&](CResourceObject* r) {
        const CTextPiece& id = r->GetIdentifier();
        const LCID language = id.GetLanguage();
        if (std::find(languages.begin(), languages.end(), language) == languages.end())
            languages.push_back(language);
        for (std::string_view text : id.NoCaseTexts()) {
            ResourceList& bucket = keptByKey[SameResourceKey(r->GetTypeCode(), language, text)];
            if (bucket.empty() || bucket.back() != r) bucket.push_back(r);
        }
    };
    std::size_t stay = 0;
    for (CResourceObject* r : m_conditional) {
        if (isDuplicate(*r)) {
            delete r;
            continue;
        }
        keep(r);
        m_conditional[stay++] = r;
    }
    m_conditional.resize(stay);
}

bool CResourceStore::IndexPosition(const CTextPiece& id) {
    return !m_positionIndex[id.GetFileKey()].Insert(id.GetStartLine());
}

void CResourceStore::FileNewResource(CResourceObject* resource, bool duplicate, bool inactive,
                                     const std::string& userType) {
    if (duplicate)
        m_duplicates.push_back(resource);
    else if (inactive)
        m_conditional.push_back(resource);
    else if (resource->GetTypeCode() == 3)
        m_userResources[userType].push_back(resource);
    else if (ResourceList* list = ListOfType(resource->GetTypeCode()))
        list->push_back(resource);
}

CHashDefineResource* CResourceStore::FindHashDefine(const std::string& name) {
    for (CResourceObject* r : m_kindLists[TypeHashDefine])
        if (r->GetIdentifier().GetText() == name) return static_cast<CHashDefineResource*>(r);
    return nullptr;
}

CResourceStore::ResourceList CResourceStore::TakeUserResources(const std::string& type) {
    ResourceList taken;
    auto it = m_userResources.find(type);
    if (it == m_userResources.end()) return taken;
    taken = std::move(it->second);
    m_userResources.erase(it);
    return taken;
}

CResourceStore::ResourceList
CResourceStore::TakeConditional(const std::function<bool(const CResourceObject&)>& take) {
    // The resources taken keep their order, and so do those that stay.
    const auto first = std::stable_partition(m_conditional.begin(), m_conditional.end(),
                                             [&](const CResourceObject* r) { return !take(*r); });
    ResourceList taken(first, m_conditional.end());
    m_conditional.erase(first, m_conditional.end());
    return taken;
}

bool CResourceStore::IsLineInactive(DWORD fileKey, std::uint32_t line) const {
    const auto file = m_conditionalLines.find(fileKey);
    if (file == m_conditionalLines.end()) return false;
    auto after = file->second.lower_bound(line);
    if (after == file->second.begin()) return false;
    return std::prev(after)->second;
}
