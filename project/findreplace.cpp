#include "project/findreplace.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <sstream>
#include <tuple>

#include "model/arenascope.h"
#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/logging.h"
#include "model/menu.h"
#include "model/resourcekinds.h"
#include "model/resourceobject.h"
#include "model/resourcetextvisitor.h"
#include "model/runcontext.h"
#include "model/scriptquote.h"
#include "model/stringtable.h"
#include "model/textunicode.h"
#include "model/translationjournal.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/script/passprogress.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "project/findmatcher.h"
#include "resources/stringids.h"

struct CFindReplaceEngine::CFoundText {
    CResourceObject* resource = nullptr;
    CTransPiece* piece = nullptr;
    CResourceKey key;
    std::string itemId; // the item's identifier, when the text belongs to one
    CMenuPart* menuPart = nullptr;
    CUserResourceString* userString = nullptr;
    // A DLGINIT entry's text is searched and replaced on a piece made of its texts, then written back.
    CDlgInitString* dlgInit = nullptr;
    std::shared_ptr<CTransPiece> entryText{};
};

std::set<int> ParseFindTypes(const std::string& types) {
    std::set<int> codes;
    std::stringstream in(types);
    std::string value;
    while (std::getline(in, value, ',')) {
        char* end = nullptr;
        const long code = std::strtol(value.c_str(), &end, 10);
        if (end == value.c_str()) continue;
        while (*end == ' ')
            ++end;
        if (*end == '\0') codes.insert(int(code));
    }
    return codes;
}

namespace {

using CFoundText = CFindReplaceEngine::CFoundText;

// Gathers the texts a resource tells, each with what it belongs to.
class CFoundTextCollector : public CResourceTextVisitor {
public:
    CFoundTextCollector(CResourceObject& resource, std::vector<CFoundText>& out)
        : m_resource(resource), m_out(out) {}

    void Text(CTransPiece& piece, const CResourceKey& key, const std::string& itemId) override {
        m_out.push_back({&m_resource, &piece, key, itemId, nullptr, nullptr});
    }
    void MenuPart(CMenuPart& part, const std::string& itemId) override {
        m_out.push_back({&m_resource, &part.text, part.GetKey(), itemId, &part, nullptr});
    }
    void UserString(CUserResourceString& text, const std::string& name) override {
        m_out.push_back({&m_resource, &text.piece, text.GetKey(), name, nullptr, &text});
    }
    void DlgInitEntry(CDlgInitString& entry) override {
        auto text = std::make_shared<CTransPiece>(entry.GetTextPiece());
        CTransPiece* piece = text.get();
        m_out.push_back({&m_resource, piece, entry.GetKey(), entry.ControlId.GetSymbolOrText(), nullptr,
                         nullptr, &entry, std::move(text)});
    }

private:
    CResourceObject& m_resource;
    std::vector<CFoundText>& m_out;
};

// The text and state of a DLGINIT entry's piece back into the entry.
void WriteBackDlgInit(const CRunContext& run, CDlgInitString& entry, const CTransPiece& text) {
    const CTextPiece& target = text.GetTarget();
    entry.SetTargetText(run, target.GetText(), target.GetLanguage(), nullptr);
    entry.DataPiece.GetFlags().SetBits(text.GetFlags().GetBits());
}

// The name of a text's state, as the Status column shows it.
UINT StatusTextId(const CTransPiece& piece) {
    if (piece.IsLocked()) return IDS_FIND_STATUS_LOCKED;
    if (!piece.IsTranslated()) return IDS_FIND_STATUS_UNTRANSLATED;
    if (piece.IsFinalized()) return IDS_FIND_STATUS_FINALIZED;
    if (piece.TestFlags(SourceEqualsTarget)) return IDS_FIND_STATUS_SOURCE_EQUALS_TARGET;
    if (piece.IsLeveraged()) return IDS_FIND_STATUS_LEVERAGED;
    return IDS_FIND_STATUS_TRANSLATED;
}

// The names of the Status column, the few there are loaded once each.
class CStatusTexts {
public:
    const std::string& Get(UINT id) {
        for (const auto& [known, text] : m_texts)
            if (known == id) return text;
        return m_texts.emplace_back(id, LoadResString(id)).second;
    }

private:
    std::deque<std::pair<UINT, std::string>> m_texts; // references to the names stay valid
};

// The lists searched: every kind's in type-code order (user resources one list per type name, at their
// kind's place), then the conditional resources. Kinds without texts to find give none (Collect).
std::vector<const CResourceStore::ResourceList*> MainLists(const CResourceStore& store) {
    std::vector<const CResourceStore::ResourceList*> lists;
    for (const CResourceKindInfo& kind : GetResourceKinds()) {
        if (kind.listName)
            lists.push_back(&store.GetResources(kind.type));
        else
            for (const auto& [type, list] : store.GetUserResources())
                lists.push_back(&list);
    }
    lists.push_back(&store.GetConditional());
    return lists;
}

} // namespace

