/*
 * Turns the statements of a resource script into resource objects and files them in the store.
 * ParseScript hands the builder itself to the parser; a Begin method then makes a resource, files
 * it and records it as the open one, Add and Set methods fill it, and EndResource closes it.
 * m_buildingKind tells which kind is open, and most part methods do nothing while it is TypeNone.
 * Two pointers hold the open resource: m_pCurrent for active code and m_pConditionalCopy for code
 * in a conditional branch not taken, with m_bInactiveBranch choosing between them. Strings and
 * #define entries are filed whole, without staying open.
 */
#include "parsing/store/storebuilder.h"

#include <cstdlib>
#include <future>

#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/logging.h"
#include "model/settingswitches.h"
#include "model/stringtable.h"
#include "model/textfuncs.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/passprogress.h"
#include "parsing/script/rcinput.h"
#include "parsing/store/rcresourceparser.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

#include "model/arenascope.h"
#include "model/defineeval.h"
#include "model/menu.h"
#include "model/runcontext.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "platform/core/asciicase.h"

namespace {

bool ReportUnlocatableIds(const CRunContext& run) {
    return IsSwitchOn(run, switches::RcParser::ReportUnlocatableIds);
}

// The names carry their quotes because a key's text is compared with them as it stands in the
// script, quotes included. The comparison is exact, case too.
const char* const kVersionStringNames[] = {
    "\"Comments\"",         "\"CompanyName\"",    "\"FileDescription\"", "\"FileVersion\"",
    "\"InternalName\"",     "\"LegalCopyright\"", "\"LegalTrademarks\"", "\"OLESelfRegister\"",
    "\"OriginalFilename\"", "\"PrivateBuild\"",   "\"ProductName\"",     "\"ProductVersion\"",
    "\"SpecialBuild\"",
};

// A static map, so that the reference EvaluateText binds to stays valid when no parse is running.
const CDefineMap& NoDefines() {
    static const CDefineMap empty;
    return empty;
}

} // namespace

