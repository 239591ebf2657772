// The store-wide passes of the translation operations: registration of replacements for regeneration,
// pairing of two stores' files, alignment with translated files, import of coordinates, update from an
// older store, leverage, pseudo-translation, quality check and filling a leverage memory.
//
// Alignment and update compare resources only inside groups of one file (alignment), one kind and one
// identifier, so scoring stays proportional to the group sizes, not to the size of the stores.
#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/arenascope.h"
#include "model/bestmatch.h"
#include "model/logging.h"
#include "model/pathfuncs.h"
#include "model/runcontext.h"
#include "model/settingswitches.h"
#include "model/textfuncs.h"
#include "model/translationjournal.h"
#include "model/update.h"
#include "model/userresource.h"
#include "parsing/script/parsemessages.h"
#include "parsing/script/passprogress.h"
#include "parsing/script/rcparser.h"
#include "parsing/store/resourcestore.h"
#include "parsing/translate/identifiergroups.h"
#include "parsing/translate/keptpagetranslator.h"
#include "parsing/translate/replacelist.h"
#include "parsing/translate/sharedcomparison.h"
#include "platform/core/asciicase.h"
#include "platform/core/hashslots.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

using ResourceVector = std::vector<CResourceObject*>;

// The switches of the settings groups read here.
namespace upd {
namespace s = switches::Updating;
constexpr SettingSwitchId Report = s::ReportNotMatching, Conditional = s::ConditionalResources,
                          Graphics = s::Graphics;
} // namespace upd

static_assert(std::size(kUpdateOrder) == TypeNone && HoldsEveryKindOnce(kUpdateOrder),
              "an update gives each kind one turn");
namespace pseudo {
constexpr SettingSwitchId Conditional = switches::PseudoTranslating::ConditionalResources;
} // namespace pseudo

bool ReportNotMatchingTranslating(const CRunContext& run) {
    return IsSwitchOn(run, switches::Translating::ReportNotMatching);
}
bool ReportNotMatchingUpdating(const CRunContext& run) {
    return IsSwitchOn(run, upd::Report);
}

std::string Text(UINT id) {
    return LoadResString(id);
}

// The journal of a pass that the progress dialog may cancel: the caller's active journal, when it keeps
// one over several passes, else one of the pass's own. Without a progress dialog nothing is noted.
class CPassJournal {
public:
    explicit CPassJournal(const CPassProgress& progress) : m_progress(progress) {
        if (!progress.CanBeCancelled()) return;
        m_journal = CTranslationJournal::Active();
        if (!m_journal) {
            m_scope.emplace(m_own);
            m_journal = &m_own;
        }
    }
    void Note(CResourceObject& resource) {
        if (m_journal) m_journal->Note(resource);
    }
    // True, with every noted change taken back, once Cancel was pressed.
    bool CancelledAndRestored() {
        if (!m_progress.Cancelled()) return false;
        if (m_journal) m_journal->Restore();
        return true;
    }

private:
    const CPassProgress& m_progress;
    CTranslationJournal m_own;
    std::optional<CTranslationJournal::CScope> m_scope;
    CTranslationJournal* m_journal = nullptr;
};

ResourceVector ToVector(const CResourceStore::ResourceList& list) {
    return ResourceVector(list.begin(), list.end());
}

// A resource an update matches by its data (an image).
bool IsImage(const CResourceObject* r) {
    const CResourceKindInfo* kind = FindResourceKind(r->GetTypeCode());
    return kind && kind->updatedByData;
}

// --- grouping ---

// kind -> identifier -> resources, in list order.
using KindGroups = std::map<int, std::map<std::string, ResourceVector>>;

void Group(const ResourceVector& list, std::map<DWORD, KindGroups>& byFile, bool byFileKey, bool dialogsOnly,
           DWORD forcedFile = 0, bool forceFile = false) {
    for (CResourceObject* r : list) {
        if (dialogsOnly && r->GetTypeCode() != TypeDialog) continue;
        DWORD file = forceFile ? forcedFile : (byFileKey ? r->GetIdentifier().GetFileKey() : 0);
        byFile[file][r->GetTypeCode()][r->GetIdentifier().GetSymbolOrText()].push_back(r);
    }
}

// A score whose contents and source file both correspond: taken over in the first round.
bool MatchesFully(int score) {
    constexpr int full = MatchBase | MatchSameFile;
    return (score & full) == full;
}

