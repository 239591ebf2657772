#pragma once
// CProject: the open project. It owns the resource store with every parsed resource, the storage
// object that numbers them, the list of leverage sources, the filter view's settings and the indexes
// through which the workspace views find resources and their translation states. Its commands take the
// context of the command they run in; the user interface that holds a project open hands it (its
// languages as the CProjectInfo, its storage object) to the contexts it builds.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "model/engines.h"
#include "model/flags.h"
#include "model/projectinfo.h"
#include "model/resourcekey.h"
#include "parsing/binary/binaryparsemode.h"
#include "project/filtersettings.h"
#include "project/projectdatabase.h"
#include "project/stats.h"

class CGlossary;
class CLeverageMemory;
class CPassProgress;
class CPseudoTrans;
class CResourceObject;
class CResourceStore;
class CRunContext;
class CUpdate;

// A value of the resource index: the resource of a resource row, or the row number of a file row of
// string-table or #define entries.
using CIndexValue = std::variant<CResourceObject*, std::int32_t>;

// One leverage source of the project: its name (a memory file or a translated file), its kind and the
// memory built for it, which it owns.
struct LeverageSourceEntry {
    std::string name;
    int kind = 0;
    std::unique_ptr<ILeverageMemory> memory;
};

// What a leverage source was made from.
enum LeverageSourceKind : int { LeverageSourceGlossary = 0, LeverageSourceMemoryFile = 1 };

// The project's leverage sources in the order the Leverage command uses them.
struct CLeverageSourceList {
    std::vector<LeverageSourceEntry> entries;
    bool changed = false; // set by the sources dialog when it edits the list
};

class CProject : public CProjectInfo {
public:
    CProject();
    ~CProject() override;
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    // ---- lifecycle and properties ----
    // Empties the store (resources, files, languages), the name and the resource index; the project
    // has no source files again.
    void Reset();
    // Stores the three texts and the languages; false when the store refuses the target language.
    bool SetProperties(const std::string& name, const std::string& vendor, const std::string& version,
                       LCID sourceLcid, LCID targetLcid);
    LCID GetSourceLcid() const override;
    LCID GetTargetLcid() const override;
    // Both project languages are valid, differ, and equal the given ones.
    bool MatchesLanguages(LCID sourceLcid, LCID targetLcid) const;
    // The modified flag, a changed leverage-source list, or a modified resource (which sets the flag).
    bool IsModified();
    bool HasFiles() const;

    // ---- indexes ----
    void RegisterResource(const CResourceKey& key, CIndexValue value);
    std::optional<CIndexValue> LookupResource(const CResourceKey& key) const;
    // LookupResource; for a missing string-table key the whole kind's row (2, 0) when registered.
    std::optional<CIndexValue> FindResource(const CResourceKey& key);
    // The string-table or #define entries of a row (kinds 2 and 5 only; null for any other kind).
    std::unique_ptr<std::list<CResourceObject*>> GetSubItems(const CResourceKey& key);
    void ClearResourceIndex();
    // The filter index anew from the store (BuildFilterIndex adds to it). Given the progress of a
    // command on the user-interface thread, the walk turns it between resources.
    void RefreshFilterIndex(CPassProgress* progress = nullptr);
    void BuildFilterIndex(CPassProgress* progress = nullptr);
    bool GetFilterState(const CResourceKey& key, CFlags& flags) const;

    // ---- files ----
    // Has every editor store its pending edits and close (the loaders of the storage find nothing).
    void LoadResources(const CRunContext& run);
    // Parses the files (those not in the project yet) into the project; false when nothing changed.
    bool AddFiles(const CRunContext& run, const std::vector<std::string>& files, LCID language,
                  BinaryParseMode parseMode);
    // Removes the files and their resources from the project and its indexes.
    void RemoveFiles(const CRunContext& run, const std::vector<std::string>& files);