CFindReplaceEngine::CFindReplaceEngine(CResourceStore& store, IProjectStorage* files, LCID targetLcid)
    : m_store(store), m_files(files), m_targetLcid(targetLcid) {}

void CFindReplaceEngine::Collect(CResourceObject& resource, const std::set<int>& types,
                                 std::vector<CFoundText>& out) {
    if (!types.count(resource.GetTypeCode())) return;
    CFoundTextCollector collector(resource, out);
    resource.VisitTexts(collector);
}

CFindSummary CFindReplaceEngine::Find(const CRunContext& run, const CFindRequest& request) {
    return Run(run, request, false, ReplaceMode::All, nullptr);
}

CFindSummary CFindReplaceEngine::Replace(const CRunContext& run, const CFindRequest& request,
                                         ReplaceMode mode, IReplacePrompt* prompt) {
    return Run(run, request, true, mode, prompt);
}

namespace {

// The cells of a resource's rows that do not change from text to text: made once per resource.
class CRowStart {
public:
    CRowStart(const CFileTable& table, IProjectStorage* files) : m_table(table), m_files(files) {}
    // The row of one match, without its Replaced cell.
    CFindRow Make(const CFoundText& found, const std::u16string& text) {
        const CResourceObject& r = *found.resource;
        if (&r != m_resource) {
            m_resource = &r;
            m_file = m_files ? resmodel::FileNamePart(m_files->GetFileName(m_table, r.GetFileId()))
                             : std::string();
            m_id = r.GetIdText();
            m_type = GetResourceTypeName(r.GetTypeCode());
        }
        CFindRow row;
        row.key = found.key;
        row.cells[FindColFile] = m_file;
        row.cells[FindColId] = found.itemId.empty() ? m_id : m_id + " / " + found.itemId;
        row.cells[FindColType] = m_type;
        row.cells[FindColStatus] = Status(*found.piece);
        row.cells[FindColText] = nls::Utf16ToUtf8(text);
        return row;
    }
    // The Status cell of a text's state.
    const std::string& Status(const CTransPiece& piece) { return m_statusTexts.Get(StatusTextId(piece)); }

private:
    CStatusTexts m_statusTexts;
    const CFileTable& m_table;
    IProjectStorage* m_files;
    const CResourceObject* m_resource = nullptr;
    std::string m_file, m_id, m_type;
};

// Notes in the journal of a Replace All what replacing `found` changes: its text (a DLGINIT entry's
// own), its part's Modified mark and, before its first text, its resource.
void NoteBeforeReplace(CTranslationJournal& journal, const CFoundText& found, const CResourceObject*& noted) {
    if (found.resource != noted) {
        journal.Note(*found.resource);
        noted = found.resource;
    }
    if (found.dlgInit)
        journal.Note(*found.dlgInit);
    else
        journal.Note(*found.piece);
    if (found.menuPart) journal.Note(found.menuPart->modified);
    if (found.userString) journal.Note(found.userString->modified);
}

void MarkChanged(const CRunContext& run, const CFoundText& found, CFindSummary& summary) {
    if (found.dlgInit) WriteBackDlgInit(run, *found.dlgInit, *found.entryText);
    if (found.menuPart) found.menuPart->modified = true;
    if (found.userString) found.userString->modified = 1;
    found.resource->SetModified(true);
    found.resource->UpdateFlags();
    // A run visits each resource once, all its texts in a row: a resource already listed is the last.
    if (summary.changed.empty() || summary.changed.back() != found.resource)
        summary.changed.push_back(found.resource);
}

// The code page in force where the piece's source stands in its script, as the parse noted it; for a
// script the parse did not read, the page of a source text kept in it; 0 for the language's page.
UINT PageInForce(const CCodePageMap& pages, const CTextPiece& source) {
    if (pages.Knows(source.GetFileKey()))
        return UINT(pages.PageAt(source.GetFileKey(), source.GetStartLine(), source.GetStartOffset()));
    return source.GetTextPage();
}

// Stores the new target text (quoted as the script needs when the old one was) in the target language's
// page, or else in the page in force where the text stands; false when neither holds it. `asGiven`
// tells whether the stored body is the text's bytes as they came (the quoting added nothing), so that
// the target reads back as `text`.
bool StoreTarget(const CRunContext& run, CTransPiece& piece, const std::u16string& text, bool quoted,
                 LCID targetLcid, UINT pageInForce, bool& asGiven) {
    CTextPiece target = piece.GetTarget();
    if (target.GetLanguage() == 0) target.SetLanguage(targetLcid);
    std::string bytes;
    std::string stored;
    if (EncodeModelText(text, target.GetLanguage(), bytes)) {
        stored = quoted ? QuoteScriptString(bytes, target.GetLanguage()) : bytes;
        target.SetTextPage(0);
    } else if (pageInForce != 0 && UnicodeToPage(text, pageInForce, bytes)) {
        // The body holds the replacement escaped as a script string needs: it is quoted as it stands
        // (walking it by the characters of the language would misread the bytes of another page).
        stored = quoted ? '"' + bytes + '"' : bytes;
        target.SetTextPage(pageInForce);
    } else {
        return false;
    }
    // The quoting only ever adds characters: a body of the same length is the bytes themselves.
    const std::size_t quotes = quoted ? 2 : 0;
    target.SetText(stored);
    piece.SetTarget(run, target);
    asGiven = stored.size() == bytes.size() + quotes && piece.GetTarget().GetText() == stored;
    return true;
}

// The Log line of a replacement that no page the text may be written in can hold.
void LogNotEncodable(const CRunContext& run, const CFoundText& found, const CFindRow& row,
                     const std::u16string& text, UINT page) {
    const CTextPiece& source = found.piece->GetSource();
    LogMessage(run,
               resmodel::Format(LoadResString(IDS_REPLACEMENT_NOT_IN_CODE_PAGE).c_str(),
                                row.cells[FindColId].c_str(), source.GetFileName(run.Files()).c_str(),
                                static_cast<unsigned>(source.GetStartLine()), static_cast<unsigned>(page),
                                nls::Utf16ToUtf8(text).c_str()),
               &found.key);
}

} // namespace