// A score that names a counterpart at all (same kind and identifier).
bool ReachesThreshold(int score) {
    return score >= MatchThreshold;
}

// A counterpart whose contents do not correspond: a possible mismatch.
bool ContentsDiffer(int score) {
    return !(score & MatchBase);
}

// The best-scoring candidate (the first of equal scores, so the walk ends at the first that reaches the
// highest score); between comparisons the waiting events are handled when due (on the thread of
// `progress`; a helper thread has none).
std::size_t BestCandidate(const CFileTable& files, const CResourceObject& r, const ResourceVector& candidates,
                          int& score, CPassProgress* progress) {
    const int highest = r.GetHighestMatchScore();
    std::size_t best = 0;
    score = r.GetMatchScore(*candidates[0], files);
    for (std::size_t i = 1; i < candidates.size() && score < highest; ++i) {
        if (progress) progress->Pump();
        int s = r.GetMatchScore(*candidates[i], files);
        if (s > score) {
            score = s;
            best = i;
        }
    }
    return best;
}

void ReportNoMatch(const CRunContext& run, const CResourceObject& r) {
    CResourceKey key = r.GetKey();
    ReportQaError(run,
                  FormatParseText(Text(IDS_NO_MATCHING_RESOURCE_WITH_ID).c_str(), r.GetTypeName().c_str(),
                                  r.GetIdText().c_str()),
                  &key);
}

void ReportTranslationOnly(const CRunContext& run, const CResourceObject& r) {
    CResourceKey key = r.GetKey();
    LogMessage(run,
               FormatParseText(Text(IDS_RESOURCE_ID_ONLY_IN_TRANSLATION).c_str(), r.GetTypeName().c_str(),
                               r.GetIdText().c_str()),
               &key);
}

void MatchGroup(const CRunContext& run, const ResourceVector& sources, const ResourceVector& translated,
                CUpdateList& list, bool quiet, bool dialogsOnly, CPassProgress& progress) {
    const bool report = ReportNotMatchingTranslating(run);
    ResourceVector candidates = translated;
    ResourceVector deferred;
    for (CResourceObject* r : sources) {
        if (candidates.empty()) {
            if (report) ReportNoMatch(run, *r);
            continue;
        }
        int score = 0;
        std::size_t best = BestCandidate(run.Files(), *r, candidates, score, &progress);
        if (MatchesFully(score)) {
            r->Align(*candidates[best], list, dialogsOnly);
            candidates.erase(candidates.begin() + static_cast<long>(best));
        } else {
            deferred.push_back(r);
        }
    }
    (void)quiet; // the resources' align hooks report on their own
    for (CResourceObject* r : deferred) {
        if (candidates.empty()) {
            if (report) ReportNoMatch(run, *r);
            continue;
        }
        int score = 0;
        std::size_t best = BestCandidate(run.Files(), *r, candidates, score, &progress);
        if (ReachesThreshold(score)) {
            if (ContentsDiffer(score) && report) {
                CResourceKey key = r->GetKey();
                ReportQaError(run,
                              FormatParseText(Text(IDS_POSSIBLE_MISMATCH).c_str(), r->GetTypeName().c_str(),
                                              r->GetIdText().c_str()),
                              &key);
            }
            r->Align(*candidates[best], list, dialogsOnly);
            candidates.erase(candidates.begin() + static_cast<long>(best));
        } else if (report) {
            ReportNoMatch(run, *r);
        }
    }
    if (report)
        for (CResourceObject* c : candidates)
            ReportTranslationOnly(run, *c);
}

// Aligns the resources of two lists file pair by file pair, then kind by kind, then identifier by
// identifier.
void MatchGroups(const CRunContext& run, const ResourceVector& sources, const ResourceVector& translated,
                 const std::unordered_map<DWORD, DWORD>& pairs, CUpdateList& list, bool quiet,
                 bool singlePair, bool dialogsOnly) {
    std::map<DWORD, KindGroups> src, tr;
    Group(sources, src, true, dialogsOnly);
    Group(translated, tr, true, dialogsOnly, 0, singlePair);
    int count = 0;
    for (auto& [f, kinds] : src)
        for (auto& [k, ids] : kinds)
            for (auto& [id, group] : ids)
                count += static_cast<int>(group.size());
    CPassProgress progress(run.App(), 0);
    progress.SetRange(count);
    int position = 0;
    std::map<DWORD, DWORD> ordered(pairs.begin(), pairs.end());
    for (const auto& [sourceFile, translatedFile] : ordered) {
        auto s = src.find(sourceFile);
        auto t = tr.find(translatedFile);
        if (s == src.end() || t == tr.end()) continue;
        for (auto& [kind, ids] : s->second) {
            auto tk = t->second.find(kind);
            if (tk == t->second.end()) continue;
            for (auto& [id, group] : ids) {
                auto ti = tk->second.find(id);
                if (ti == tk->second.end()) continue;
                MatchGroup(run, group, ti->second, list, quiet, dialogsOnly, progress);
                position += static_cast<int>(group.size());
                progress.Step(position);
            }
        }
    }
}

