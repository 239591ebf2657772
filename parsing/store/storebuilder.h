#pragma once
// CStoreBuilder: builds resources in a resource store from a script parse. The script parser's reduce
// actions call its building callbacks with the text pieces of the statements, and the builder makes
// the resources with every piece's exact position and files them in the store. It holds the state of a
// parse: the resource being built (and its copy for a branch not taken), the parser's #define map and
// whether the text lies in a branch not taken.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/engines.h"
#include "model/resourceobject.h"
#include "parsing/script/exprevaluator.h"
#include "parsing/store/defineentryindex.h"

class CHashDefineResource;
class CRCInput;
class CResourceStore;
class CRunContext;

class CStoreBuilder {
public:
    // The parse reports to the panes of `run` and shows its progress in the application's progress
    // dialog there.
    CStoreBuilder(const CRunContext& run, CResourceStore& store);
    CStoreBuilder(const CStoreBuilder&) = delete;
    CStoreBuilder& operator=(const CStoreBuilder&) = delete;

    // Parses one resource script, with everything it includes, into the store. False when the parse
    // did not complete.
    bool ParseRCFile(const std::string& path);
    // Parses a script held in memory as if it were the file `path`: nothing is written or read for the
    // script itself, its includes are looked up from the folder of `path` (a missing one is reported as
    // for a file), and its resources' pieces carry the key of `path`.
    bool ParseRCText(const std::string& text, const std::string& path);

    CResourceStore& GetStore() { return m_store; }
    const CRunContext& Run() const { return m_run; }
    // The running parser's #define map, by which identifiers are evaluated (none: no #define names).
    void SetActiveDefines(const CDefineMap* defines) { m_pActiveDefines = defines; }
    // Set by the parser before every callback: the text lies in a branch not taken.
    void SetInactiveBranch(bool inactive) { m_bInactiveBranch = inactive; }
    // The file of the statement being read (for an expansion, the file that uses the macro).
    void SetCurrentFileKey(DWORD key) { m_currentFileKey = key; }
    // The kind of resource being built; TypeNone between resources.
    int GetBuildingKind() const { return m_buildingKind; }

    // --- building callbacks of the script parser ---
    void BeginMenu(CTextPiece* id);
    void BeginPopup(CTextPiece* text);
    void AddMenuItem(CTextPiece* id, CTextPiece* text);
    // A MENUITEM SEPARATOR statement: an item without identifier and text, which no translation reaches.
    void AddMenuSeparator(DWORD fileKey);
    void BeginDialog(CTextPiece* id, CTextPiece* x, CTextPiece* y, CTextPiece* width, CTextPiece* height);
    void SetDialogCaption(CTextPiece* text);
    void SetDialogFontSize(CTextPiece* size);
    void SetDialogFontName(CTextPiece* name);
    void SetDialogStyle(CTextPiece* style);
    void SetDialogExStyle(CTextPiece* style);
    void BeginDialogItem(CTextPiece* keyword, CTextPiece* id);
    void AddText(CTextPiece* text);
    void SetItemCoordinates(CTextPiece* x, CTextPiece* y, CTextPiece* width, CTextPiece* height);
    void SetItemClass(CTextPiece* className);
    void SetItemStyle(CTextPiece* style);
    void SetItemExStyle(CTextPiece* style);
    void BeginStringTable();
    void AddStringTableEntry(CTextPiece* id, CTextPiece* text);
    void AddHashDefine(CTextPiece* name, CTextPiece* value);
    void BeginUserResource(CTextPiece* type, CTextPiece* id);
    void BeginVersionInfo(CTextPiece* id);
    void BeginVersionBlock(CTextPiece* key);
    void AddVersionString(CTextPiece* key, CTextPiece* value);
    void BeginDlgInit(CTextPiece* id);
    void BeginDlgInitEntry(CTextPiece* controlId, CTextPiece* length);
    void AddDlgInitWord(CTextPiece* word);
    void AddDlgInitTerminator(CTextPiece* piece);
    void EndDlgInitEntry(CTextPiece* piece);
    void EndResource(CTextPiece* end);
    // The store's #define entry of that name (exact case); none when there is none.
    CHashDefineResource* FindHashDefine(const std::string& name);
    // A quoted text of a macro's body, which came out of a use of `macro` and stands at `piece` in the
    // #define: a text of a resource that comes from it is named by a #define entry of its own there.
    void NoteMacroBodyText(const CTextPiece& piece, const std::string& macro);
    // The resource being built is given up: its parts that follow are ignored until a new one begins.
    void AbandonResource() { m_buildingKind = TypeNone; }

    // --- conditional directives ---
    void PushConditionalContext(bool inactive);
    void PopConditionalContext();
    // Keeps the resource being built in the active (or, with `inactive`, the inactive) branch, to be
    // taken up again by RestoreCurrentResource after a conditional block inside a resource.
    void SaveCurrentResource(bool inactive);
    void RestoreCurrentResource();

private:
    // The parse of one script, which `read` reads.
    bool ParseScript(const std::string& path, const std::function<std::unique_ptr<CRCInput>()>& read);
    // Files a newly begun resource in the list the building rules choose.
    void FileNewResource(CResourceObject* resource, bool duplicate,
                         const std::string& userType = std::string());
    void EvaluateIdentifier(CTextPiece& piece, UINT messageId);
    std::string EvaluateText(const std::string& text);
    // The resource a part of an active or inactive branch goes to; null (reported) when there is none.
    CResourceObject* TargetForNewPart();
    CResourceObject* TargetForContinuedPart();
    void ReportSplitResource();
    // A text a resource takes: one that a macro's body gave becomes named by the #define entry of its
    // place in the body (made on its first use), which is translated there as a #define value is.
    void NameMacroBodyText(CTextPiece& text);
    CHashDefineResource* MacroTextEntry(const CTextPiece& text, const std::string& macro);

    const CRunContext& m_run;
    CResourceStore& m_store;
    const CDefineMap* m_pActiveDefines = nullptr;
    CHashDefDefineEvaluator m_defineEvaluator;
    bool m_bInactiveBranch = false;
    DWORD m_currentFileKey = 0;
    CResourceObject* m_pCurrent = nullptr;
    CResourceObject* m_pConditionalCopy = nullptr;
    CResourceObject* m_pSavedCurrent = nullptr;
    CResourceObject* m_pSavedConditionalCopy = nullptr;
    std::vector<CResourceObject*> m_savedCopies;
    std::vector<CResourceObject*> m_savedCurrents;
    int m_buildingKind = TypeNone;
    // The store's #define entries by name and by the place of their value, for the look-ups of the parse.
    CDefineEntryIndex m_defineEntries;
    // The places (file key, line, column) of the macro body texts read, with the macro they came from.
    std::map<std::tuple<DWORD, std::uint32_t, std::uint32_t>, std::string> m_macroBodyTexts;
};
