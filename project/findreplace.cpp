#include "project/findreplace.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/dlginit.h"
#include "model/logging.h"
#include "model/menu.h"
#include "model/resourcekinds.h"
#include "model/resourceobject.h"
#include "model/resourcetextvisitor.h"
#include "model/scriptquote.h"
#include "model/stringtable.h"
#include "model/textunicode.h"
#include "model/userresource.h"
#include "model/versioninfo.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/appcontext.h"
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

// The text and state of a replaced DLGINIT entry back into the entry.
void WriteBackDlgInit(const CFoundText& found) {
    CDlgInitString& entry = *found.dlgInit;
    const CTextPiece& target = found.entryText->GetTarget();
    entry.SetTargetText(target.GetText(), target.GetLanguage(), nullptr);
    entry.DataPiece.GetFlags().SetBits(found.entryText->GetFlags().GetBits());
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

CFindSummary CFindReplaceEngine::Find(const CFindRequest& request) {
    return Run(request, false, ReplaceMode::All, nullptr);
}

CFindSummary CFindReplaceEngine::Replace(const CFindRequest& request, ReplaceMode mode,
                                         IReplacePrompt* prompt) {
    return Run(request, true, mode, prompt);
}

namespace {

// The row of one match, without its Replaced cell.
CFindRow MakeRow(const CFoundText& found, IProjectStorage* files, const std::u16string& text) {
    CFindRow row;
    row.key = found.key;
    const CResourceObject& r = *found.resource;
    if (files) row.cells[FindColFile] = resmodel::FileNamePart(files->GetFileName(r.GetFileId()));
    row.cells[FindColId] = r.GetIdText();
    if (!found.itemId.empty()) row.cells[FindColId] += " / " + found.itemId;
    row.cells[FindColType] = GetResourceTypeName(r.GetTypeCode());
    row.cells[FindColStatus] = LoadResString(StatusTextId(*found.piece));
    row.cells[FindColText] = nls::Utf16ToUtf8(text);
    return row;
}

void MarkChanged(const CFoundText& found, CFindSummary& summary) {
    if (found.dlgInit) WriteBackDlgInit(found);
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
// page, or else in the page in force where the text stands; false when neither holds it.
bool StoreTarget(CTransPiece& piece, const std::u16string& text, bool quoted, LCID targetLcid,
                 UINT pageInForce) {
    CTextPiece target = piece.GetTarget();
    if (target.GetLanguage() == 0) target.SetLanguage(targetLcid);
    std::string bytes;
    if (EncodeModelText(text, target.GetLanguage(), bytes)) {
        target.SetText(quoted ? QuoteScriptString(bytes, target.GetLanguage()) : bytes);
        target.SetTextPage(0);
    } else if (pageInForce != 0 && UnicodeToPage(text, pageInForce, bytes)) {
        // The body holds the replacement escaped as a script string needs: it is quoted as it stands
        // (walking it by the characters of the language would misread the bytes of another page).
        target.SetText(quoted ? '"' + bytes + '"' : bytes);
        target.SetTextPage(pageInForce);
    } else {
        return false;
    }
    piece.SetTarget(target);
    return true;
}

// The Log line of a replacement that no page the text may be written in can hold.
void LogNotEncodable(const CFoundText& found, const CFindRow& row, const std::u16string& text, UINT page) {
    const CTextPiece& source = found.piece->GetSource();
    LogMessage(resmodel::Format(LoadResString(IDS_REPLACEMENT_NOT_IN_CODE_PAGE).c_str(),
                                row.cells[FindColId].c_str(), source.GetFileName().c_str(),
                                static_cast<unsigned>(source.GetStartLine()), static_cast<unsigned>(page),
                                nls::Utf16ToUtf8(text).c_str()),
               &found.key);
}

} // namespace

CFindSummary CFindReplaceEngine::Run(const CFindRequest& request, bool replace, ReplaceMode mode,
                                     IReplacePrompt* prompt) {
    m_rows.clear();
    CFindSummary summary;
    const CFindMatcher matcher(request.findText, request.option == FindOptionIgnoreHotkeys);
    if (matcher.IsEmpty()) return summary;
    const std::set<int> types = ParseFindTypes(request.types);
    const bool inTarget = replace || request.lookIn == LookInTarget;
    const std::u16string replacement = ReadTypedText(request.replaceText);
    bool askEach = replace && mode == ReplaceMode::Interactive && prompt;
    std::vector<CFoundText> texts;
    for (const CResourceStore::ResourceList* list : MainLists(m_store))
        for (CResourceObject* resource : *list) {
            texts.clear();
            Collect(*resource, types, texts);
            for (const CFoundText& found : texts) {
                CTransPiece& piece = *found.piece;
                if (inTarget && !piece.IsTranslated()) continue;
                const CTextPiece& shown = inTarget ? piece.GetTarget() : piece.GetSource();
                bool quoted = false;
                const std::u16string text =
                    DecodeModelText(shown.GetText(), shown.GetLanguage(), shown.GetTextPage(), &quoted);
                const TextForm form = quoted ? TextForm::Script : TextForm::Plain;
                if (!matcher.Matches(text, form)) continue;
                ++summary.matches;
                CFindRow row = MakeRow(found, m_files, text);
                if (!replace) {
                    m_rows.push_back(std::move(row));
                    continue;
                }
                if (piece.IsLocked()) {
                    ++summary.locked;
                    row.cells[FindColReplaced] = LoadResString(IDS_FIND_NOT_CHANGED_LOCKED);
                    m_rows.push_back(std::move(row));
                    continue;
                }
                if (!askEach && piece.IsFinalized()) {
                    ++summary.skipped;
                    row.cells[FindColReplaced] = LoadResString(IDS_FIND_SKIPPED_FINALIZED);
                    m_rows.push_back(std::move(row));
                    continue;
                }
                int count = 0;
                std::u16string proposed = matcher.ReplaceAll(text, form, replacement, count);
                // The boxes start from the piece; Source=Target only while the proposal is the source
                // itself (else Replace would silently keep the old text).
                DWORD status = piece.GetFlags().GetBits() & (Locked | Finalized);
                const std::u16string sourceText =
                    DecodeModelText(piece.GetSource().GetText(), piece.GetSource().GetLanguage(),
                                    piece.GetSource().GetTextPage());
                if (piece.TestFlags(SourceEqualsTarget) && proposed == sourceText)
                    status |= SourceEqualsTarget;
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
                        m_rows.push_back(std::move(row));
                        continue;
                    }
                    if (answer == IReplacePrompt::AnswerReplaceAll) askEach = false;
                }
                if (asked && (status & SourceEqualsTarget)) {
                    piece.SetSourceEqualsTarget();
                } else if (const UINT page = PageInForce(m_store.GetCodePageMap(), piece.GetSource());
                           !StoreTarget(piece, proposed, quoted, m_targetLcid, page)) {
                    LogNotEncodable(found, row, proposed, page != 0 ? page : TextBytesPage(m_targetLcid));
                    ++summary.refused;
                    row.cells[FindColReplaced] = LoadResString(IDS_FIND_NOT_ENCODABLE);
                    m_rows.push_back(std::move(row));
                    continue;
                }
                if (asked) {
                    piece.SetFinalized((status & Finalized) != 0);
                    piece.SetLocked((status & Locked) != 0);
                }
                ++summary.replaced;
                MarkChanged(found, summary);
                row.cells[FindColStatus] = LoadResString(StatusTextId(piece));
                row.cells[FindColReplaced] = nls::Utf16ToUtf8(
                    DecodeModelText(piece.GetTarget().GetText(), piece.GetTarget().GetLanguage(),
                                    piece.GetTarget().GetTextPage()));
                m_rows.push_back(std::move(row));
            }
        }
    return summary;
}