namespace {

// The summary of a Replace All that was cancelled and changed nothing.
CFindSummary CancelledAll(const CFindSummary& counted) {
    CFindSummary summary;
    summary.matches = counted.matches;
    summary.cancelled = true;
    summary.nothingKept = true;
    return summary;
}

} // namespace

void CFindReplaceEngine::AddRow(CFindRow&& row) {
    for (const std::string& cell : row.cells)
        m_rows.cells.push_back(cell);
    m_rows.keys.push_back(std::move(row.key));
}

CFindSummary CFindReplaceEngine::Run(const CRunContext& run, const CFindRequest& request, bool replace,
                                     ReplaceMode mode, IReplacePrompt* prompt) {
    m_rows = COutputTable{std::tuple_size_v<decltype(CFindRow::cells)>, {}, {}};
    CFindSummary summary;
    const CFindMatcher matcher(request.findText, request.option == FindOptionIgnoreHotkeys);
    if (matcher.IsEmpty()) return summary;
    const std::set<int> types = ParseFindTypes(request.types);
    const bool inTarget = replace || request.lookIn == LookInTarget;
    const std::u16string replacement = ReadTypedText(request.replaceText);
    bool askEach = replace && mode == ReplaceMode::Interactive && prompt;
    std::vector<CFoundText> texts;
    std::u16string text; // the text compared, its room kept from text to text
    CFindMatcher::CFolded folded;
    CRowStart rowStart(run.Files(), m_files);
    // A Replace All under a progress dialog with Cancel: a cancelled run leaves the project as it was.
    CPassProgress progress(run.App(), replace && !askEach ? IDS_REPLACING : 0);
    CTranslationJournal undo;
    const CTranslationArenaScope translations(m_store.GetArena());
    const CResourceObject* noted = nullptr;
    const std::vector<const CResourceStore::ResourceList*> lists = MainLists(m_store);
    int resources = 0;
    for (const CResourceStore::ResourceList* list : lists)
        resources += static_cast<int>(list->size());
    progress.SetRange(resources);
    int position = 0;
    for (const CResourceStore::ResourceList* list : lists)
        for (CResourceObject* resource : *list) {
            progress.Step(++position);
            if (replace && !askEach && progress.Cancelled()) {
                undo.Restore();
                m_rows = COutputTable{m_rows.columns, {}, {}};
                return CancelledAll(summary);
            }
            texts.clear();
            Collect(*resource, types, texts);
            for (const CFoundText& found : texts) {
                CTransPiece& piece = *found.piece;
                if (inTarget && !piece.IsTranslated()) continue;
                const CTextPiece& shown = inTarget ? piece.GetTarget() : piece.GetSource();
                bool quoted = false;
                DecodeModelText(shown.GetText(), shown.GetLanguage(), shown.GetTextPage(), &quoted, text);
                const TextForm form = quoted ? TextForm::Script : TextForm::Plain;
                matcher.Fold(text, form, folded);
                if (!matcher.Matches(folded)) continue;
                ++summary.matches;
                CFindRow row = rowStart.Make(found, text);
                if (!replace) {
                    AddRow(std::move(row));
                    continue;
                }
                if (piece.IsLocked()) {
                    ++summary.locked;
                    row.cells[FindColReplaced] = LoadResString(IDS_FIND_NOT_CHANGED_LOCKED);
                    AddRow(std::move(row));
                    continue;
                }
                if (!askEach && piece.IsFinalized()) {
                    ++summary.skipped;
                    row.cells[FindColReplaced] = LoadResString(IDS_FIND_SKIPPED_FINALIZED);
                    AddRow(std::move(row));
                    continue;
                }
                int count = 0;
                std::u16string proposed = matcher.ReplaceAll(text, folded, form, replacement, count);
                // The boxes start from the piece; Source=Target only while the proposal is the source
                // itself (else Replace would silently keep the old text). The source is read only when
                // the prompt shows it or that comparison needs it.
                DWORD status = piece.GetFlags().GetBits() & (Locked | Finalized);
                const bool compareSource = piece.TestFlags(SourceEqualsTarget);
                const std::u16string sourceText =
                    askEach || compareSource
                        ? DecodeModelText(piece.GetSource().GetText(), piece.GetSource().GetLanguage(),
                                          piece.GetSource().GetTextPage())
                        : std::u16string();
                if (compareSource && proposed == sourceText) status |= SourceEqualsTarget;
                const bool asked = askEach;
                if (asked) {
                    const IReplacePrompt::Answer answer = prompt->Ask(sourceText, proposed, status);
                    if (answer == IReplacePrompt::AnswerCancel) {
                        summary.cancelled = true;
                        --summary.matches;
                        return summary;
                    }
                    if (answer == IReplacePrompt::AnswerFindNext) {
                        ++summary.skipped;
                        row.cells[FindColReplaced] = LoadResString(IDS_FIND_NOT_REPLACED);
                        AddRow(std::move(row));
                        continue;
                    }
                    if (answer == IReplacePrompt::AnswerReplaceAll) askEach = false;
                }
                if (!asked) NoteBeforeReplace(undo, found, noted);
                bool storedAsProposed = false;
                if (asked && (status & SourceEqualsTarget)) {
                    piece.SetSourceEqualsTarget(run);
                } else if (const UINT page = PageInForce(m_store.GetCodePageMap(), piece.GetSource());
                           !StoreTarget(run, piece, proposed, quoted, m_targetLcid, page, storedAsProposed)) {
                    LogNotEncodable(run, found, row, proposed,
                                    page != 0 ? page : TextBytesPage(m_targetLcid));
                    ++summary.refused;
                    row.cells[FindColReplaced] = LoadResString(IDS_FIND_NOT_ENCODABLE);
                    AddRow(std::move(row));
                    continue;
                }
                if (asked) {
                    piece.SetFinalized((status & Finalized) != 0);
                    piece.SetLocked((status & Locked) != 0);
                }
                ++summary.replaced;
                MarkChanged(run, found, summary);
                row.cells[FindColStatus] = rowStart.Status(piece);
                // The Replaced cell shows the target as it now reads: the proposal itself when it was
                // stored as it came (its bytes read back as it).
                row.cells[FindColReplaced] =
                    storedAsProposed ? nls::Utf16ToUtf8(proposed)
                                     : nls::Utf16ToUtf8(DecodeModelText(piece.GetTarget().GetText(),
                                                                        piece.GetTarget().GetLanguage(),
                                                                        piece.GetTarget().GetTextPage()));
                AddRow(std::move(row));
            }
        }
    // Every text is replaced: from here on (the rows shown, the editors brought up to date, which the
    // dialog turns through) the dialog no longer offers a Cancel that could take nothing back.
    if (replace && !askEach) progress.WithdrawCancel();
    return summary;
}

