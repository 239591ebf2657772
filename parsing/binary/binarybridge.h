#pragma once
// CBinaryBridge: one import of binary modules (executables and DLLs) through the parser plug-in
// kestrum.kpz. The plug-in is created through the COM layer for the run and released after it; it
// lists and decodes every module into its record tree, which the bridge turns into resources of the
// resource model in a new store. Every text and block is copied, so nothing of the new store refers to
// the plug-in's memory once it is released.
//
// The import ends with the Binary Parser Report (CBinaryReport), which also decides which modules
// leave the import. The export of translated modules is a CBinaryExport.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/resourceobject.h"
#include "parsing/binary/binaryparsemode.h"
#include "parsing/store/resourcestore.h"
#include "plugin/records/records.h"

class CDialogResource;
class CMenuResource;
class CBitmapResource;
class CUserResource;
class CDlgInitResource;
class CAccelResource;
class CVersionInfoResource;
class CGraphicResource;
class CRunContext;
struct IParse;

class CBinaryBridge {
public:
    // `context`: the command's context, whose prompts tell why an import could not run, whose settings
    // place the Binary Parser Report and whose application holds the parse run's state.
    explicit CBinaryBridge(const CRunContext& context) : m_context(context) {}
    ~CBinaryBridge() = default;
    CBinaryBridge(const CBinaryBridge&) = delete;
    CBinaryBridge& operator=(const CBinaryBridge&) = delete;

    // Imports the modules in the languages the parse mode chooses. None (after a message box) when the
    // plug-in cannot be created, does not answer its interface, or the parse fails.
    std::unique_ptr<CResourceStore> ImportFiles(const std::vector<std::string>& files, LCID language,
                                                LCID storeLanguage, BinaryParseMode parseMode);
    // The same with the parse setting as the project stores it (a value outside the modes compares the
    // exact language, and the report names no mode).
    std::unique_ptr<CResourceStore> ImportFiles(const std::vector<std::string>& files, LCID language,
                                                LCID storeLanguage, int parseSetting) {
        return ImportFiles(files, language, storeLanguage, static_cast<BinaryParseMode>(parseSetting));
    }

    // Writes translated copies of the store's binary modules below the output folder (each module at
    // its place relative to the source base folder) with the texts in the run language. "Binary
    // Output" chooses Replace existing (the translated resource takes the place of its source) or Add
    // to existing (the module keeps its source resources beside the translated ones); every resource
    // that has no translation is carried over unchanged. True when the plug-in wrote the modules it
    // could read, false when it could not be bound or could not read the modules. `failedModules`, when
    // given, receives the number of modules that could not be written.
    bool ExportFiles(CResourceStore& store, const std::string& sourceBase, const std::string& outputFolder,
                     LCID runLanguage, int* failedModules = nullptr);

    // Upper-cased path -> path of every module whose resources left the import.
    const std::map<std::string, std::string>& GetRemovedFiles() const { return m_removedFiles; }
    const std::string& GetParseSettingsText() const { return m_parseSettings; }

    // The open project's folder, for a report placed in the project folder (set by the caller).
    std::string projectFolder;

    // --- the per-kind conversions (record -> resource); none when the record is unusable ---
    CDialogResource* ImportDialog(CDialogWin32& record);
    CMenuResource* ImportMenu(CMenuWin32& record);
    bool ImportStringBlock(CStringRes& record, CResourceStore& store, CContainerWin32& container,
                           CResWin32Type& type, CResWin32Item& item);
    CBitmapResource* ImportBitmap(CBitmapWin32& record);
    CUserResource* ImportUserResource(CResourceWin32& record);
    CDlgInitResource* ImportDlgInit(CResourceWin32& record);
    CAccelResource* ImportAccelerators(CResourceWin32& record);
    CVersionInfoResource* ImportVersionInfo(CVersionWin32& record);

    // Every text of a record is copied into the program's own string.
    static std::string CopyPluginString(const std::string& source);
    // Escapes BEL, TAB, LF, CR and backslashes in the import language's code page.
    std::string EscapePluginText(const std::string& source) const;

private:
    // The report's analysis and pages (the whole report step of an import, see CBinaryReport).
    void WriteParserReport(const CTypedPtrList<CParseReportEntry>* entries, const std::string& folder,
                           const std::string& fileName, const std::vector<std::string>& modules);

    // An icon or cursor group waiting for its images.
    struct PendingGroup {
        CGraphicResource* resource = nullptr;
        std::vector<BYTE> directory;
        CParseReportEntry* reportEntry = nullptr;
        DWORD language = 0;
    };
    // Builds the groups of one module; false when an image proved invalid.
    bool BuildImageGroups(CResourceStore& store, std::vector<PendingGroup>& groups,
                          std::map<std::string, CImageWin32*>& images, int kind);
    CTextPiece MakePiece(const std::string& text) const;
    void FillIdentity(CResourceObject& resource, const CResWin32Type& type, const CResWin32Item& item,
                      DWORD language) const;
    // Reports a resource that could not be read (it is left out of the import).
    void ReportUnreadable(const CResWin32Type& type, const CResWin32Item& item, CResWin32Base* record);

    const CRunContext& m_context;
    std::string m_parseSettings;
    LCID m_importLanguage = 0;
    LCID m_textLanguage = 0;  // language of the record being converted (0: the import language)
    std::string m_modulePath; // the module being imported
    DWORD m_moduleKey = 0;
    std::map<std::string, std::string> m_removedFiles;
};