namespace {
// A plain decimal number without a leading zero (which would make it octal) and short enough for 32
// bits: its value is its own text.
bool IsPlainDecimal(std::string_view text) {
    // "0" passes and "010" does not. Nine digits reach 999999999 at most, which fits in 32 bits;
    // ten digits might not.
    if (text.empty() || text.size() > 9 || (text[0] == '0' && text.size() > 1)) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
} // namespace

// Tries the cheap answers first: with IDC_NAME defined as 1001, the text "1001" comes back as it
// is and "IDC_NAME" gives "1001" from one lookup. A define whose value is an expression or another
// name goes to the evaluator. Callers take an empty result as not evaluated.
std::string CStoreBuilder::EvaluateText(const std::string& text) {
    const CDefineMap& defines = m_pActiveDefines ? *m_pActiveDefines : NoDefines();
    // Most identifiers are numbers or names of numbers: answered without running the evaluator.
    if (IsPlainDecimal(text)) return text;
    auto it = defines.find(text);
    if (it != defines.end() && IsPlainDecimal(it->second)) return it->second;
    return EvaluateDefineText(m_run, m_defineEvaluator, text, defines);
}

// Keeps the text as written and adds the value as the piece's symbol: IDC_NAME defined as 1001
// keeps the text IDC_NAME and gets the symbol 1001. When there is no value the piece stays without
// a new symbol and the parse goes on; a note appears only if the switch for it is on.
void CStoreBuilder::EvaluateIdentifier(CTextPiece& piece, UINT messageId) {
    // A plain number is its own value: nothing to look up or compare.
    if (IsPlainDecimal(piece.GetText())) return;
    const std::string value = EvaluateText(piece.GetText());
    if (value.empty()) {
        if (ReportUnlocatableIds(m_run)) {
            std::string shown =
                messageId == IDS_USER_TYPE_NOT_EVALUATED ? AsciiUpper(piece.GetText()) : piece.GetText();
            ReportParseError(m_run, resmodel::Format(LoadResString(messageId).c_str(), shown.c_str()),
                             sevNote, &piece);
        }
        return;
    }
    // A value that is the text itself (a plain number) needs no comparison.
    if (value != piece.GetText() && !piece.MatchesTextNoCase(value)) piece.SetSymbol(value);
}

void CStoreBuilder::FileNewResource(CResourceObject* resource, bool duplicate, const std::string& userType) {
    // An identifier with file key 0 stands in no file, as when a macro's expansion made it. The
    // resource is then tied to the file being read, if that is known.
    if (resource->GetIdentifier().GetFileKey() == 0 && m_currentFileKey != 0)
        resource->MarkMadeByMacro(m_currentFileKey);
    m_store.FileNewResource(resource, duplicate, m_bInactiveBranch, userType);
}

// Only a note: the caller gets a null target, drops the part and the parse continues.
void CStoreBuilder::ReportSplitResource() {
    ReportParseErrorId(m_run, IDS_CONDITIONAL_SUBITEMS_IN_SCRIPT, sevNote);
}

// Finds the resource that a new item, popup, string or property belongs to. In active code that is
// m_pCurrent. In a branch not taken, the first part makes a conditional copy of m_pCurrent and
// files it as inactive, and later parts go into that same copy, so the active resource does not
// receive them. Null means the part has no place to go and has been reported; callers must test
// for it.
CResourceObject* CStoreBuilder::TargetForNewPart() {
    if (!m_bInactiveBranch) {
        if (!m_pCurrent) ReportSplitResource();
        return m_pCurrent;
    }
    if (!m_pConditionalCopy) {
        if (!m_pCurrent) {
            ReportSplitResource();
            return nullptr;
        }
        std::unique_ptr<CResourceObject> copy = m_pCurrent->CreateConditionalCopy();
        if (!copy) {
            ReportSplitResource();
            return nullptr;
        }
        // The unique_ptr lets go here, before the copy is filed; from now on the builder holds it
        // by a plain pointer, like the resources it gets from MakeResource.
        m_pConditionalCopy = copy.release();
        m_store.FileNewResource(m_pConditionalCopy, false, true);
    }
    return m_pConditionalCopy;
}

// For details of an item already begun, such as its text or style. Unlike TargetForNewPart it
// makes no copy: a fresh copy would not be where the item was begun. So when a control starts in
// active code and its style stands in a branch not taken with no copy open, the style is reported
// and dropped.
CResourceObject* CStoreBuilder::TargetForContinuedPart() {
    CResourceObject* target = m_bInactiveBranch ? m_pConditionalCopy : m_pCurrent;
    if (!target) ReportSplitResource();
    return target;
}

// --- the parse ---

CStoreBuilder::CStoreBuilder(const CRunContext& run, CResourceStore& store)
    : m_run(run), m_store(store), m_defineEvaluator(run) {}

bool CStoreBuilder::ParseRCFile(const std::string& path) {
    return ParseScript(path, [&] {
        // A large script takes a while to read: it is read on a thread of its own while the window
        // handles its events. A fault of the read reaches the parse as it would from here.
        std::future<std::unique_ptr<CRCInput>> input =
            std::async(std::launch::async, [&path] { return CRCInput::FromFile(path); });
        // The reading thread holds path by reference. That works because get waits for the thread,
        // and the future of a std::async launch also waits in its destructor if an exception
        // leaves this function first.
        CPassProgress(m_run.App(), 0).TurnUntilReady(input);
        return input.get();
    });
}

// The same parse over a script held in memory; path still names the source in the store and in the
// messages.
bool CStoreBuilder::ParseRCText(const std::string& text, const std::string& path) {
    return ParseScript(path, [&] { return CRCInput::FromScript(text, path); });
}

// Runs one parse from a reset state, so leftovers of an earlier, broken-off parse do not become
// targets of this one. The input is read through the callback inside the try block, which gives
// read errors the same handling as parse errors. The result is true only when the parser succeeded
// and also reports that it got to the end; whatever was filed before a failure stays in the store.
bool CStoreBuilder::ParseScript(const std::string& path,
                                const std::function<std::unique_ptr<CRCInput>()>& read) {
    m_pCurrent = m_pConditionalCopy = m_pSavedCurrent = m_pSavedConditionalCopy = nullptr;
    m_savedCopies.clear();
    m_savedCurrents.clear();
    m_defineEntries.Reset();
    m_buildingKind = TypeNone;
    m_bInactiveBranch = false;
    m_store.RegisterSourceFile(path);
    bool complete = false;
    // Declared outside the try block because the lexer writes to it through a pointer and finish
    // still needs it after an exception has destroyed the parser.
    CCodePageMap pages;
    // Has to run on each way out, failed parses included. It clears m_pActiveDefines, which points
    // into the parser: after an exception the parser is already gone, and a later EvaluateText
    // would read a dead map. It also forgets the open resource, so that a call after the parse
    // does not add to it.
    auto finish = [&] {
        m_store.TakeCodePageChanges(pages);
        m_store.RemoveConditionalDuplicates();
        m_pActiveDefines = nullptr;
        m_pCurrent = m_pConditionalCopy = m_pSavedCurrent = m_pSavedConditionalCopy = nullptr;
        m_buildingKind = TypeNone;
        m_bInactiveBranch = false;
    };
    try {
        CRCResourceParser parser(read(), int(m_store.GetSourceLcid()), *this, true);
        parser.GetLexer().SetCodePageMap(&pages);
        m_pActiveDefines = &parser.GetDefines();
        complete = parser.Parse() && parser.IsParseComplete();
        finish();
    } catch (const CParseKitException& e) {
        finish();
        ReportParseError(m_run,
                         resmodel::Format(LoadResString(IDS_PARSE_ERROR_PARSING_NOT_COMPLETED).c_str(),
                                          e.GetText().c_str(), path.c_str()),
                         sevNote);
        return false;
    } catch (const CParseFileException& e) {
        finish();
        // A file error without a text is not reported here; the caller sees only the false result.
        const std::string text = e.GetErrorText();
        if (!text.empty())
            ReportParseError(m_run,
                             resmodel::Format(LoadResString(IDS_FILE_ERROR_PARSING_NOT_COMPLETED).c_str(),
                                              text.c_str(), path.c_str()),
                             sevNote);
        return false;
    } catch (const std::exception& e) {
        finish();
        const std::string text = std::string(e.what()).substr(0, 511);
        if (!text.empty())
            ReportParseError(m_run,
                             resmodel::Format(LoadResString(IDS_FILE_ERROR_PARSING_NOT_COMPLETED).c_str(),
                                              text.c_str(), path.c_str()),
                             sevNote);
        return false;
    }
    // Reached without an exception: the parser stopped early by its own account, which needs a
    // message of its own.
    if (!complete)
        ReportParseError(
            m_run, resmodel::Format(LoadResString(IDS_PARSING_NOT_COMPLETED).c_str(), path.c_str()), sevNote);
    return complete;
}

// --- menus ---

void CStoreBuilder::BeginMenu(CTextPiece* id) {
    // Evaluated first, so that the piece which is indexed and given to the new menu already
    // carries its symbol.
    EvaluateIdentifier(*id, IDS_ID_NOT_EVALUATED);
    const bool duplicate = m_store.TestAndIndexPosition(*id);
    auto* menu = m_store.MakeResource<CMenuResource>(m_bInactiveBranch ? 1 : 0, *id);
    FileNewResource(menu, duplicate);
    (m_bInactiveBranch ? m_pConditionalCopy : m_pCurrent) = menu;
    m_buildingKind = TypeMenu;
}

namespace {
// A text that a macro's expansion made, which stands in no file (only a macro's argument stands at the
// use): it has no place to write a translation to, and is read-only.
void LockWhenInNoFile(CTransPiece& field, const CTextPiece& text) {
    if (text.GetFileKey() == 0) [[unlikely]]
        field.SetLocked(true);
}
} // namespace

// Remembers that the text at this place is part of the body of the given macro. The key is the
// place (file, line, offset) and not the wording, so equal texts elsewhere are not mistaken for
// it. NameMacroBodyText looks it up by the same three values.
void CStoreBuilder::NoteMacroBodyText(const CTextPiece& piece, const std::string& macro) {
    m_macroBodyTexts.emplace(
        std::make_tuple(piece.GetFileKey(), piece.GetStartLine(), piece.GetStartOffset()), macro);
}

// Gives the #define entry whose value stands at the place of the text, making one if there is
// none. The new entry's name is a copy of the text piece with its wording replaced, so it keeps
// the place of the value. It goes straight to the store as active and not duplicate, whatever
// branch is being read, because the use may be in an inactive branch while the definition is not.
CHashDefineResource* CStoreBuilder::MacroTextEntry(const CTextPiece& text, const std::string& macro) {
    if (CHashDefineResource* entry =
            m_defineEntries.FindByValuePlace(m_store.GetResources(TypeHashDefine), text))
        return entry;
    CTextPiece name(text);
    name.SetText(macro);
    auto* entry = m_store.MakeResource<CHashDefineResource>(0, name, text);
    entry->SetModified(false);
    m_store.FileNewResource(entry, false, false);
    return entry;
}

// Makes a text that comes from a macro's body refer to the macro. With TITLE defined as "Editor",
// a caption TITLE arrives as the piece "Editor" at the place of the define; it leaves with the
// text TITLE and the symbol "Editor". A piece that already has a symbol is left alone. Call it
// before the piece is stored in a resource, or the resource keeps the old wording.
void CStoreBuilder::NameMacroBodyText(CTextPiece& text) {
    if (m_macroBodyTexts.empty()) [[likely]]
        return;
    const auto found =
        m_macroBodyTexts.find(std::make_tuple(text.GetFileKey(), text.GetStartLine(), text.GetStartOffset()));
    if (found == m_macroBodyTexts.end() || text.IsSymbol()) return;
    // Must come before SetText: the entry takes the piece as its value and needs the original
    // wording.
    MacroTextEntry(text, found->second)->SetState(1);
    const std::string value = text.GetText();
    text.SetText(found->second);
    text.SetSymbol(value);
}

namespace {
// The menu being built, found by its kind's code (a check per item, cheaper than a cast's search).
CMenuResource* AsMenu(CResourceObject* r) {
    return r && r->GetTypeCode() == TypeMenu ? static_cast<CMenuResource*>(r) : nullptr;
}
} // namespace

void CStoreBuilder::BeginPopup(CTextPiece* text) {
    if (m_buildingKind == TypeNone) return;
    NameMacroBodyText(*text);
    CMenuResource* menu = AsMenu(TargetForNewPart());
    if (!menu) return;
    bool begun = false;
    {
        const CArenaScope parts(m_store.GetArena());
        begun = menu->BeginPopup(*text) != nullptr;
    }
    // A popup beyond the depth limit is skipped by the menu. Only the outermost skipped one, at
    // depth 1, is reported; popups nested inside it would repeat the same message.
    if (begun || menu->GetSkippedPopupDepth() != 1) return;
    ReportParseError(
        m_run,
        resmodel::Format(LoadResString(IDS_MENU_POPUP_TOO_DEEP).c_str(), CMenuResource::kMaxPopupDepth),
        sevError, text);
}

void CStoreBuilder::AddMenuItem(CTextPiece* id, CTextPiece* text) {
    if (m_buildingKind == TypeNone) return;
    EvaluateIdentifier(*id, IDS_ID_NOT_EVALUATED);
    NameMacroBodyText(*text);
    CMenuResource* menu = AsMenu(TargetForNewPart());
    if (!menu) return;
    const CArenaScope parts(m_store.GetArena());
    // The lock goes on the stored item's field, so it has to wait until the menu has made the
    // item.
    if (CMenuItem* item = menu->AddItem(*id, *text)) LockWhenInNoFile(item->text, *text);
}

// A separator is an item whose id and text are both empty; one piece serves as both. It takes its
// language from the menu, and its file key from the caller, since there is no text in the script
// to supply them.
void CStoreBuilder::AddMenuSeparator(DWORD fileKey) {
    if (m_buildingKind != TypeMenu) return;
    CMenuResource* menu = AsMenu(TargetForNewPart());
    if (!menu) return;
    CTextPiece empty(menu->GetIdentifier().GetLanguage());
    empty.SetFileKey(fileKey);
    const CArenaScope parts(m_store.GetArena());
    menu->AddItem(empty, empty);
}

// --- dialogs ---

void CStoreBuilder::BeginDialog(CTextPiece* id, CTextPiece* x, CTextPiece* y, CTextPiece* width,
                                CTextPiece* height) {
    EvaluateIdentifier(*id, IDS_ID_NOT_EVALUATED);
    const bool duplicate = m_store.TestAndIndexPosition(*id);
    auto* dialog = m_store.MakeResource<CDialogResource>(m_bInactiveBranch ? 1 : 0, *id);
    {
        const CArenaScope parts(m_store.GetArena());
        dialog->GetCoordinates().SetValues(*x, *y, *width, *height);
    }
    // Filling in the coordinates is part of reading, not an edit, so the new dialog starts as
    // unmodified.
    dialog->SetModified(false);
    FileNewResource(dialog, duplicate);
    (m_bInactiveBranch ? m_pConditionalCopy : m_pCurrent) = dialog;
    m_buildingKind = TypeDialog;
}

namespace {
// The type code test is what makes the static_cast valid. Null in gives null out, so callers can
// pass the result of a Target method straight in and test once.
CDialogResource* AsDialog(CResourceObject* r) {
    return r && r->GetTypeCode() == TypeDialog ? static_cast<CDialogResource*>(r) : nullptr;
}

// The field becomes a new, untranslated piece of the text, its parts in the store's arena.
void SetTransPiece(CResourceStore& store, CTransPiece& field, const CTextPiece& piece) {
    // The scope must be alive while the field takes the text, as it directs the field's parts to
    // the store's arena.
    const CArenaScope parts(store.GetArena());
    field.TakeSource(piece);
}

} // namespace

void CStoreBuilder::SetDialogCaption(CTextPiece* text) {
    if (m_buildingKind == TypeNone) return;
    NameMacroBodyText(*text);
    if (CDialogResource* d = AsDialog(TargetForNewPart())) {
        SetTransPiece(m_store, d->GetCaption(), *text);
        // Applied after the field has taken its source, so that the lock belongs to the new
        // content.
        LockWhenInNoFile(d->GetCaption(), *text);
    }
}

void CStoreBuilder::SetDialogFontSize(CTextPiece* size) {
    if (m_buildingKind == TypeNone) return;
    if (CDialogResource* d = AsDialog(TargetForNewPart())) SetTransPiece(m_store, d->GetFontSize(), *size);
}

void CStoreBuilder::SetDialogFontName(CTextPiece* name) {
    if (m_buildingKind == TypeNone) return;
    if (CDialogResource* d = AsDialog(TargetForNewPart())) SetTransPiece(m_store, d->GetFontName(), *name);
}

void CStoreBuilder::SetDialogStyle(CTextPiece* style) {
    if (m_buildingKind == TypeNone) return;
    if (CDialogResource* d = AsDialog(TargetForNewPart())) {
        const CArenaScope parts(m_store.GetArena());
        // Copied as a plain value; unlike the caption and font fields it is not set up as a source
        // for translation.
        d->GetStyle().Copy(*style);
    }
}

void CStoreBuilder::SetDialogExStyle(CTextPiece* style) {
    if (m_buildingKind == TypeNone) return;
    if (CDialogResource* d = AsDialog(TargetForNewPart())) {
        const CArenaScope parts(m_store.GetArena());
        d->GetExStyle().Copy(*style);
    }
}

// Adds the control and leaves it as the dialog's current item, which AddText and the SetItem
// methods then fill. They must therefore follow this call and come before the next control.
void CStoreBuilder::BeginDialogItem(CTextPiece* keyword, CTextPiece* id) {
    if (m_buildingKind == TypeNone) return;
    EvaluateIdentifier(*id, IDS_ID_NOT_EVALUATED);
    CDialogResource* d = AsDialog(TargetForNewPart());
    if (!d) return;
    CDialogItem* item = d->AddItem(CDialogItem::MakeInArena(m_store.GetArena(), d, *keyword, *id));
    // A control without a text statement has nothing to translate.
    item->GetText().SetLocked(true);
}

// Serves two kinds of resource. In a user resource (kind 3) the text is a new string of its own,
// so an inactive branch may start a copy for it. In a dialog it completes the current control, so
// it goes where that control was begun, and is dropped when there is none.
void CStoreBuilder::AddText(CTextPiece* text) {
    if (m_buildingKind == TypeNone) return;
    NameMacroBodyText(*text);
    if (m_buildingKind == 3) {
        if (auto* user = dynamic_cast<CUserResource*>(TargetForNewPart())) {
            const CArenaScope parts(m_store.GetArena());
            user->AddString(*text);
        }
        return;
    }
    CDialogResource* d = AsDialog(TargetForContinuedPart());
    if (!d || !d->GetCurrentItem()) return;
    CTransPiece& field = d->GetCurrentItem()->GetText();
    SetTransPiece(m_store, field, *text);
    // Lifts the lock that BeginDialogItem set. The two locks below must come after this line or it
    // would undo them.
    field.SetLocked(false);
    const std::string& shown = text->GetSymbolOrText();
    // An empty text has nothing to translate. Texts keep their quotes, so empty means the two
    // characters "". The symbol is checked as well: for a macro defined as "", NameMacroBodyText
    // has made the macro's name the text and "" the symbol.
    if (text->GetText() == "\"\"" || (text->IsSymbol() && shown == "\"\"")) field.SetLocked(true);
    LockWhenInNoFile(field, *text);
}

void CStoreBuilder::SetItemCoordinates(CTextPiece* x, CTextPiece* y, CTextPiece* width, CTextPiece* height) {
    if (m_buildingKind == TypeNone) return;
    // The dialog's current item is the control last begun, so without one the values have nowhere
    // to go and are dropped without a note.
    CDialogResource* d = AsDialog(TargetForContinuedPart());
    if (!d || !d->GetCurrentItem()) return;
    const CArenaScope parts(m_store.GetArena());
    d->GetCurrentItem()->GetCoordinates().SetValues(*x, *y, *width, *height);
}

void CStoreBuilder::SetItemClass(CTextPiece* className) {
    if (m_buildingKind == TypeNone) return;
    CDialogResource* d = AsDialog(TargetForContinuedPart());
    if (!d || !d->GetCurrentItem()) return;
    const CArenaScope parts(m_store.GetArena());
    d->GetCurrentItem()->SetClass(*className);
}

void CStoreBuilder::SetItemStyle(CTextPiece* style) {
    if (m_buildingKind == TypeNone) return;
    CDialogResource* d = AsDialog(TargetForContinuedPart());
    if (!d || !d->GetCurrentItem()) return;
    const CArenaScope parts(m_store.GetArena());
    d->GetCurrentItem()->SetStyle(*style);
}

void CStoreBuilder::SetItemExStyle(CTextPiece* style) {
    if (m_buildingKind == TypeNone) return;
    CDialogResource* d = AsDialog(TargetForContinuedPart());
    if (!d || !d->GetCurrentItem()) return;
    const CArenaScope parts(m_store.GetArena());
    d->GetCurrentItem()->SetExStyle(*style);
}

// --- string tables and #define entries ---

void CStoreBuilder::BeginStringTable() {
    // Kind 2 stands for a string table. The table itself becomes no resource, so the open one is
    // cleared; its strings are filed one by one by AddStringTableEntry.
    m_buildingKind = 2;
    (m_bInactiveBranch ? m_pConditionalCopy : m_pCurrent) = nullptr;
}

// Files one string as a complete resource. Both pieces are finished first, id evaluated and macro
// text named, because the entry is made from them as they are at that moment.
void CStoreBuilder::AddStringTableEntry(CTextPiece* id, CTextPiece* text) {
    EvaluateIdentifier(*id, IDS_ID_NOT_EVALUATED);
    NameMacroBodyText(*text);
    const bool duplicate = m_store.TestAndIndexPosition(*id);
    auto* entry = m_store.MakeResource<CStringTableString>(m_bInactiveBranch ? 1 : 0, *id, *text);
    LockWhenInNoFile(entry->GetText(), *text);
    entry->SetModified(false);
    FileNewResource(entry, duplicate);
    // The entry is already complete, so no resource stays open: a dialog or menu part arriving now
    // finds no target and is not added to the string.
    m_buildingKind = 2;
    (m_bInactiveBranch ? m_pConditionalCopy : m_pCurrent) = nullptr;
}

// Leaves m_buildingKind and the open resource untouched, so a #define met in the middle of a
// resource does not end it.
void CStoreBuilder::AddHashDefine(CTextPiece* name, CTextPiece* value) {
    const bool duplicate = m_store.TestAndIndexPosition(*name);
    auto* entry = m_store.MakeResource<CHashDefineResource>(m_bInactiveBranch ? 1 : 0, *name, *value);
    entry->SetModified(false);
    FileNewResource(entry, duplicate);
}

// The lookup goes through m_defineEntries, which ParseScript resets at the start of each parse.
CHashDefineResource* CStoreBuilder::FindHashDefine(const std::string& name) {
    return m_defineEntries.FindByName(m_store.GetResources(TypeHashDefine), name);
}

// --- user resources ---

void CStoreBuilder::BeginUserResource(CTextPiece* type, CTextPiece* id) {
    // The type gets the same treatment as an identifier, but its value is needed afterwards too:
    // it becomes the name under which the store files the resource.
    const std::string value = EvaluateText(type->GetText());
    if (value.empty()) {
        if (ReportUnlocatableIds(m_run))
            ReportParseError(m_run,
                             resmodel::Format(LoadResString(IDS_USER_TYPE_NOT_EVALUATED).c_str(),
                                              AsciiUpper(type->GetText()).c_str()),
                             sevNote, type);
    } else if (!type->MatchesTextNoCase(value)) {
        type->SetSymbol(value);
    }
    // A type DATA defined as 300 is filed under "300", together with resources that write 300
    // directly. A type without a value, say wave, is filed under "WAVE", so its spelling in upper
    // or lower case makes no difference.
    const std::string typeName = value.empty() ? AsciiUpper(type->GetText()) : value;
    m_buildingKind = 3;
    const bool duplicate = m_store.TestAndIndexPosition(*id);
    // Here the position is tested before the id is evaluated, the reverse of the other Begin
    // methods. A duplicate is not evaluated, and so gives no second note about the same id.
    if (!duplicate) EvaluateIdentifier(*id, IDS_ID_NOT_EVALUATED);
    auto* user = m_store.MakeResource<CUserResource>(m_bInactiveBranch ? 1 : 0, *id, *type);
    user->SetModified(false);
    FileNewResource(user, duplicate, typeName);
    (m_bInactiveBranch ? m_pConditionalCopy : m_pCurrent) = user;
}

// --- version information ---

void CStoreBuilder::BeginVersionInfo(CTextPiece* id) {
    EvaluateIdentifier(*id, IDS_ID_NOT_EVALUATED);
    const bool duplicate = m_store.TestAndIndexPosition(*id);
    auto* version = m_store.MakeResource<CVersionInfoResource>(m_bInactiveBranch ? 1 : 0, *id);
    version->SetModified(false);
    FileNewResource(version, duplicate);
    (m_bInactiveBranch ? m_pConditionalCopy : m_pCurrent) = version;
    // Kind 4 stands for version information; the block and string methods check only that some
    // kind is open and leave the rest to their casts.
    m_buildingKind = 4;
}

// Begins a block of version strings, or keeps the existing one when the key is already there. The
// key is a hexadecimal number in quotes, without a prefix.
void CStoreBuilder::BeginVersionBlock(CTextPiece* key) {
    if (m_buildingKind == TypeNone) return;
    auto* version = dynamic_cast<CVersionInfoResource*>(TargetForNewPart());
    if (!version) return;
    std::string k = key->GetSymbolOrText();
    StripQuotes(k);
    std::string blockKey;
    // Putting 0x in front lets the evaluator judge whether the key is a number: "040904b0" loses
    // its quotes, is tested as 0x040904b0, and gives the block key 040904b0. A key that fails is
    // still used, in upper case and as written, so its strings are not lost.
    if (!k.empty() && !EvaluateText("0x" + k).empty()) {
        blockKey = k;
    } else {
        blockKey = AsciiUpper(key->GetText());
        if (ReportUnlocatableIds(m_run))
            ReportParseError(m_run,
                             resmodel::Format(LoadResString(IDS_VERSION_CODEPAGE_NOT_EVALUATED).c_str(),
                                              key->GetText().c_str()),
                             sevNote, key);
    }
    auto it = version->Blocks.find(blockKey);
    if (it != version->Blocks.end()) {
        // The same key in the same spelling is accepted silently; only a different spelling of an
        // existing block is worth a note.
        if (it->second->KeyPiece.GetSymbolOrText() != key->GetSymbolOrText())
            ReportParseError(m_run,
                             resmodel::Format("Duplicate String Block with Code Page %s (%s) for VersionInfo "
                                              "resource with ID: %s\n",
                                              key->GetText().c_str(), blockKey.c_str(),
                                              version->GetIdentifier().GetDisplayText().c_str()),
                             sevNote);
        return;
    }
    const CArenaScope parts(m_store.GetArena());
    version->AddBlock(*key, blockKey);
}

void CStoreBuilder::AddVersionString(CTextPiece* key, CTextPiece* value) {
    if (m_buildingKind == TypeNone) return;
    bool known = false;
    // Names outside the list are dropped without a message. The test comes before
    // TargetForNewPart, so an unknown name in an inactive branch does not cause a conditional copy
    // to be made.
    for (const char* name : kVersionStringNames)
        if (key->GetText() == name) known = true;
    if (!known) return;
    NameMacroBodyText(*value);
    auto* version = dynamic_cast<CVersionInfoResource*>(TargetForNewPart());
    if (!version || !version->GetCurrentBlock()) return;
    CVersionStringBlock& block = *version->GetCurrentBlock();
    const CArenaScope parts(m_store.GetArena());
    block.ParseString(m_run, *key, *value);
    // The block files the value itself, so the new entry is not at hand here. The loop goes over
    // the whole block and lets each value's own file key decide; values that stand in a file stay
    // as they are, and empty slots are skipped.
    if (value->GetFileKey() == 0) [[unlikely]]
        for (auto& filed : block.Values)
            if (filed) LockWhenInNoFile(filed->piece, filed->piece);
}

// --- DLGINIT data ---

void CStoreBuilder::BeginDlgInit(CTextPiece* id) {
    EvaluateIdentifier(*id, IDS_ID_NOT_EVALUATED);
    const bool duplicate = m_store.TestAndIndexPosition(*id);
    auto* data = m_store.MakeResource<CDlgInitResource>(m_bInactiveBranch ? 1 : 0, *id);
    data->SetModified(false);
    FileNewResource(data, duplicate);
    (m_bInactiveBranch ? m_pConditionalCopy : m_pCurrent) = data;
    m_buildingKind = TypeDlgInit;
}

namespace {
CDlgInitResource* AsDlgInit(CResourceObject* r) {
    return r && r->GetTypeCode() == TypeDlgInit ? static_cast<CDlgInitResource*>(r) : nullptr;
}
} // namespace

// Starts an entry, so it may open a conditional copy. The word, terminator and end calls that
// follow belong to this entry and use TargetForContinuedPart, which keeps them in the resource
// where it began.
void CStoreBuilder::BeginDlgInitEntry(CTextPiece* controlId, CTextPiece* length) {
    if (m_buildingKind == TypeNone) return;
    if (CDlgInitResource* d = AsDlgInit(TargetForNewPart())) {
        const CArenaScope parts(m_store.GetArena());
        d->AddEntry(*controlId, *length, m_run.Files());
    }
}

void CStoreBuilder::AddDlgInitWord(CTextPiece* word) {
    if (m_buildingKind == TypeNone) return;
    if (CDlgInitResource* d = AsDlgInit(TargetForContinuedPart())) {
        const CArenaScope parts(m_store.GetArena());
        d->SetEntryData(*word, m_run.Files());
    }
}

void CStoreBuilder::AddDlgInitTerminator(CTextPiece* piece) {
    if (m_buildingKind == TypeNone) return;
    if (CDlgInitResource* d = AsDlgInit(TargetForContinuedPart())) {
        const CArenaScope parts(m_store.GetArena());
        // Passes on only the terminator's place; the entry's data came through AddDlgInitWord.
        d->SetEntryPosition(*piece, m_run.Files());
    }
}

void CStoreBuilder::EndDlgInitEntry(CTextPiece* piece) {
    if (m_buildingKind == TypeNone) return;
    if (CDlgInitResource* d = AsDlgInit(TargetForContinuedPart())) {
        const CArenaScope parts(m_store.GetArena());
        d->EndEntry(m_run, *piece);
    }
}

// --- the end of a resource and conditional directives ---

void CStoreBuilder::EndResource(CTextPiece* end) {
    if (m_buildingKind == TypeNone) return;
    // A reference to the pointer, so that setting it to null below clears the one for the current
    // branch and leaves the other alone.
    CResourceObject*& building = m_bInactiveBranch ? m_pConditionalCopy : m_pCurrent;
    if (m_buildingKind == TypeMenu) {
        CMenuResource* menu = AsMenu(building);
        if (!menu) return;
        // A menu meets an END for each popup as well as its own. While EndPopup answers false the
        // menu stays open and further items still reach it.
        if (!menu->EndPopup(*end, m_run.Files())) return; // the END of a popup
    }
    // Null after a string table, whose strings were complete when filed; the kind still has to go
    // back to TypeNone.
    if (building) {
        const CArenaScope parts(m_store.GetArena());
        building->EndDefinition(*end);
    }
    building = nullptr;
    m_buildingKind = TypeNone;
}

// Called with its counterpart PopConditionalContext around a conditional. Both stacks grow
// together, so they have the same length. If a copy is already being filled when an inactive part
// is entered, that copy takes the role of the current resource, and the next part makes a copy of
// the copy; the outer one does not receive the inner parts.
void CStoreBuilder::PushConditionalContext(bool inactive) {
    m_savedCopies.push_back(m_pConditionalCopy);
    m_savedCurrents.push_back(m_pCurrent);
    if (inactive && m_pConditionalCopy) {
        m_pCurrent = m_pConditionalCopy;
        m_pConditionalCopy = nullptr;
    }
}

// Brings back the two pointers as they were at the matching push. A copy made inside the
// conditional thereby stops being the target: an item after it goes to the original resource
// again. A pop without a push does nothing.
void CStoreBuilder::PopConditionalContext() {
    if (m_savedCopies.empty() || m_savedCurrents.empty()) return;
    m_pConditionalCopy = m_savedCopies.back();
    m_savedCopies.pop_back();
    m_pCurrent = m_savedCurrents.back();
    m_savedCurrents.pop_back();
}

// Puts back both pointers and empties the saved ones, so a second call without a save in between
// leaves no resource open. A pointer that was not saved comes back as null.
void CStoreBuilder::RestoreCurrentResource() {
    m_pCurrent = m_pSavedCurrent;
    m_pConditionalCopy = m_pSavedConditionalCopy;
    m_pSavedCurrent = nullptr;
    m_pSavedConditionalCopy = nullptr;
}

// Holds one value for each branch state, not a stack: a second save with the same flag replaces
// the first. The other pointer is not saved by this call.
void CStoreBuilder::SaveCurrentResource(bool inactive) {
    if (inactive)
        m_pSavedConditionalCopy = m_pConditionalCopy;
    else
        m_pSavedCurrent = m_pCurrent;
}
