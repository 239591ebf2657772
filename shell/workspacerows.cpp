#include "shell/workspacerows.h"

#include <QString>
#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <unordered_map>

#include "host/itemorder.h"
#include "model/languagelist.h"
#include "model/pathfuncs.h"
#include "model/resourceobject.h"
#include "model/userresource.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "project/project.h"
#include "project/stats.h"
#include "resources/stringids.h"

namespace {

using KindMap = std::map<int, std::vector<CResourceObject*>>;
// normal (0) or conditional (1) -> kind -> resources, in the order they came
using FileGroups = std::map<int, KindMap>;

// The name a translator reads for a language: the language list's, else the system's English names,
// else the number.
std::string LanguageName(LANGID language) {
    std::string name = LanguagesOf(*AfxGetAppContext()).GetLanguageName(language);
    if (!name.empty()) return name;
    const auto english = nls::GetLocaleInfo(language, LOCALE_SENGLANGUAGE);
    const auto country = nls::GetLocaleInfo(language, LOCALE_SENGCOUNTRY);
    if (english && !english->empty())
        return *english + (country && !country->empty() ? " (" + *country + ")" : std::string());
    return resmodel::Format("0x%04x", unsigned(language));
}

// The language of a resource read from a module (a script's resources are in the project's source
// language).
std::optional<LANGID> ModuleLanguage(const CResourceObject& resource) {
    if (resource.IsFromScript()) return std::nullopt;
    return LANGID(resource.GetBinaryWord() & 0xFFFF);
}

bool IsEntryKind(int kind) {
    return kind == TypeStringTable || kind == TypeHashDefine;
}

CWorkspaceRow GroupRow(std::string text, int level) {
    CWorkspaceRow row;
    row.text = std::move(text);
    row.level = level;
    row.parent = true;
    return row;
}

// The words and entries of each string-table or #define group as CResourceStore::GetStringStats gives
// them (a selector: the conditional bit plus twice a file id; file id 0 stands for every file), from one
// walk of the entry lists: a file view asks for every group of every file, and a walk of the whole list
// per group took as long as the files times the entries.
class CEntryStatsTable {
public:
    explicit CEntryStatsTable(CResourceStore& store) {
        for (int kind : {int(TypeStringTable), int(TypeHashDefine)})
            for (CResourceObject* r : store.GetResources(kind))
                if (r->GetTypeCode() == kind) Add(*r, 0);
        for (CResourceObject* r : store.GetConditional())
            if (IsEntryKind(r->GetTypeCode())) Add(*r, 1);
    }
    void Get(int kind, std::int32_t selector, int& words, int& count) const {
        const std::int32_t fileId = selector >> 1;
        const auto& from = fileId == 0 ? m_all : m_perFile;
        const auto found = from.find({kind, selector & 1, fileId});
        words = found == from.end() ? 0 : found->second.words;
        count = found == from.end() ? 0 : found->second.count;
    }

private:
    struct Figures {
        int words = 0, count = 0;
    };
    using Key = std::tuple<int, int, std::int32_t>; // kind, conditional bit, file id
    void Add(CResourceObject& entry, int conditional) {
        const int words = entry.GetWordCount(true);
        for (Figures* figures : {&m_all[{entry.GetTypeCode(), conditional, 0}],
                                 &m_perFile[{entry.GetTypeCode(), conditional, entry.GetFileId()}]}) {
            figures->words += words;
            ++figures->count;
        }
    }
    std::map<Key, Figures> m_all, m_perFile;
};

// Adds the rows of the kinds at `level`. An entry group's key number is the conditional bit, plus twice
// the file id of its first entry when the groups are per file (every entry of a group comes from one
// file, so any entry gives the same id). With `counts` the keyed rows get what they count in the
// statistics (words, resources, items); counting the words reads every text. The keyed rows are
// registered with the project, or kept in `deferred` when given.
class CKindRowBuilder {
public:
    CKindRowBuilder(CProject& project, CWorkspaceRows& rows, bool counts,
                    CRowRegistrations* deferred = nullptr)
        : m_project(project), m_rows(rows), m_counts(counts), m_deferred(deferred),
          m_sourceLanguage(LANGID(project.GetSourceLcid() & 0xFFFF)) {}

