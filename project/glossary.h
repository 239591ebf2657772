#pragma once
// A glossary: a leverage memory that is written to and read from a text file of termbase records (a line
// "**" opens a record, then one line per field: its marker and its value) or of delimited lines (one
// value per field, with a delimiter and an optional text qualifier).
//
// Files hold raw bytes: sources in the source language's ANSI code page, targets in the target
// language's (one file may hold two code pages). Lines are written with CR LF; reading accepts LF too.
//
// The export writes what the "Glossary Export" settings say at the moment it runs; the reader uses the
// glossary's own format, field lists and separators (TakeImportSettings).
#include <string>
#include <vector>

#include "project/glossaryfields.h"
#include "project/leveragememory.h"

class CRCFile;
class CRunContext;
class CSettingsReader;

// What the reader of a glossary file needs to know; filled by the import dialog.
struct GlossaryImportSettings {
    CQuoralexFieldList quoralexFields;
    CGlossaryFieldList customFields;
    int format = GlossaryTermbase;
    std::string filePath;
    int delimiterIndex = 0;
    int qualifierIndex = 0;
};

class CGlossary : public CLeverageMemory {
public:
    // Both lists empty, both indexes 0, the languages as SetLanguages takes them, format termbase and
    // the default file name. `exportSettings` (not owned; may be null: none) are the settings whose
    // "Glossary Export" switches decide, as a unit is added, whether units without a translation are
    // taken.
    CGlossary(LCID sourceLcid, LCID targetLcid, const CSettingsReader* exportSettings = nullptr);

    bool IsGlossary() const override { return true; }

    // A glossary's file is the glossary itself, never a leverage memory file: opening and creating one
    // keep no path, read and write nothing, and succeed.
    bool Open(const std::string& path, CFileTable& files, std::string& error) override;
    bool Create(const std::string& path, CFileTable& files, std::string& error) override;
    using CLeverageMemory::Create;
    using CLeverageMemory::Open;

    // Adds the unit when it has a source text and the glossary's languages. A unit without a
    // translation is taken only while the export settings include untranslated items; it then gets its
    // own source text as target (hotkey included) and its source file as target file. True when taken.
    bool AddUnit(const CLeverageUnit& unit) override;
    using CLeverageMemory::AddUnit;
    // Format termbase and the default file name "Glossary.txt".
    virtual void ResetFileName();

    // Writes every unit, in the order they were first added, to `path` in the format of the current
    // export settings; untranslated units only while those include them. Runs on the user-interface
    // thread: the progress sink gets the status "Creating export file" and percentages, at most about
    // 30 times a second. The file appears under `path` only when it was written completely. Returns the
    // number of records written, or -1 when the file could not be written (logged; `path` is then as it
    // was).
    int Export(const CRunContext& run, const std::string& path);

    // Writes one record of the unit along the fields (each field's value prepared for it); a termbase
    // record marks each line with the marker of its field (`markers`: GetMarkers of the fields).
    static std::string WriteQuoralexRecord(const CLeverageUnit& unit, CQuoralexFieldList& fields,
                                           const std::vector<std::string>& markers,
                                           const GlossaryValueOptions& options, const CFileTable& files);
    // The marker of each field for the project's languages, in list order.
    static std::vector<std::string> GetMarkers(const CQuoralexFieldList& fields,
                                               const CProjectInfo* languages);
    static std::string WriteDelimitedRecord(const CLeverageUnit& unit, CGlossaryFieldList& fields,
                                            const std::string& delimiter, const GlossaryValueOptions& options,
                                            const CFileTable& files);

    // Reads the glossary's file in its format into units (only units with a source and a translation
    // are taken). False after a file error, shown in a message box; units read before it stay.
    bool ReadFile(const CRunContext& run);
    // The import dialog's preview of the glossary's file: for termbase records one row per "**" line (at
    // most kPreviewRecords with values, then one empty row), each marked value in its field's column; for
    // delimited lines one row per line (per record with the line-feed delimiter), at most kPreviewLines,
    // split as the reader splits them except that a value running to the end of the line keeps its
    // qualifier. A file that cannot be read throws the script-file exception.
    std::vector<std::vector<std::string>> ReadPreviewRows(const CRunContext& run) const;
    static constexpr std::size_t kPreviewRecords = 50;
    static constexpr std::size_t kPreviewLines = 52;

    // The reader's choices: both field lists (copied), format, file path and separators.
    void TakeImportSettings(const GlossaryImportSettings& settings);

    const CQuoralexFieldList& GetQuoralexFields() const { return m_quoralexFields; }
    const CGlossaryFieldList& GetCustomFields() const { return m_customFields; }
    const std::string& GetFilePath() const { return m_filePath; }
    const std::string& GetDefaultFileName() const { return m_defaultFileName; }
    int GetFormat() const { return m_format; }
    int GetDelimiterIndex() const { return m_delimiterIndex; }
    int GetQualifierIndex() const { return m_qualifierIndex; }

private:
    void ReadQuoralexRecords(CRCFile& file, const CProjectInfo* project, CFileTable& files);
    void ReadDelimitedRecords(CRCFile& file, CFileTable& files);
    std::vector<std::vector<std::string>> PreviewQuoralexRecords(CRCFile& file,
                                                                 const CProjectInfo* project) const;
    std::vector<std::vector<std::string>> PreviewDelimitedRecords(CRCFile& file) const;
    // Adds a unit read from the file: never one without a translation.
    void AddReadUnit(const CLeverageUnit& unit);
    GlossaryLanguages Languages() const { return {GetSourceLcid(), GetTargetLcid()}; }

    CQuoralexFieldList m_quoralexFields;
    CGlossaryFieldList m_customFields;
    std::string m_filePath;
    std::string m_defaultFileName;
    int m_delimiterIndex = 0;
    int m_qualifierIndex = 0;
    int m_format = GlossaryTermbase;
    const CSettingsReader* m_exportSettings;
};
