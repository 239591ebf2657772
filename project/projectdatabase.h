#pragma once
// CProjectDatabase: the project's storage object. It numbers every resource of the project within its
// kind and the items inside it (counters that only grow while the project lives), loads the image file
// of a bitmap, cursor or icon read from a script, copies files for the translated-file writer, maps
// file names to file ids and tallies the complexity rows of the statistics. Image and binary data
// handed to it are kept in memory for the project's lifetime.
//
// Its other storage operations are hooks for a persistent project file: they keep nothing and answer
// fixed results on which their callers rely.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "model/engines.h"
#include "model/resourcekey.h"
#include "parsing/translate/replacelist.h"
#include "project/persistentstore.h"

class CProject;
class CResourceObject;
class CResourceStore;
class CStatsRowList;

// Remaining words of the statistics rows: kind -> (row number -> words).
using CRemainingWordsMap = std::unordered_map<int, std::unordered_map<std::int32_t, int>>;

class CProjectDatabase : public CPersistentStore, public IProjectStorage, public IScriptCopier {
public:
    explicit CProjectDatabase(CProject& project);
    ~CProjectDatabase() override;
    CProjectDatabase(const CProjectDatabase&) = delete;
    CProjectDatabase& operator=(const CProjectDatabase&) = delete;

    // ---- CPersistentStore: nothing is read or written (yet) ----
    bool Open(std::string path) override;
    bool Create(std::string path) override;

    // ---- numbering ----
    // Gives the resource its file id and its number within its kind, and numbers its items; true.
    bool AddResource(CResourceObject& resource, bool conditional);
    // The number the next resource of the kind gets.
    std::int32_t GetNextNumber(int kind) const;
    // Reads the image file of a bitmap, cursor or icon from a script into the resource. True when the
    // resource holds its image (module resources and resources already holding theirs included).
    bool LoadExternalFile(CResourceObject& resource);

    // ---- files ----
    // Copies `from` over `to` through a temporary file beside `to`; false (and `to` untouched) on failure.
    bool CopyFile(const std::string& from, const std::string& to) override;
    // The file key registered for the name; 0 when the name was never registered.
    std::int32_t GetFileId(const std::string& fileName) const;
    std::string GetFileName(std::int32_t fileId) override;

    // ---- statistics ----
    // Empties `rows`, then adds the "Project Total" row and one row per file (in file id order) with
    // the simple, medium and complex dialogs and menus and the string entries with hotkeys and with
    // format parameters; also computes the remaining words and gives them to the project's statistics
    // rows.
    void TallyComplexity(std::vector<CTallyRecord>& rows);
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
    virtual void ForgetResource(CResourceObject&) {}
    virtual CResourceObject* LoadResource(std::int32_t) { return nullptr; }
    virtual bool LoadStringEntries(std::int32_t) { return false; }
    virtual void RemoveFile(const std::string&) {}
    virtual bool SaveImageResource(CResourceObject&) { return true; }
    virtual void FindText() {}
    virtual void ReplaceText() {}
    virtual void SelectFile(const std::string&) {}
    virtual void SaveViewRows(const std::string&) {}
    virtual void RestoreViewRows(const std::string&) {}
    // Leaves the key as it is (empty: type 11).
    virtual void GetFindResultKey(std::int64_t, CResourceKey&) {}

private:
    using DataKey = std::tuple<int, std::int32_t, int>; // kind, number, side
    static void Tally(CResourceObject& resource, CTallyRecord& record);
    // Gives every statistics row the remaining words found under its kind and key (rows of no single
    // resource 0) and rolls them up the rows' tree.
    void GiveRemainingWords(CStatsRowList& statsRows) const;

    CProject& m_project;
    // The number the next resource of each kind gets. String-table and #define entries start at 1:
    // their number is the item part of their keys, where 0 means no item.
    std::array<std::int32_t, TypeNone> m_counters{};
    std::map<DataKey, std::vector<std::uint8_t>> m_data;
    CRemainingWordsMap m_remainingWords;
};