    void AddKinds(const KindMap& kinds, int level, int conditional, bool perFile) {
        for (const auto& [kind, resources] : kinds) {
            m_rows.push_back(GroupRow(GetResourceTypeName(kind), level));
            if (IsEntryKind(kind))
                AddEntryGroup(kind, (perFile ? resources.front()->GetFileId() * 2 : 0) + conditional,
                              level + 1, resources);
            else if (kind == TypeUserResource)
                AddUserTypes(resources, level + 1);
            else
                for (CResourceObject* resource : resources)
                    AddResource(*resource, level + 1);
        }
    }

private:
    void AddEntryGroup(int kind, std::int32_t number, int level,
                       const std::vector<CResourceObject*>& entries) {
        CWorkspaceRow row;
        row.text = WithLanguages(GetResourceTypeName(kind), entries);
        row.level = level;
        row.kind = kind;
        row.hasKey = true;
        row.key = CResourceKey(number, 0, kind);
        if (m_counts) {
            if (!m_entryStats) m_entryStats.emplace(m_project.GetStore());
            int words = 0, count = 0;
            m_entryStats->Get(kind, number, words, count);
            row.words = words;
            row.resources = row.items = count;
        }
        Register(row.key, number);
        m_rows.push_back(std::move(row));
    }
    void AddUserTypes(const std::vector<CResourceObject*>& resources, int level) {
        std::map<std::string, std::vector<CResourceObject*>> types;
        for (CResourceObject* resource : resources)
            types[static_cast<CUserResource*>(resource)->TypeName.GetSymbolOrText()].push_back(resource);
        for (const auto& [name, ofType] : types) {
            m_rows.push_back(GroupRow(name, level));
            for (CResourceObject* resource : ofType)
                AddResource(*resource, level + 1);
        }
    }
    void AddResource(CResourceObject& resource, int level) {
        CWorkspaceRow row;
        CResourceObject* const one[] = {&resource};
        row.text = WithLanguages(resource.GetIdentifier().GetSymbolOrText(), one);
        row.level = level;
        row.kind = resource.GetTypeCode();
        row.hasKey = true;
        row.key = CResourceKey(resource.GetNumber(), 0, resource.GetTypeCode());
        if (m_counts) {
            row.words = resource.GetWordCount(true);
            row.resources = 1;
            row.items = resource.GetItemCount();
        }
        Register(row.key, &resource);
        m_rows.push_back(std::move(row));
    }
    void Register(const CResourceKey& key, CIndexValue value) {
        if (m_deferred)
            m_deferred->emplace_back(key, value);
        else
            m_project.RegisterResource(key, value);
    }

    // A row of resources read from modules in another language than the project's source names the
    // languages of all of them, so that rows of one identifier stay apart and the translator knows
    // what the source texts are written in.
    std::string WithLanguages(std::string text, std::span<CResourceObject* const> resources) const {
        if (std::none_of(resources.begin(), resources.end(),
                         [this](const CResourceObject* r) { return IsForeign(*r); }))
            return text;
        std::set<LANGID> languages;
        for (const CResourceObject* resource : resources)
            languages.insert(ModuleLanguage(*resource).value_or(m_sourceLanguage));
        std::string names;
        for (LANGID language : languages)
            names += (names.empty() ? "" : ", ") + LanguageName(language);
        return resmodel::Format(LoadResString(IDS_WORKSPACE_ITEM_LANGUAGES).c_str(), text.c_str(),
                                names.c_str());
    }

    bool IsForeign(const CResourceObject& resource) const {
        return ModuleLanguage(resource).value_or(m_sourceLanguage) != m_sourceLanguage;
    }