// User resources of both stores by type name, script resources before binary ones.
void MatchUserResources(const CRunContext& run, const std::map<std::string, ResourceVector>& sources,
                        const std::map<std::string, ResourceVector>& translated,
                        const std::unordered_map<DWORD, DWORD>& pairs, CUpdateList& list, bool quiet,
                        bool singlePair) {
    const bool report = ReportNotMatchingTranslating(run);
    std::map<std::string, ResourceVector> remaining = translated;
    for (const auto& [type, resources] : sources) {
        auto t = remaining.find(type);
        if (t == remaining.end()) {
            if (report)
                ReportQaError(run, FormatParseText(Text(IDS_NO_RESOURCES_OF_TYPE_IN_TRANSLATION).c_str(),
                                                   type.c_str()));
            continue;
        }
        for (bool fromScript : {true, false}) {
            ResourceVector s, tr;
            for (CResourceObject* r : resources)
                if (r->IsFromScript() == fromScript) s.push_back(r);
            for (CResourceObject* r : t->second)
                if (r->IsFromScript() == fromScript) tr.push_back(r);
            MatchGroups(run, s, tr, pairs, list, quiet, singlePair, false);
        }
        remaining.erase(t);
    }
    if (report)
        for (const auto& [type, resources] : remaining)
            ReportQaError(run, FormatParseText(Text(IDS_RESOURCE_ONLY_IN_TRANSLATION).c_str(), type.c_str()));
}

std::map<std::string, ResourceVector>
UserTypes(const std::map<std::string, CResourceStore::ResourceList>& map) {
    std::map<std::string, ResourceVector> out;
    for (const auto& [type, list] : map)
        out[type] = ToVector(list);
    return out;
}

// Splits a conditional list into user resources by type name and all others.
void SplitConditional(const CResourceStore::ResourceList& list, std::map<std::string, ResourceVector>& user,
                      ResourceVector& others) {
    for (CResourceObject* r : list) {
        if (r->GetTypeCode() == TypeUserResource)
            user[static_cast<CUserResource*>(r)->TypeName.GetSymbolOrText()].push_back(r);
        else
            others.push_back(r);
    }
}

// --- update ---

using ResourceSpan = std::span<CResourceObject* const>;

// The groups of the two lists of one kind that an update pairs, made before; null: not made.
struct CListGroups {
    const CIdentifierGroups* fresh = nullptr;
    const CIdentifierGroups* old = nullptr;
};

// The parts a new resource makes for what it takes over come from `arena` (its store's, or one the store
// keeps), in force for the take-over alone (no events are handled meanwhile). `progress`: null on a
// helper thread.
void UpdateGroup(const CRunContext& run, ResourceSpan fresh, ResourceSpan old, ResourceVector& candidates,
                 CUpdate& update, CPassProgress* progress, CArena& arena) {
    candidates.assign(old.begin(), old.end());
    ResourceVector deferred;
    auto leverage = [&](CResourceObject* r) {
        const CArenaScope parts(arena);
        if (update.leverageMemory) r->Leverage(update.Context(), *update.leverageMemory);
    };
    auto takeOver = [&](CResourceObject* r, std::size_t best) {
        {
            const CArenaScope parts(arena);
            r->UpdateFrom(*candidates[best], update);
        }
        candidates.erase(candidates.begin() + static_cast<long>(best));
    };
    for (CResourceObject* r : fresh) {
        int score = 0;
        std::size_t best =
            candidates.empty() ? 0 : BestCandidate(run.Files(), *r, candidates, score, progress);
        if (candidates.empty() || !ReachesThreshold(score)) {
            leverage(r);
        } else if (MatchesFully(score)) {
            takeOver(r, best);
        } else {
            deferred.push_back(r);
        }
    }
    for (CResourceObject* r : deferred) {
        int score = 0;
        std::size_t best =
            candidates.empty() ? 0 : BestCandidate(run.Files(), *r, candidates, score, progress);
        if (!candidates.empty() && ReachesThreshold(score)) {
            if (ContentsDiffer(score) && ReportNotMatchingUpdating(run)) {
                CResourceKey key = r->GetKey();
                LogMessage(run,
                           FormatParseText(Text(IDS_POSSIBLE_MISMATCH).c_str(), r->GetTypeName().c_str(),
                                           r->GetIdText().c_str()),
                           &key);
            }
            takeOver(r, best);
        } else {
            leverage(r);
        }
    }
}