namespace {

// A text's place in key order and its Status string; its full key is kept aside.
struct CTextStatus {
    std::int32_t type, number, item;
    UINT statusId;
    std::size_t key;
};

bool InKeyOrder(const CTextStatus& a, const CTextStatus& b) {
    return std::tie(a.type, a.number, a.item) < std::tie(b.type, b.number, b.item);
}

CTextStatus PlaceOf(const CResourceKey& key) {
    return {key.KeyType, key.KeyNumber, key.KeyItem, 0, 0};
}

// Gives each key the Status of its text while a walk meets the keys in turn, the texts compared where
// they stand (a run's rows over a big project are hundreds of thousands: no text is copied for them).
class CStatusInTurn : public CResourceTextVisitor {
public:
    CStatusInTurn(const std::vector<const CResourceKey*>& keys, std::vector<std::string>& status)
        : m_keys(keys), m_status(status) {}
    bool AllMet() const { return m_met == m_keys.size(); }
    std::size_t Met() const { return m_met; }

    void Text(CTransPiece& piece, const CResourceKey& key, const std::string&) override { Meet(piece, key); }
    void MenuPart(CMenuPart& part, const std::string&) override { Meet(part.text, part.GetKey()); }
    void UserString(CUserResourceString& text, const std::string&) override {
        Meet(text.piece, text.GetKey());
    }
    void DlgInitEntry(CDlgInitString& entry) override {
        if (!AllMet() && entry.GetKey() == *m_keys[m_met]) Meet(entry.GetTextPiece(), *m_keys[m_met]);
    }

private:
    void Meet(const CTransPiece& piece, const CResourceKey& key) {
        if (!AllMet() && key == *m_keys[m_met]) m_status[m_met++] = m_names.Get(StatusTextId(piece));
    }