std::vector<std::string> CFindReplaceEngine::CurrentStatus(const std::vector<CResourceKey>& keys) {
    const auto order = [](const CResourceKey& a, const CResourceKey& b) {
        return std::tie(a.KeyType, a.KeyNumber, a.KeyItem) < std::tie(b.KeyType, b.KeyNumber, b.KeyItem);
    };
    std::multimap<CResourceKey, UINT, decltype(order)> statusIds(order); // a text's Status string
    std::set<int> types;
    for (const CResourceKey& key : keys)
        types.insert(key.KeyType);
    std::vector<CFoundText> texts;
    for (const CResourceStore::ResourceList* list : MainLists(m_store))
        for (CResourceObject* resource : *list) {
            texts.clear();
            Collect(*resource, types, texts);
            for (const CFoundText& found : texts)
                statusIds.emplace(found.key, StatusTextId(*found.piece));
        }
    std::vector<std::string> status;
    status.reserve(keys.size());
    for (const CResourceKey& key : keys) {
        std::string text;
        const auto [first, last] = statusIds.equal_range(key);
        for (auto it = first; it != last && text.empty(); ++it)
            if (it->first == key) text = LoadResString(it->second);
        status.push_back(std::move(text));
    }
    return status;
}

void ReportFindRun(const std::vector<CFindRow>& rows, const CFindSummary& summary,
                   const CFindRequest& request, bool replace) {
    CAppContext* app = AfxGetAppContext();
    if (COutputSink* sink = app->GetOutputSink()) {
        sink->Clear(OutputPane::FindReplace);
        for (const CFindRow& row : rows)
            sink->AddCellsRow(OutputPane::FindReplace, {row.cells.begin(), row.cells.end()}, &row.key);
    }
    if (!replace)
        LogMessage(resmodel::Format(LoadResString(IDS_FIND_LOG_FOUND).c_str(), request.findText.c_str(),
                                    summary.matches));
    else
        LogMessage(resmodel::Format(LoadResString(IDS_FIND_LOG_REPLACED).c_str(), request.findText.c_str(),
                                    request.replaceText.c_str(), summary.matches, summary.replaced,
                                    summary.locked, summary.skipped, summary.refused));
    if (summary.cancelled) LogMessage(LoadResString(IDS_FIND_LOG_CANCELLED));
    app->ShowOutputPane(OutputPane::FindReplace);
}