    // ---- parts ----
    CResourceStore& GetStore() { return *m_pStore; }
    CProjectDatabase& GetDatabase() { return *m_pDatabase; }
    CFilterSettingsDialog& GetFilterSettings() { return m_filterSettings; }
    CLeverageSourceList& GetLeverageSources() { return m_leverageSources; }
    // The statistics rows, one per row of the file view (which refills them).
    CStatsRowList& GetStatsRows() { return m_statsRows; }
    // Takes over a new store (Update); the indexes of the old one are emptied.
    void ReplaceStore(std::unique_ptr<CResourceStore> store);

    // ---- translation operations (each logs its heading and counts; false when refused) ----
    // Each command, like the file commands above, reports, asks and shows progress through the context
    // of the command that runs it.
    // Parses new versions of the source files and lets them take over the project's translations.
    bool Update(const CRunContext& run, const std::vector<std::string>& files, LCID language,
                BinaryParseMode languageMode);
    // The word-count report of an update, to the Log pane.
    void ReportUpdateWordCounts(const CRunContext& run, CUpdate& update, CLeverageMemory& memory);
    // Takes translations over from translated copies of the project's files (paired by name).
    bool AlignFiles(const CRunContext& run, const std::vector<std::string>& files, LCID language,
                    BinaryParseMode languageMode);
    // The same for one project file and its translated copy.
    bool AlignFile(const CRunContext& run, const std::string& sourceFile, const std::string& translatedFile,
                   LCID language, BinaryParseMode languageMode);
    // False also when the progress dialog's Cancel stopped the pass (`cancelled` then says so): the
    // resources are then as they were.
    bool Leverage(const CRunContext& run, CLeverageMemory& memory, bool* cancelled = nullptr);
    // Removes every translation; runs on an empty project too. Always true.
    bool ResetTranslations(const CRunContext& run);
    // Pseudo-translates every text, then writes the output files when the translator asks for them; a
    // pass stopped by the progress dialog's Cancel leaves every text as it was and writes nothing.
    bool PseudoTranslate(const CRunContext& run, CPseudoTrans& translator);
    // Checks every resource under a progress dialog with Cancel; the findings and the QA counters are
    // the checker's context's. A check stopped by Cancel answers false, says so in the Log and puts
    // the counters back as they were.
    bool CheckQuality(const CRunContext& run, CQA& settings);
    // Fills the glossary from every resource; the caller writes it out.
    bool CollectGlossary(const CRunContext& run, CGlossary& glossary);
    // Writes translated copies of every project file below `outputFolder`, asking before replacing an
    // existing file. False when refused or cancelled.
    bool CreateOutputFiles(const CRunContext& run, const std::string& outputFolder);

    bool m_bNoSourceFiles = true;
    bool m_bModified = false;
    bool m_bStoragePending = false;
    std::string m_strTranslationFolder, m_strSingleFileFolder, m_strOutputFolder;
    std::string m_strGlossaryFolder; // where glossary files were last chosen; ends with a separator
    std::string m_strName, m_strVersion, m_strVendor, m_strFolder; // the folder ends with a separator

private:
    using RowIndex = std::unordered_map<int, std::unordered_map<std::int32_t, CIndexValue>>;
    using FilterIndex = std::unordered_map<int, std::unordered_map<std::int32_t, CFlags>>;
    // The alignment with translated files; an empty `sourceFile` pairs the files by name.
    bool AlignWith(const CRunContext& run, const std::vector<std::string>& files,
                   const std::string& sourceFile, LCID language, BinaryParseMode languageMode);
    // Removes the rows of the files from the resource index.
    void RemoveFromIndex(const std::unordered_set<std::int32_t>& fileIds);

    std::unique_ptr<CProjectDatabase> m_pDatabase;
    CLeverageSourceList m_leverageSources;
    CStatsRowList m_statsRows;
    CFilterSettingsDialog m_filterSettings;
    std::unique_ptr<CResourceStore> m_pStore;
    RowIndex m_resourceIndex;
    FilterIndex m_filterIndex;
};