// With `mayStop`, returns false when the user cancelled between two groups (the groups before were
// updated); without, it goes through. The groups of the new resources take their turns in the order
// in which the new list first names them; with `mayShare`, a long list's turns are taken on helper
// threads too (CSharedComparison), with the same result.
// `groups`, when given, are the groups of both lists made before; `store` is the new resources' store.
bool UpdateGroups(const CRunContext& run, const ResourceVector& fresh, const ResourceVector& old,
                  CUpdate& update, bool mayStop, CResourceStore& store, const CListGroups& groups = {},
                  bool mayShare = false) {
    CPassProgress progress(run.App(), 0);
    std::optional<CIdentifierGroups> freshGrouped, oldGrouped;
    auto made = [&](const CIdentifierGroups* ahead, const ResourceVector& list,
                    std::optional<CIdentifierGroups>& grouped) -> const CIdentifierGroups& {
        return ahead && ahead->Count() == list.size() ? *ahead : grouped.emplace(list, &progress);
    };
    const CIdentifierGroups& f = made(groups.fresh, fresh, freshGrouped);
    const CIdentifierGroups& o = made(groups.old, old, oldGrouped);
    progress.SetRange(static_cast<int>(fresh.size()));
    if (mayShare && CSharedComparison::Applies(update, fresh.size())) {
        std::vector<ResourceSpan> freshGroups;
        freshGroups.reserve(f.Groups().size());
        for (const CIdentifierGroups::Group& group : f.Groups())
            freshGroups.push_back(f.Resources(group));
        CSharedComparison shared(run, freshGroups, update, store);
        return shared.Run(
            [&f, &o](const CRunContext& context, std::size_t index, CUpdate& record, CArena& arena,
                     CPassProgress* turns) {
                const CIdentifierGroups::Group& group = f.Groups()[index];
                const CIdentifierGroups::Group* previous = o.Find(group);
                if (!previous) return;
                // Each thread keeps its list of candidates from group to group.
                thread_local ResourceVector candidates;
                UpdateGroup(context, f.Resources(group), o.Resources(*previous), candidates, record, turns,
                            arena);
            },
            progress, mayStop);
    }
    int position = 0;
    ResourceVector candidates;
    for (const CIdentifierGroups::Group& group : f.Groups()) {
        const CIdentifierGroups::Group* previous = o.Find(group);
        if (!previous) continue;
        UpdateGroup(run, f.Resources(group), o.Resources(*previous), candidates, update, &progress,
                    store.GetArena());
        position += static_cast<int>(group.end - group.begin);
        progress.Step(position);
        if (mayStop && progress.Cancelled()) return false;
    }
    return true;
}

const CIdentifierGroups* GroupsOf(CGroupsAhead* groups, int type, CPassProgress& progress) {
    return groups ? groups->Of(type, &progress) : nullptr;
}

// Before an update hands data of the previous version over (images and binary resources take the
// previous version's numbers and data): a Cancel pressed until now ends the update with the previous
// store as it was (false); otherwise the dialog's Cancel goes, and the update goes to its end.
bool BeginHandOver(CPassProgress& progress, CUpdate& update) {
    if (update.handedOver) return true;
    if (progress.Cancelled()) return false;
    progress.WithdrawCancel();
    update.handedOver = true;
    return true;
}