    CProject& m_project;
    CWorkspaceRows& m_rows;
    bool m_counts;
    CRowRegistrations* m_deferred;
    std::optional<CEntryStatsTable> m_entryStats; // made at the first group counted
    LANGID m_sourceLanguage;
};

// Calls `take` for every normal resource of the store, then every conditional one. The walk is its
// own: the views are built side by side.
template <class Fn> void ForEachResource(CResourceStore& store, Fn&& take) {
    store.ForEachResource(RK_ALL_UNCONDITIONAL, [&take](CResourceObject& resource) { take(resource, 0); });
    for (CResourceObject* resource : store.GetConditional())
        take(*resource, 1);
}

// The rows of a project that has nothing to show: none without a project, else the one row
// "Unrecognized or Empty Resource(s)" when it has no source files. False when the project has rows.
bool MakeEmptyRows(CProject* project, CWorkspaceRows& rows) {
    if (project && !project->m_bNoSourceFiles) return false;
    if (!project) return true;
    CWorkspaceRow row;
    row.text = LoadResString(IDS_UNRECOGNIZED_OR_EMPTY);
    rows.push_back(std::move(row));
    return true;
}

void AddDependents(CResourceStore& store, const std::string& fileName, CWorkspaceRows& rows) {
    const auto& relations = store.GetIncludeRelations();
    const auto found = relations.find(AsciiUpper(fileName));
    if (found == relations.end() || found->second.empty()) return;
    rows.push_back(GroupRow(LoadResString(IDS_DEPENDENTS), 1));
    for (const std::string& dependent : found->second) {
        CWorkspaceRow row;
        row.text = GetFileNamePart(dependent);
        row.path = GetFolderPart(dependent);
        row.level = 2;
        rows.push_back(std::move(row));
    }
}

// Sorts the sibling blocks of [begin, end) (each a row at the range's first level with its children).
void SortRange(CWorkspaceRows& rows, std::size_t begin, std::size_t end, const CItemOrder& order) {
    if (end - begin < 2) return;
    const int level = rows[begin].level;
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
    for (std::size_t i = begin; i < end; ++i)
        if (rows[i].level <= level || blocks.empty())
            blocks.emplace_back(i, i + 1);
        else
            blocks.back().second = i + 1;
    std::vector<CItemSortKey> keys;
    keys.reserve(blocks.size());
    for (const auto& [first, last] : blocks) {
        SortRange(rows, first + 1, last, order);
        keys.push_back(order.MakeKey(QString::fromStdString(rows[first].text)));
    }
    std::vector<std::size_t> sorted(blocks.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](std::size_t a, std::size_t b) { return CItemOrder::Compare(keys[a], keys[b]) < 0; });
    CWorkspaceRows moved;
    moved.reserve(end - begin);
    for (std::size_t block : sorted)
        for (std::size_t i = blocks[block].first; i < blocks[block].second; ++i)
            moved.push_back(std::move(rows[i]));
    std::move(moved.begin(), moved.end(), rows.begin() + std::ptrdiff_t(begin));
}

} // namespace

CWorkspaceRows BuildFileViewRows(CProject* project) {
    CWorkspaceRows rows;
    if (MakeEmptyRows(project, rows)) return rows;
    CResourceStore& store = project->GetStore();
    std::map<std::string, FileGroups> files;
    // The groups of a file are found by its key, whose name is read once: the resources of one file
    // come one after another, and a large project has hundreds of thousands of them.
    const CFileTable& fileTable = AfxGetAppContext()->files;
    std::unordered_map<DWORD, FileGroups*> groupsOfKey;
    DWORD lastKey = 0;
    FileGroups* lastGroups = nullptr;
    ForEachResource(store, [&](CResourceObject& resource, int conditional) {
        const CTextPiece& identifier = resource.GetIdentifier();
        if (!lastGroups || identifier.GetFileKey() != lastKey) {
            lastKey = identifier.GetFileKey();
            auto [known, added] = groupsOfKey.try_emplace(lastKey, nullptr);
            if (added) known->second = &files[identifier.GetFileName(fileTable)];
            lastGroups = known->second;
        }
        (*lastGroups)[conditional][resource.GetTypeCode()].push_back(&resource);
    });
    CKindRowBuilder builder(*project, rows, true);
    for (const auto& [fileName, groups] : files) {
        CWorkspaceRow fileRow = GroupRow(GetFileNamePart(fileName), 0);
        fileRow.path = GetFolderPart(fileName);
        rows.push_back(std::move(fileRow));
        for (const auto& [conditional, kinds] : groups) {
            if (conditional) rows.push_back(GroupRow(LoadResString(IDS_CONDITIONAL_RESOURCES), 1));
            builder.AddKinds(kinds, conditional ? 2 : 1, conditional, true);
        }
        AddDependents(store, fileName, rows);
    }
    SortRowTree(rows);
    return rows;
}