    const std::vector<const CResourceKey*>& m_keys;
    std::vector<std::string>& m_status;
    CStatusTexts m_names;
    std::size_t m_met = 0;
};

} // namespace

std::vector<std::string> CFindReplaceEngine::CurrentStatus(const std::vector<const CResourceKey*>& keys) {
    std::set<int> types;
    for (const CResourceKey* key : keys)
        if (types.empty() || *types.rbegin() != key->KeyType) types.insert(key->KeyType);
    std::vector<std::string> status(keys.size());
    // The keys of a run's rows come in the order of the walk that found them: a walk meets them in turn.
    CStatusInTurn inTurn(keys, status);
    for (const CResourceStore::ResourceList* list : MainLists(m_store))
        for (CResourceObject* resource : *list) {
            if (inTurn.AllMet()) return status;
            if (types.count(resource->GetTypeCode())) resource->VisitTexts(inTurn);
        }
    const std::size_t met = inTurn.Met();
    if (met == keys.size()) return status;
    CStatusTexts names;
    std::vector<CFoundText> texts;
    // The texts changed since (a key names no text any more, or another place): the other keys are
    // looked up among every text's place, in key order (texts of one key in the order found).
    std::vector<CTextStatus> statusIds;
    std::deque<CResourceKey> textKeys;
    for (const CResourceStore::ResourceList* list : MainLists(m_store))
        for (CResourceObject* resource : *list) {
            texts.clear();
            Collect(*resource, types, texts);
            for (CFoundText& found : texts) {
                CTextStatus place = PlaceOf(found.key);
                place.statusId = StatusTextId(*found.piece);
                place.key = textKeys.size();
                statusIds.push_back(place);
                textKeys.push_back(std::move(found.key));
            }
        }
    std::stable_sort(statusIds.begin(), statusIds.end(), InKeyOrder);
    for (std::size_t k = met; k < keys.size(); ++k) {
        const CTextStatus place = PlaceOf(*keys[k]);
        for (auto it = std::lower_bound(statusIds.begin(), statusIds.end(), place, InKeyOrder);
             it != statusIds.end() && !InKeyOrder(place, *it) && status[k].empty(); ++it)
            if (textKeys[it->key] == *keys[k]) status[k] = names.Get(it->statusId);
    }
    return status;
}