// Image resources and user resources read from modules: matched by score over the whole list. A new
// resource without a previous version is numbered by the project's storage object; a previous version
// that no new resource took over is handed to it as forgotten.
void UpdateBinaryResources(const CRunContext& run, const ResourceVector& fresh, const ResourceVector& old,
                           CUpdate& update, bool conditional) {
    IProjectStorage* storage = run.Storage();
    auto addNew = [&](CResourceObject* r) {
        if (storage) storage->AddResource(*r, conditional);
    };
    ResourceVector candidates = old;
    ResourceVector deferred;
    CPassProgress progress(run.App(), 0);
    progress.SetRange(static_cast<int>(fresh.size()));
    int position = 0;
    for (CResourceObject* r : fresh) {
        progress.Step(++position);
        int score = 0;
        std::size_t best =
            candidates.empty() ? 0 : BestCandidate(run.Files(), *r, candidates, score, &progress);
        if (candidates.empty() || !ReachesThreshold(score)) {
            addNew(r);
        } else if (MatchesFully(score)) {
            r->UpdateFrom(*candidates[best], update);
            candidates.erase(candidates.begin() + static_cast<long>(best));
        } else {
            deferred.push_back(r);
        }
    }
    for (CResourceObject* r : deferred) {
        int score = 0;
        std::size_t best =
            candidates.empty() ? 0 : BestCandidate(run.Files(), *r, candidates, score, &progress);
        if (candidates.empty() || !ReachesThreshold(score)) {
            addNew(r);
            continue;
        }
        if (ContentsDiffer(score) && ReportNotMatchingUpdating(run)) {
            CResourceKey key = r->GetKey();
            ReportQaError(run,
                          FormatParseText(Text(IDS_POSSIBLE_MISMATCH).c_str(), r->GetTypeName().c_str(),
                                          r->GetIdText().c_str()),
                          &key);
        }
        r->UpdateFrom(*candidates[best], update);
        candidates.erase(candidates.begin() + static_cast<long>(best));
    }
    if (storage)
        for (CResourceObject* r : candidates)
            storage->ForgetResource(*r);
}

// --- pairing ---

char FoldSeparator(char c) {
    if (c == '\\') return '/';
    return AsciiUpperChar(c);
}

// Length of the common tail of two paths, ignoring case (and the kind of separator).
int CommonTail(const std::string& a, const std::string& b) {
    int n = 0;
    std::size_t i = a.size(), j = b.size();
    while (i > 0 && j > 0 && FoldSeparator(a[i - 1]) == FoldSeparator(b[j - 1])) {
        ++n;
        --i;
        --j;
    }
    return n;
}

