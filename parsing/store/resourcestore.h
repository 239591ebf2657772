#pragma once
// CResourceStore: every resource parsed from a set of source files (resource scripts and binary
// modules), one list per kind, user-defined resources per type name, the resources of branches not
// taken in a conditional list of their own, and resources read a second time in a list of duplicates.
// Besides the lists: the store's source files, the languages and the index of identifier positions.
// A script is parsed into the store by a CStoreBuilder.
//
// Ownership: the store owns every resource in its lists. CopyResourcesTo lends pointers to another
// store, which must be emptied with DetachAll before it is destroyed; AddResourcesFrom moves them.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/engines.h"
#include "model/resourcekinds.h"
#include "model/resourceobject.h"
#include "model/wordcount.h"
#include "parsing/script/codepagemap.h"

class CHashDefineResource;
class CPassProgress;
class CGroupsAhead;
class CReplaceListSet;
class CRunContext;
class CUpdate;
class CUpdateList;

class CResourceStore {
public:
    // A kind's resources in the order they were filed (a pointer each, no node of its own).
    using ResourceList = std::vector<CResourceObject*>;

    CResourceStore(LCID sourceLcid, bool scratch);
    ~CResourceStore();
    CResourceStore(const CResourceStore&) = delete;
    CResourceStore& operator=(const CResourceStore&) = delete;

    // --- languages ---
    // Refused when a valid source language is set, `lcid` differs and the store has files.
    bool SetSourceLanguage(LCID lcid);
    // A valid target, once set, can only be confirmed.
    bool SetTargetLanguage(LCID lcid);

    // --- iteration and counting ---
    // A walk of the store meets every kind's list and the conditional list, each once, in the order of
    // its stages; user resources walk every type name's list in turn.
    static constexpr int kWalkStages = int(TypeNone) + 1;
    void BeginIteration(std::uint32_t mask);
    CResourceObject* GetNextResource();
    int CountResources(std::uint32_t mask);
    // Counts into `wordCounts`, with a Log line of `run` for each kind it counts.
    void CountWords(const CRunContext& run, CWordCountMap& wordCounts);
    // Sums of the entries of one single-text kind (2 string table, 5 #define); bit 0 of `selector`
    // picks the conditional list, the rest (shifted right by one) a file id (0: every file).
    void GetStringStats(int type, int selector, int& words, int& count);

    // --- files ---
    void RegisterSourceFile(const std::string& path);
    void RegisterIncludedFile(const std::string& includer, const std::string& included);
    // The longest common folder of every file the resources come from, their image files and the files
    // between (GetFilesBetween), each path taken without "." and ".." parts.
    std::string GetCommonSourceFolder(const CFileTable& files);
    // The same with the files between as GetFilesBetween gave them (a caller that needs both walks
    // the store for them once).
    std::string GetCommonSourceFolder(const CFileTable& files, const std::vector<std::string>& between);
    // The files of the include chains that lead from a script to the files of its resources without
    // holding a resource themselves (an "app.rc2" that only includes others), in the order of their
    // upper-cased names. A translated copy of the chain needs them to reach the translated files.
    std::vector<std::string> GetFilesBetween(const CFileTable& files);

    // --- merging, sharing, removing ---
    void AddResourcesFrom(CResourceStore& other);
    void CopyResourcesTo(CResourceStore& target, const std::map<std::string, std::string>& exclusions,
                         bool scripts, const CFileTable& files);
    void DetachAll();
    void RemoveAll();
    void RemoveResourcesOfFile(const std::string& path, const CFileTable& files);
    void RemoveConditionalDuplicates();

    // Adds a finished resource to the list of its kind (or the conditional list when it is
    // conditional); user resources go under `userType` (their type text). The store takes ownership.
    void AddResource(CResourceObject* resource, const std::string& userType = std::string());
    // A resource of kind T made in the store's arena, for AddResource or FileNewResource: the many
    // small resources of a parse cost a pointer bump each and go back together with the store.
    template <class T, class... Args> T* MakeResource(Args&&... args) {
        return CResourceObject::MakeInArena<T>(Arena(), std::forward<Args>(args)...);
    }
    // The arena of the resources the store makes, for their parts (a dialog's controls).
    CArena& GetArena() { return Arena(); }
    // Keeps `arena` as long as the store: resources made there (with their parts) on another thread can then
    // be filed in the store's lists, as a project file's open does with the rows it decodes side by side.
    void KeepArena(std::shared_ptr<CArena> arena);