CWorkspaceRows BuildResourceViewRows(CProject* project, CRowRegistrations* deferred) {
    CWorkspaceRows rows;
    if (MakeEmptyRows(project, rows)) return rows;
    FileGroups groups;
    ForEachResource(project->GetStore(), [&](CResourceObject& resource, int conditional) {
        groups[conditional][resource.GetTypeCode()].push_back(&resource);
    });
    CKindRowBuilder builder(*project, rows, false, deferred);
    for (const auto& [conditional, kinds] : groups) {
        if (conditional) rows.push_back(GroupRow(LoadResString(IDS_CONDITIONAL_RESOURCES), 0));
        builder.AddKinds(kinds, conditional, conditional, false);
    }
    SortRowTree(rows);
    return rows;
}

void PruneEmptyGroups(CWorkspaceRows& rows, int row, int stopLevel) {
    int n = std::min(row, int(rows.size()) - 1);
    if (n < 0) return;
    int level = rows[std::size_t(n)].level;
    while (n >= 0 && rows[std::size_t(n)].level == level && level >= stopLevel) {
        rows.erase(rows.begin() + n);
        --n;
        --level;
    }
}

CWorkspaceRows BuildFilterRows(CProject& project, const CWorkspaceRows& base, FilterIndexUse index) {
    // From scratch: a row's flags are the union of its entries' flags, so a row kept from the last build
    // would still hold the flags of texts reset since.
    if (index == FilterIndexUse::Rebuild) project.RefreshFilterIndex();
    const CFilterSettingsDialog& filter = project.GetFilterSettings();
    CWorkspaceRows rows;
    for (const CWorkspaceRow& baseRow : base) {
        if (baseRow.hasKey) {
            CFlags flags;
            if (!project.GetFilterState(baseRow.key, flags) || !filter.PassesFilter(flags)) continue;
        }
        if (!rows.empty() && rows.back().parent && baseRow.level <= rows.back().level)
            PruneEmptyGroups(rows, int(rows.size()) - 1, baseRow.level);
        CWorkspaceRow copy = baseRow;
        copy.path.clear();
        rows.push_back(std::move(copy));
    }
    if (!rows.empty() && rows.back().parent) PruneEmptyGroups(rows, int(rows.size()) - 1, -1);
    return rows;
}

void SortRowTree(CWorkspaceRows& rows) {
    const CItemOrder order;
    SortRange(rows, 0, rows.size(), order);
}

void FillStatsRows(const CWorkspaceRows& rows, CStatsRowList& stats) {
    stats.Clear();
    for (const CWorkspaceRow& row : rows) {
        const CStatsTreeRow treeRow{row.text, row.path, row.parent, row.level};
        if (row.hasKey)
            stats.AddRow(std::make_unique<CStatsRow>(treeRow, row.key.KeyType, row.key.KeyNumber, row.words,
                                                     row.resources, row.items));
        else
            stats.AddRow(std::make_unique<CStatsRow>(treeRow, kStatsTotal, 0, 0, 0, 0));
    }
    if (!rows.empty()) stats.Finish();
}
