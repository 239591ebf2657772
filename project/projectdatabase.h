#pragma once
// CProjectDatabase: the project's storage object. It numbers every resource of the project within its
// kind and the items inside it (counters that only grow while the project lives), loads the image file
// of a bitmap, cursor or icon read from a script, copies files for the translated-file writer, maps
// file names to file ids and tallies the complexity rows of the statistics. Image and binary data
// handed to it are kept in memory for the project's lifetime.
//
// Open and Create read and write the project file (CProjectFile). The other storage operations answer
// fixed results on which their callers rely: while a project is open, the model in memory is the project.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/engines.h"
#include "model/resourcekey.h"
#include "parsing/translate/replacelist.h"
#include "project/findreplace.h"
#include "project/persistentstore.h"
#include "project/projectfile.h"
#include "project/tallyrecord.h"

class CProject;
class CResourceObject;
class CResourceStore;
class CRunContext;
class CSettingsReader;
class CStatsRowList;

// Remaining words of the statistics rows: kind -> (row number -> words).
using CRemainingWordsMap = std::unordered_map<int, std::unordered_map<std::int32_t, int>>;

class CProjectDatabase : public CPersistentStore, public IProjectStorage, public IScriptCopier {
public:
    explicit CProjectDatabase(CProject& project);
    ~CProjectDatabase() override;
    CProjectDatabase(const CProjectDatabase&) = delete;
    CProjectDatabase& operator=(const CProjectDatabase&) = delete;

    // ---- CPersistentStore: the project file ----
    // Reads the project file at `path` into the project (replacing it only when the whole file was
    // read); false with one message (the run's Log pane and GetLastError) naming the file and the fault.
    bool Open(const CRunContext& run, std::string path) override;
    // Saves the project to `path` (a new file, or the one opened or saved before when it was not changed
    // on disk since); false with one message, the file on disk as it was and the project modified.
    bool Create(const CRunContext& run, std::string path) override;
    // Forgets the path of the project file.
    void Close() override;
    const std::string& GetPath() const { return m_path; }
    const std::string& GetLastError() const { return m_lastError; }

    // ---- what the project file saves and restores besides the resources ----
    using CDataKey = std::tuple<int, std::int32_t, int>; // kind, number, side
    using CDataMap = std::map<CDataKey, std::vector<std::uint8_t>>;
    const CDataMap& GetStoredData() const { return m_data; }
    const std::array<std::int32_t, TypeNone>& GetCounters() const { return m_counters; }
    void RestoreState(const std::array<std::int32_t, TypeNone>& counters, const CItemCounters& items,
                      CDataMap data);

    // ---- numbering ----
    // What the storage object meets while it numbers (an image file it cannot read) is reported in the
    // context of the command that numbers, for the scope's lifetime; outside one it is not reported.
    class CReportScope {
    public:
        CReportScope(CProjectDatabase& database, const CRunContext& run)
            : m_database(database), m_previous(std::exchange(database.m_reports, &run)) {}
        ~CReportScope() { m_database.m_reports = m_previous; }
        CReportScope(const CReportScope&) = delete;
        CReportScope& operator=(const CReportScope&) = delete;

    private:
        CProjectDatabase& m_database;
        const CRunContext* m_previous;
    };
    // Gives the resource its file id and its number within its kind, and numbers its items; true.
    bool AddResource(CResourceObject& resource, bool conditional) override;
    // The number the next resource of the kind gets.
    std::int32_t GetNextNumber(int kind) const;
    // Reads the image file of a bitmap, cursor or icon from a script into the resource. True when the
    // resource holds its image (module resources and resources already holding theirs included).
    bool LoadExternalFile(const CRunContext& run, CResourceObject& resource);

    // ---- files ----
    // Copies `from` over `to` through a temporary file beside `to`; false (and `to` untouched) on failure.
    bool CopyFile(const std::string& from, const std::string& to) override;
    // The file key registered for the name; 0 when the name was never registered.
    std::int32_t GetFileId(const CFileTable& files, const std::string& fileName) const;
    std::string GetFileName(const CFileTable& files, std::int32_t fileId) override;