    // --- what the builder of a parse uses ---
    // Files a newly begun resource: in the duplicates when `duplicate`, else in the conditional list
    // when `inactive`, else in the list of its kind (user resources under `userType`). The store takes
    // ownership.
    void FileNewResource(CResourceObject* resource, bool duplicate, bool inactive,
                         const std::string& userType = std::string());
    // (file key, start line) of the identifier is in the position index; enters it otherwise.
    bool TestAndIndexPosition(const CTextPiece& id) {
        // An identifier that a macro's expansion made stands in no file, which could be read twice.
        return id.GetFileKey() != 0 && IndexPosition(id);
    }
    CHashDefineResource* FindHashDefine(const std::string& name);

    // --- what the post-parse passes use ---
    // The user resources of a type text, taken out of the store (the caller owns them).
    ResourceList TakeUserResources(const std::string& type);
    // The conditional resources `take` chooses, taken out of the store in their order.
    ResourceList TakeConditional(const std::function<bool(const CResourceObject&)>& take);
    void AddFileName(const std::string& key, const std::string& path) { m_fileNames.emplace(key, path); }
    void RemoveFileName(const std::string& key) { m_fileNames.erase(key); }

    // --- regeneration and the store-wide translation passes ---
    // Each pass reports to the panes of the command's context `run`, reads its switches in that
    // context's settings and shows its progress in its application's progress dialog.
    // Registers every source file with the set and lets each resource of a kind the "RC Output"
    // settings (those of the set's context) enable register its translated spans.
    void AddReplacements(CReplaceListSet& set);
    // Pairs this store's files with those of `other` (by name, then by the longest common path tail).
    void PairFiles(const CRunContext& run, CResourceStore& other);
    // Takes the translations of `translated` (parsed from translated copies) over as targets. An empty
    // `sourceFile` pairs files by name; otherwise that file is paired with the single translated one.
    bool MatchTranslation(const CRunContext& run, CResourceStore& translated, CUpdateList& list, bool quiet,
                          const std::string& sourceFile = std::string());
    // The dialogs of this store take the coordinates of their counterparts in `other`.
    void ImportCoordinates(const CRunContext& run, CResourceStore& other, CUpdateList& list);
    // This (new) store takes over the translations of `old`. False when the user cancelled it through
    // the progress dialog: `old` is then as it was, and this store is to be thrown away. Once it hands
    // data of `old` over (`update.handedOver`) it no longer stops and takes the dialog's Cancel away. A
    // new image or module resource is numbered by the context's storage object. `freshGroups` and
    // `oldGroups`, when given, make the groups of this store's and of `old`'s kinds ahead of their turns.
    bool UpdateFrom(const CRunContext& run, CResourceStore& old, CUpdate& update,
                    CGroupsAhead* freshGroups = nullptr, CGroupsAhead* oldGroups = nullptr);
    // Leverages from a memory whose source language is `memorySourceLcid`. Both passes answer false
    // when the progress dialog's Cancel stopped them: every resource is then as it was before the pass
    // (and before the passes of the active journal, when the caller keeps one over several passes).
    bool Leverage(const CRunContext& run, ILeverageMemory& memory, LCID memorySourceLcid);
    bool PseudoTranslate(const CRunContext& run, IPseudoTranslator& translator);
    // Checks every resource; false when the progress dialog's Cancel stopped the check (it changes
    // nothing in the store either way).
    bool CheckQuality(CQA& checker);
    void BuildLeverageMemory(const CRunContext& run, ILeverageMemory& memory);
    // The same without progress, for a thread beside the user-interface thread: it keeps a walk of
    // its own, so that a walk of the store on the other thread neither disturbs it nor is disturbed
    // (nothing may add or take away resources meanwhile). Stops between two resources once `stop` is
    // set, and then returns false.
    bool FillLeverageMemory(ILeverageMemory& memory, const std::atomic<bool>& stop);

    // Calls `take` for every resource of the kinds in `mask`, in the order of BeginIteration and
    // GetNextResource, with a walk of its own: a thread beside another walk of the store may call it
    // (nothing may add or take away resources meanwhile).
    template <class Fn> void ForEachResource(std::uint32_t mask, Fn&& take) {
        Walk walk;
        BeginWalk(walk, mask);
        while (CResourceObject* r = NextInWalk(walk))
            take(*r);
    }

    // --- direct access for the other layers and the tests ---
    // The list of a kind; empty for user resources (kept per type name, GetUserResources) and codes no
    // kind has.
    const ResourceList& GetResources(int typeCode) const;
    const ResourceList& GetConditional() const { return m_conditional; }
    const ResourceList& GetDuplicates() const { return m_duplicates; }
    const std::map<std::string, ResourceList>& GetUserResources() const { return m_userResources; }
    const std::map<std::string, std::string>& GetFileNames() const { return m_fileNames; }
    const std::map<std::string, std::list<std::string>>& GetIncludeRelations() const {
        return m_includeRelations;
    }
    std::unordered_map<DWORD, DWORD>& GetFilePairs() { return m_filePairs; }