std::vector<std::string> CFindReplaceEngine::CurrentStatus(const std::vector<CResourceKey>& keys) {
    std::vector<const CResourceKey*> at;
    at.reserve(keys.size());
    for (const CResourceKey& key : keys)
        at.push_back(&key);
    return CurrentStatus(at);
}

void ReportFindRun(const CRunContext& run, COutputTable rows, const CFindSummary& summary,
                   const CFindRequest& request, bool replace) {
    // The events that waited while a long run ended are handled before the pane takes its rows, so that
    // the window is not held through both.
    CPassProgress(run.App(), 0).Turn();
    if (COutputSink* sink = run.Output()) {
        sink->Clear(OutputPane::FindReplace);
        sink->AddCellsRows(OutputPane::FindReplace, std::move(rows));
    }
    if (!replace)
        LogMessage(run, resmodel::Format(LoadResString(IDS_FIND_LOG_FOUND).c_str(), request.findText.c_str(),
                                         summary.matches));
    else
        LogMessage(run,
                   resmodel::Format(LoadResString(IDS_FIND_LOG_REPLACED).c_str(), request.findText.c_str(),
                                    request.replaceText.c_str(), summary.matches, summary.replaced,
                                    summary.locked, summary.skipped, summary.refused));
    if (summary.cancelled)
        LogMessage(run,
                   LoadResString(summary.nothingKept ? IDS_FIND_LOG_ALL_CANCELLED : IDS_FIND_LOG_CANCELLED));
    run.App().ShowOutputPane(OutputPane::FindReplace);
}