    // ---- statistics ----
    // Empties `rows`, then adds the "Project Total" row and one row per file (in file id order) with
    // the simple, medium and complex dialogs and menus and the string entries with hotkeys and with
    // format parameters; also computes the remaining words and gives them to the project's statistics
    // rows.
    void TallyComplexity(const CRunContext& run, std::vector<CTallyRecord>& rows);
    // The remaining words the last TallyComplexity found.
    const CRemainingWordsMap& GetRemainingWords() const { return m_remainingWords; }

    // ---- IProjectStorage: image and binary data stay in memory by (kind, number, side) ----
    bool ReadImageData(int kind, std::int32_t number, std::vector<std::uint8_t>& bytes, int which) override;
    bool WriteImageData(int kind, std::uint32_t flags, std::int32_t number,
                        const std::vector<std::uint8_t>* bytes, int which) override;
    bool ReadBinaryData(std::int32_t number, std::vector<std::uint8_t>& data, int side) override;
    bool WriteBinaryData(std::int32_t fileId, std::int32_t number, const std::vector<std::uint8_t>& data,
                         int side) override;
    bool WriteResource(CResourceObject&) override { return true; }

    // ---- storage hooks with fixed results ----
    virtual bool BeginUpdate() { return true; }
    virtual bool CommitUpdate() { return true; }
    virtual void EndUpdate() {}
    void ForgetResource(CResourceObject&) override {}
    virtual CResourceObject* LoadResource(std::int32_t) { return nullptr; }
    virtual bool LoadStringEntries(std::int32_t) { return false; }
    virtual void RemoveFile(const std::string&) {}
    virtual bool SaveImageResource(CResourceObject&) { return true; }
    // Find & Replace over the project's resources in memory (project/projectfind.cpp): the rows go to
    // the Find & Replace pane (cleared first), the counts to the Log of the command's context.
    virtual CFindSummary FindText(const CRunContext& run, const std::string& types,
                                  const std::string& findText, int lookIn, int option);
    virtual CFindSummary ReplaceText(const CRunContext& run, const std::string& types,
                                     const std::string& findText, const std::string& replaceText, int lookIn,
                                     int option, ReplaceMode mode = ReplaceMode::All,
                                     IReplacePrompt* prompt = nullptr);
    virtual void SelectFile(const std::string&) {}
    virtual void SaveViewRows(const std::string&) {}
    virtual void RestoreViewRows(const std::string&) {}
    // The key of a row of the last Find & Replace run; a row it did not give leaves the key as it is.
    virtual void GetFindResultKey(std::int64_t row, CResourceKey& key);
    // The Status cell of a result row's text as it is now, for each key (empty: no such text).
    std::vector<std::string> GetFindResultStatus(const std::vector<const CResourceKey*>& keys);

private:
    using DataKey = CDataKey;
    // The hotkey counts from which a dialog or menu is of medium or complex translation.
    struct ComplexityThresholds {
        std::uint32_t dialogMedium, dialogComplex, menuMedium, menuComplex;
    };
    static ComplexityThresholds ReadThresholds(const CSettingsReader* settings);
    static void Tally(CResourceObject& resource, const ComplexityThresholds& thresholds,
                      CTallyRecord& record);
    // Gives every statistics row the remaining words found under its kind and key (rows of no single
    // resource 0) and rolls them up the rows' tree.
    void GiveRemainingWords(CStatsRowList& statsRows) const;

    CProject& m_project;
    // The number the next resource of each kind gets. String-table and #define entries start at 1:
    // their number is the item part of their keys, where 0 means no item.
    std::array<std::int32_t, TypeNone> m_counters{};
    std::map<DataKey, std::vector<std::uint8_t>> m_data;
    CRemainingWordsMap m_remainingWords;
    // The project file last opened or saved, and its stamp then.
    std::string m_path;
    CProjectFileStamp m_stamp;
    std::string m_lastError;
    // The keys of the last Find & Replace run's rows.
    std::vector<CResourceKey> m_findKeys;
    const CRunContext* m_reports = nullptr; // see CReportScope
};