    // Where the parse met a conditional directive: the lines after the directive on `line` of the file
    // `fileKey` are in a branch not taken when `inactive`. The passes that read statements again by
    // their lines (accelerator tables) skip such lines.
    void NoteConditionalLine(DWORD fileKey, std::uint32_t line, bool inactive) {
        m_conditionalLines[fileKey][line] = inactive;
    }
    // Whether `line` of the file lies in a branch not taken.
    bool IsLineInactive(DWORD fileKey, std::uint32_t line) const;

    // Where the code page in force changes in the files parsed into this store, as their parses met the
    // changes. A file parsed again gets the changes of its last parse.
    const CCodePageMap& GetCodePageMap() const { return m_pageMap; }
    void TakeCodePageChanges(const CCodePageMap& parsed) { m_pageMap.Replace(parsed); }

    LCID GetSourceLcid() const { return m_sourceLcid; }
    LCID GetTargetLcid() const { return m_targetLcid; }
    // Resources of this store are not numbered and saved.
    bool IsScratch() const { return m_bScratch; }

private:
    // TestAndIndexPosition for an identifier in a file.
    bool IndexPosition(const CTextPiece& id);
    CArena& Arena();
    // The arena of the resources this store made, and those of the stores whose resources it took over
    // (AddResourcesFrom): each stays while any store holding it may hold resources made in it.
    std::shared_ptr<CArena> m_arena;
    std::vector<std::shared_ptr<CArena>> m_takenArenas;
    LCID m_sourceLcid = 0;
    LCID m_targetLcid = 0;
    // Which kinds CountWords counts: dialogs with DLGINIT, menus, string tables, #define entries,
    // version information, user resources, conditional resources. All on from the start.
    bool m_countSwitches[7] = {true, true, true, true, true, true, true};
    bool m_bScratch = false;

    // A position in a walk of the store. The store keeps one for BeginIteration and GetNextResource; a
    // pass on another thread keeps its own.
    struct Walk {
        int stage = kWalkStages;
        // The position in `list` by index, which stays good when resources are filed meanwhile.
        std::size_t index = 0;
        ResourceList* list = nullptr;
        std::map<std::string, ResourceList>::iterator typePos;
        std::uint32_t mask = 0;
    };
    void BeginWalk(Walk& walk, std::uint32_t mask);
    CResourceObject* NextInWalk(Walk& walk);
    // The list a kind's resources are filed in; null for user resources and codes no kind has.
    ResourceList* ListOfType(int typeCode);
    // The list an iteration stage walks (user resources are handled apart); null for none.
    ResourceList* StageList(int stage);
    bool AdvanceToStage(Walk& walk, int stage);
    // UpdateFrom's turn of the user resources; `on`: the "Updating" switch of user resources. False when
    // a Cancel stopped it before anything of `old` was handed over.
    bool UpdateUserResources(const CRunContext& run, CResourceStore& old, CUpdate& update, bool on,
                             CPassProgress& progress);
    void DeleteList(ResourceList& list);

    std::map<std::string, ResourceList> m_userResources;
    // The list of each kind kept in one list, at the index of its type code.
    std::array<ResourceList, TypeNone> m_kindLists;
    ResourceList m_conditional;
    std::map<std::string, std::string> m_fileNames;
    CCodePageMap m_pageMap;
    std::map<DWORD, std::map<std::uint32_t, bool>> m_conditionalLines;
    std::unordered_map<DWORD, DWORD> m_filePairs;
    std::map<std::string, std::list<std::string>> m_includeRelations;
    // The start lines of one file's resource identifiers: a bit a line, and a set for lines too far
    // out to be kept as bits.
    struct LineSet {
        static constexpr std::uint32_t kBitLines = 1u << 24;
        std::vector<bool> bits;
        std::unordered_set<std::uint32_t> far;
        // False when the line was there already.
        bool Insert(std::uint32_t line) {
            if (line >= kBitLines) return far.insert(line).second;
            if (line >= bits.size())
                bits.resize(std::max<std::size_t>(std::size_t(line) + 1, bits.size() * 2));
            if (bits[line]) return false;
            bits[line] = true;
            return true;
        }
    };
    std::unordered_map<DWORD, LineSet> m_positionIndex;
    ResourceList m_duplicates;

    Walk m_walk;
};