std::string Join(const std::vector<std::string>& paths) {
    std::string out;
    for (const auto& p : paths) {
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

void CResourceStore::AddReplacements(CReplaceListSet& set) {
    namespace out = switches::RcOutput;
    const CRunContext& run = set.Run();
    for (const auto& [key, path] : m_fileNames)
        set.AddFile(path);
    set.SetCodePageMap(&m_pageMap);
    // Each kind's switch is read once per run, not once per resource.
    std::map<int, bool> written;
    auto writes = [&](const CResourceKindInfo& kind) {
        auto [known, added] = written.try_emplace(kind.type, false);
        if (added) known->second = IsSwitchOn(run, *kind.scriptOutput);
        return known->second;
    };
    BeginIteration(IsSwitchOn(run, out::ConditionalResources) ? 0xFC7F : 0xEC7F);
    CPassProgress progress(run.App(), 0);
    while (CResourceObject* r = GetNextResource()) {
        progress.Turn();
        const CResourceKindInfo* kind = FindResourceKind(r->GetTypeCode());
        if (!kind || !kind->scriptOutput || !writes(*kind)) continue;
        set.SetResourceName(r->GetIdentifier().GetText());
        r->AddReplacements(set);
    }
}

void CResourceStore::PairFiles(const CRunContext& run, CResourceStore& other) {
    m_filePairs.clear();
    if (m_fileNames.size() == 1 && other.m_fileNames.size() == 1) {
        m_filePairs[GetFileKey(run, m_fileNames.begin()->second)] = 0;
        return;
    }
    std::map<std::string, std::vector<std::string>> mine, theirs;
    for (const auto& [key, path] : m_fileNames)
        mine[AsciiUpper(GetFileNamePart(path))].push_back(path);
    for (const auto& [key, path] : other.m_fileNames)
        theirs[AsciiUpper(GetFileNamePart(path))].push_back(path);

    for (auto& [name, otherPaths] : theirs) {
        auto found = mine.find(name);
        if (found == mine.end()) {
            if (ReportNotMatchingTranslating(run))
                for (const auto& p : otherPaths)
                    LogMessage(run, FormatParseText(Text(IDS_FILE_HAS_NO_SOURCE_FILE).c_str(), p.c_str()));
            continue;
        }
        std::vector<std::string>& myPaths = found->second;
        if (myPaths.size() == 1 && otherPaths.size() == 1) {
            m_filePairs[GetFileKey(run, myPaths[0])] = GetFileKey(run, otherPaths[0]);
            continue;
        }
        const bool rowsAreMine = myPaths.size() >= otherPaths.size();
        const std::vector<std::string>& rows = rowsAreMine ? myPaths : otherPaths;
        const std::vector<std::string>& cols = rowsAreMine ? otherPaths : myPaths;
        const int n = static_cast<int>(rows.size()), m = static_cast<int>(cols.size());
        CCostMatrix cost(n, std::vector<float>(m));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < m; ++c)
                cost[r][c] = -static_cast<float>(CommonTail(rows[r], cols[c]));
        std::vector<int> assignment(n, -1);
        for (int r = n - m; r < n; ++r)
            assignment[r] = r - (n - m);
        CBestMatch().Solve(cost, assignment, n);
        std::vector<bool> rowUsed(n, false), colUsed(m, false);
        for (int r = 0; r < n; ++r) {
            const int c = assignment[r];
            if (c < 0) continue;
            const int tail = CommonTail(rows[r], cols[c]);
            if (tail > static_cast<int>(GetFileNamePart(rows[r]).size()) + 1) {
                const std::string& my = rowsAreMine ? rows[r] : cols[c];
                const std::string& their = rowsAreMine ? cols[c] : rows[r];
                m_filePairs[GetFileKey(run, my)] = GetFileKey(run, their);
                rowUsed[r] = colUsed[c] = true;
            }
        }
        std::vector<std::string> myLeft, theirLeft;
        for (int r = 0; r < n; ++r)
            if (!rowUsed[r]) (rowsAreMine ? myLeft : theirLeft).push_back(rows[r]);
        for (int c = 0; c < m; ++c)
            if (!colUsed[c]) (rowsAreMine ? theirLeft : myLeft).push_back(cols[c]);
        if (!myLeft.empty() && !theirLeft.empty())
            LogMessage(run, FormatParseText(Text(IDS_FILE_ALIGNMENT_AMBIGUOUS).c_str(), Join(myLeft).c_str(),
                                            Join(theirLeft).c_str()));
    }
    if (m_filePairs.size() == 1) m_filePairs.begin()->second = 0;
}

bool CResourceStore::MatchTranslation(const CRunContext& run, CResourceStore& translated, CUpdateList& list,
                                      bool quiet, const std::string& sourceFile) {
    if (!SetTargetLanguage(translated.m_sourceLcid)) return false;
    list.language = translated.m_sourceLcid;
    if (!sourceFile.empty()) {
        m_filePairs.clear();
        m_filePairs[GetFileKey(run, sourceFile)] = 0;
    } else {
        PairFiles(run, translated);
    }
    const bool single = !sourceFile.empty() || m_filePairs.size() == 1;
    CPassProgress progress(run.App(), IDS_TRANSLATING);
    auto match = [&](const ResourceList& mineList, const ResourceList& theirs) {
        MatchGroups(run, ToVector(mineList), ToVector(theirs), m_filePairs, list, quiet, single, false);
    };
    auto step = [&](UINT message, const ResourceList& mineList, const ResourceList& theirs, bool always) {
        if (mineList.empty() && !always) return;
        if (message) LogMessageId(run, message);
        match(mineList, theirs);
    };
    step(0, m_kindLists[TypeAccelerator], translated.m_kindLists[TypeAccelerator], false);
    step(IDS_MATCHING_DIALOGS, m_kindLists[TypeDialog], translated.m_kindLists[TypeDialog], true);
    step(IDS_MATCHING_DLGINIT_RESOURCES, m_kindLists[TypeDlgInit], translated.m_kindLists[TypeDlgInit],
         false);
    step(IDS_MATCHING_MENUS, m_kindLists[TypeMenu], translated.m_kindLists[TypeMenu], false);
    step(IDS_MATCHING_STRINGS, m_kindLists[TypeStringTable], translated.m_kindLists[TypeStringTable], false);
    step(IDS_MATCHING_VERSION_INFO, m_kindLists[TypeVersionInfo], translated.m_kindLists[TypeVersionInfo],
         false);
    if (!m_userResources.empty()) {
        LogMessageId(run, IDS_MATCHING_OTHER_RESOURCES);
        MatchUserResources(run, UserTypes(m_userResources), UserTypes(translated.m_userResources),
                           m_filePairs, list, quiet, single);
    }
    step(IDS_MATCHING_DEFINE_TEXT, m_kindLists[TypeHashDefine], translated.m_kindLists[TypeHashDefine],
         false);
    match(m_kindLists[TypeBitmap], translated.m_kindLists[TypeBitmap]);
    match(m_kindLists[TypeCursor], translated.m_kindLists[TypeCursor]);
    match(m_kindLists[TypeIcon], translated.m_kindLists[TypeIcon]);

    LogMessageId(run, IDS_MATCHING_CONDITIONAL_RESOURCES);
    std::map<std::string, ResourceVector> myUser, theirUser;
    ResourceVector myOthers, theirOthers;
    SplitConditional(m_conditional, myUser, myOthers);
    SplitConditional(translated.m_conditional, theirUser, theirOthers);
    MatchUserResources(run, myUser, theirUser, m_filePairs, list, quiet, single);
    MatchGroups(run, myOthers, theirOthers, m_filePairs, list, quiet, single, false);
    return true;
}

void CResourceStore::ImportCoordinates(const CRunContext& run, CResourceStore& other, CUpdateList& list) {
    list.language = other.m_sourceLcid;
    PairFiles(run, other);
    CPassProgress progress(run.App(), IDS_TRANSLATING);
    MatchGroups(run, ToVector(m_kindLists[TypeDialog]), ToVector(other.m_kindLists[TypeDialog]), m_filePairs,
                list, true, m_filePairs.size() == 1, true);
}

bool CResourceStore::UpdateUserResources(const CRunContext& run, CResourceStore& old, CUpdate& update,
                                         bool on, CPassProgress& progress) {
    // With its switch off, user resources start afresh, but a Locked one read from a module keeps its
    // number and translation: its data is stored by number, and Locked means the translator keeps it.
    for (bool fromScript : {true, false}) {
        if (!on && fromScript) continue;
        ResourceVector fresh, previous;
        for (const auto& [type, list] : m_userResources)
            for (CResourceObject* r : list)
                if (r->IsFromScript() == fromScript) fresh.push_back(r);
        for (const auto& [type, list] : old.m_userResources)
            for (CResourceObject* r : list)
                if (r->IsFromScript() == fromScript && (on || r->GetFlags().Test(Locked)))
                    previous.push_back(r);
        if (fromScript) {
            if (!UpdateGroups(run, fresh, previous, update, !update.handedOver, *this)) return false;
        } else if (on || !previous.empty()) {
            if (!fresh.empty() && !BeginHandOver(progress, update)) return false;
            UpdateBinaryResources(run, fresh, previous, update, false);
        }
    }
    return true;
}

bool CResourceStore::UpdateFrom(const CRunContext& run, CResourceStore& old, CUpdate& update,
                                CGroupsAhead* freshGroups, CGroupsAhead* oldGroups) {
    if (m_sourceLcid != old.m_sourceLcid || !SetTargetLanguage(old.m_targetLcid)) return true;
    CPassProgress progress(run.App(), IDS_UPDATING);
    // Until the update hands data of the previous version over (a new image or binary resource), the
    // previous store stays as it was: a Cancel between two groups ends the update there.
    for (const int type : kUpdateOrder) {
        const CResourceKindInfo& kind = *FindResourceKind(type);
        const bool on = IsSwitchOn(run, kind.updating);
        if (on && kind.updatingMessageId) LogMessageId(run, kind.updatingMessageId);
        if (!kind.listName) {
            if (!UpdateUserResources(run, old, update, on, progress)) return false;
        } else if (on) {
            const ResourceVector fresh = ToVector(m_kindLists[std::size_t(type)]);
            const ResourceVector previous = ToVector(old.m_kindLists[std::size_t(type)]);
            if (kind.updatedByData) {
                if (!fresh.empty() && !BeginHandOver(progress, update)) return false;
                UpdateBinaryResources(run, fresh, previous, update, false);
            } else if (!UpdateGroups(
                           run, fresh, previous, update, !update.handedOver, *this,
                           {GroupsOf(freshGroups, type, progress), GroupsOf(oldGroups, type, progress)},
                           true)) {
                return false;
            }
        }
    }
    if (IsSwitchOn(run, upd::Conditional)) {
        LogMessageId(run, IDS_UPDATING_APPLICABLE_CONDITIONAL_RESOURCES);
        ResourceVector freshImages, oldImages, freshRest, oldRest;
        for (CResourceObject* r : m_conditional)
            (IsImage(r) ? freshImages : freshRest).push_back(r);
        for (CResourceObject* r : old.m_conditional)
            (IsImage(r) ? oldImages : oldRest).push_back(r);
        if (IsSwitchOn(run, upd::Graphics)) {
            if (!freshImages.empty() && !BeginHandOver(progress, update)) return false;
            UpdateBinaryResources(run, freshImages, oldImages, update, true);
        }
        if (!UpdateGroups(run, freshRest, oldRest, update, !update.handedOver, *this)) return false;
    }
    return true;
}

bool CResourceStore::Leverage(const CRunContext& run, ILeverageMemory& memory, LCID memorySourceLcid) {
    CPrompts* prompts = run.Prompts();
    if (memorySourceLcid != m_sourceLcid) {
        if (prompts) prompts->MessageBox(Text(IDS_LEVERAGE_CODEPAGE_DIFFERS_FROM_SOURCE), MB_OK);
        return true;
    }
    if (!SetTargetLanguage(memory.GetTargetLcid())) {
        if (prompts) prompts->MessageBox(Text(IDS_LEVERAGE_TRANSLATIONS_CODEPAGE_DIFFERS), MB_OK);
        return true;
    }
    CPassProgress progress(run.App(), IDS_LEVERAGING);
    CPassJournal journal(progress);
    const CTranslationArenaScope translations(Arena());
    progress.SetRange(CountResources(RK_ALL));
    BeginIteration(IsSwitchOn(run, switches::Leverage::ConditionalResources) ? 0xFC7F : 0xEC7F);
    int position = 0;
    while (CResourceObject* r = GetNextResource()) {
        progress.Step(position++);
        if (journal.CancelledAndRestored()) return false;
        journal.Note(*r);
        r->Leverage(run, memory);
    }
    return true;
}

bool CResourceStore::PseudoTranslate(const CRunContext& run, IPseudoTranslator& projectTranslator) {
    if (!IsValidLocaleId(m_targetLcid)) m_targetLcid = m_sourceLcid;
    // Texts kept in another page than the language's are handed on in the target's page.
    CKeptPageTranslator keptPages(run, projectTranslator, m_pageMap, m_targetLcid);
    IPseudoTranslator& translator = m_pageMap.HasKeptTexts() ? keptPages : projectTranslator;
    CPassProgress progress(run.App(), IDS_PSEUDO_TRANSLATING);
    CPassJournal journal(progress);
    const CTranslationArenaScope translations(Arena());
    const std::uint32_t mask = IsSwitchOn(run, pseudo::Conditional) ? 0xFFFF : 0xEFFF;
    progress.SetRange(CountResources(mask));
    BeginIteration(mask);
    int position = 0;
    while (CResourceObject* r = GetNextResource()) {
        progress.Step(position++);
        if (journal.CancelledAndRestored()) return false;
        const CResourceKindInfo* kind = FindResourceKind(r->GetTypeCode());
        if (kind && kind->pseudoTranslating && !IsSwitchOn(run, *kind->pseudoTranslating)) continue;
        journal.Note(*r);
        r->PseudoTranslate(translator);
    }
    return true;
}

bool CResourceStore::CheckQuality(CQA& checker) {
    CPassProgress progress(checker.Context().App(), IDS_PERFORMING_QUALITY_CHECK);
    progress.SetRange(CountResources(RK_ALL));
    BeginIteration(RK_ALL);
    int position = 0;
    while (CResourceObject* r = GetNextResource()) {
        progress.Step(position++);
        if (progress.Cancelled()) return false;
        r->QualityCheck(checker);
    }
    return true;
}

void CResourceStore::BuildLeverageMemory(const CRunContext& run, ILeverageMemory& memory) {
    CPassProgress progress(run.App(), IDS_CREATING_LEVERAGE_MEMORY);
    BeginIteration(RK_ALL);
    while (CResourceObject* r = GetNextResource())
        r->AddToMemory(memory);
}

bool CResourceStore::FillLeverageMemory(ILeverageMemory& memory, const std::atomic<bool>& stop) {
    Walk walk;
    BeginWalk(walk, RK_ALL);
    while (CResourceObject* r = NextInWalk(walk)) {
        if (stop.load(std::memory_order_relaxed)) return false;
        r->AddToMemory(memory);
    }
    return true;
}
