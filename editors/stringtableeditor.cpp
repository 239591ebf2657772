#include "editors/stringtableeditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <map>
#include <vector>

#include "editors/celltext.h"
#include "editors/itemsort.h"
#include "host/itemorder.h"
#include "model/runcontext.h"
#include "model/scriptquote.h"
#include "model/stringtable.h"
#include "model/ui/treecolumns.h"
#include "parsing/script/passprogress.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/appcontext.h"
#include "platform/treegrid/sfttree.h"
#include "project/project.h"

CStringTableEditor::CStringTableEditor(QWidget* parent) : CStringEditor(parent) {
    // A table of many entries keeps no copy of their texts: the grid reads a cell when it shows it.
    m_grid->SetCellTextSource([this](int row, int column) { return EntryCellText(row, column); });
}

CStringTableEditor::~CStringTableEditor() {
    // The rows' objects go before the grid does.
    m_grid->SetCellTextSource({});
}

QString CStringTableEditor::EntryCellText(int row, int column) const {
    const CStringTableString* entry = GetEntry(row);
    if (!entry) return QString();
    switch (column) {
    case COL_ID:
        return QString::fromStdString(entry->GetIdText());
    case COL_SOURCE:
        return GetSourceText(row);
    case COL_TARGET:
        return ShownTargetText(row);
    default:
        return QString();
    }
}

void CStringTableEditor::ShowStrings(CProject* project, const CResourceKey* selectKey, int fileIndex,
                                     bool conditional, bool filtered, bool keepFonts) {
    if (GetInPlaceEditor()) FinishCellEdit();
    m_project = project;
    m_fileIndex = fileIndex;
    m_conditional = conditional;
    m_filtered = filtered;
    SetupTreeColumns(*m_grid, StandardTreeColumns());
    m_grid->SetRedraw(false);
    ClearRows();
    // The columns and fonts first: the rows are made in their looks once.
    ColourFixedColumns();
    if (!keepFonts) SetupFonts();
    FillRows(fileIndex, conditional, filtered);
    EndFill(selectKey);
}

namespace {

// The walk over a long list reads a few lines of memory of each entry, which lie apart from the last
// entry's: the entries some steps ahead are asked for, so that the memory fetches them side by side
// instead of one after another.
constexpr std::size_t kEntriesAhead = 32;
constexpr std::size_t kMemoryLine = 64;

// The rows restyled or refilled between two looks whether the waiting events of a pass's progress
// dialog are due (a table of a big project has hundreds of thousands of rows).
constexpr int kRowsBetweenTurns = 4096;

// Whether the fill looks for a due turn before the entry at `index`: after each whole stretch of rows,
// never before the first. A table shorter than one stretch is filled without handling any event, so
// that nothing the user did just before (the release of the double-click that opened it, a key typed
// at once) is thrown away while input is held back.
bool LooksForTurnAt(std::size_t index) {
    return index != 0 && index % kRowsBetweenTurns == 0;
}

void FetchAhead(const CResourceObject* resource) {
    const char* entry = reinterpret_cast<const char*>(resource);
    for (std::size_t offset = 0; offset < sizeof(CStringTableString); offset += kMemoryLine)
        __builtin_prefetch(entry + offset);
    __builtin_prefetch(entry + sizeof(CStringTableString) - 1);
}

// The places of the listed entries in the order of their identifiers, each key made once from the
// identifier as the store keeps it.
std::vector<std::size_t> IdentifierOrder(const std::vector<CResourceObject*>& listed) {
    const CItemOrder order;
    std::vector<CItemSortKey> keys;
    keys.reserve(listed.size());
    for (const CResourceObject* resource : listed)
        keys.push_back(order.MakeKey(resource->GetIdText()));
    return ItemOrderOf(keys);
}

} // namespace

int CStringTableEditor::FillRows(int fileIndex, bool conditional, bool filtered) {
    CProject* project = m_project;
    if (!project) return 0;
    CResourceStore& store = project->GetStore();
    const int typeCode = ListedTypeCode();
    const CResourceStore::ResourceList& list =
        conditional ? store.GetConditional() : store.GetResources(typeCode);
    const bool sorts = SortsRows();
    const CItemOrder order;
    // A walk over the store's list notes the listed entries and the numbers their identifiers sort by
    // while each of them sorts by its number alone (a string table's).
    std::vector<CResourceObject*> listed;
    listed.reserve(list.size());
    bool numbered = sorts, inOrder = true;
    std::vector<long> idNumbers;
    if (sorts) idNumbers.reserve(list.size());
    // A table of a big project takes a tenth of a second and more: the window is painted between
    // stretches of the walks, input held back until the rows are complete.
    CPassProgress turns(*AfxGetAppContext(), 0);
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (LooksForTurnAt(index)) turns.TurnHoldingInput();
        if (index + kEntriesAhead < list.size()) FetchAhead(list[index + kEntriesAhead]);
        CResourceObject* resource = list[index];
        if (resource->GetTypeCode() != typeCode) continue;
        if (fileIndex != 0 && fileIndex != resource->GetFileId()) continue;
        if (filtered) {
            if (resource->IsModified()) resource->UpdateFlags();
            if (!project->GetFilterSettings().PassesFilter(resource->GetFlags())) continue;
        }
        listed.push_back(resource);
        if (numbered) {
            const long number = order.NumberKey(resource->GetIdentifier().GetSymbolOrText());
            numbered = number != 0;
            inOrder = inOrder && (idNumbers.empty() || number >= idNumbers.back());
            idNumbers.push_back(number);
        }
    }
    // Identifiers that all sort by their numbers are put in order by counting them out (none at all
    // when they came in order).
    std::vector<std::size_t> places;
    if (sorts && !(numbered && inOrder))
        places = numbered ? NumberOrderOf(idNumbers) : IdentifierOrder(listed);
    idNumbers = std::vector<long>();
    const auto listedAt = [&](std::size_t i) { return listed[places.empty() ? i : places[i]]; };
    // The rows in that order, their objects kept in it (a walk over the rows reads them in turn), with
    // what the end of the fill needs of each entry.
    const bool noted = m_fillNotes.known || m_grid->GetRowCount() == 0;
    if (noted) {
        m_fillNotes.known = true;
        m_fillNotes.numbers.reserve(m_fillNotes.numbers.size() + listed.size());
    }
    const LANGID sourceLanguage = ProjectSourceLanguage();
    LANGID lastLanguage = 0;
    const int firstRow = m_grid->GetRowCount();
    m_grid->ReserveRows(firstRow + int(listed.size()));
    // A row's look follows its translation flags alone: the first row of each state is styled, the
    // others take its look (rows of one state mostly follow each other).
    std::map<std::pair<DWORD, bool>, int> styledRows;
    std::pair<DWORD, bool> lastState{0, false};
    int lastStyled = -1;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (LooksForTurnAt(i)) turns.TurnHoldingInput();
        if (i + kEntriesAhead < listed.size()) FetchAhead(listedAt(i + kEntriesAhead));
        CResourceObject* resource = listedAt(i);
        const int row = AddKeptObjectRow(KeepRowObject(RowObject(resource)));
        if (noted) {
            m_fillNotes.numbers.push_back(resource->GetNumber());
            const LANGID language = TextLanguageOf(*resource, sourceLanguage);
            if (row == firstRow || language != lastLanguage) m_fillNotes.languages.insert(language);
            lastLanguage = language;
        }
        const CTransPiece& text = static_cast<CStringTableString*>(resource)->GetText();
        const bool translated = (ResourceRowFlags(*resource) & Translated) != 0;
        const std::pair<DWORD, bool> state{text.GetFlags().GetBits(), translated};
        if (lastStyled < 0 || state != lastState) {
            const auto [styled, first] = styledRows.try_emplace(state, row);
            lastState = state;
            lastStyled = styled->second;
            if (first) {
                StyleStringRow(row, text);
                ApplyRowFont(row, translated);
                continue;
            }
        }
        m_grid->CopyRowLook(lastStyled, row);
    }
    return int(listed.size());
}

int CStringTableEditor::ListedTypeCode() const {
    return TypeStringTable;
}

CStringTableString* CStringTableEditor::GetEntry(int row) const {
    if (row < 0 || row >= m_grid->GetRowCount()) return nullptr;
    const RowObject object = GetRowObject(*m_grid, row);
    auto* const* resource = std::get_if<CResourceObject*>(&object);
    return resource ? static_cast<CStringTableString*>(*resource) : nullptr;
}

CTransPiece* CStringTableEditor::GetRowPiece(int row) const {
    CStringTableString* entry = GetEntry(row);
    return entry ? &entry->GetText() : nullptr;
}

void CStringTableEditor::StoreEntryTarget(int row, const CTextPiece& piece) {
    CStringTableString* entry = GetEntry(row);
    entry->ApplyUpdate(CRunContext(RunServicesOf(*AfxGetAppContext())), piece);
    entry->SetModified(true);
    entry->UpdateFlags();
    StyleStringRow(row, entry->GetText());
    m_grid->ResetCellText(row, COL_TARGET);
    RefreshTargetCell(row);
}

bool CStringTableEditor::SetTarget(int row, const QString& text) {
    CStringTableString* entry = GetEntry(row);
    if (!entry) return false;
    // An untranslated entry typed as its source stays untranslated; a translated one becomes S=T.
    if (text == GetSourceText(row) && !(GetRowFlags(row) & Translated)) return false;
    CTextPiece target(TargetLcid());
    if (!TypedTarget(text, TargetLcid(), &entry->GetText(), target)) {
        OnInputRefused(text);
        return false;
    }
    StoreEntryTarget(row, target);
    return true;
}

void CStringTableEditor::ClearTarget(int row) {
    if (!GetEntry(row)) return;
    CTextPiece empty(TargetLcid());
    empty.SetText(QuoteScriptString(std::string(), TargetLcid()));
    StoreEntryTarget(row, empty);
}

template <class Fn> void CStringTableEditor::ForCommandRows(Fn&& change) {
    if (GetInPlaceEditor()) FinishCellEdit();
    for (int row : CommandRows()) {
        CStringTableString* entry = GetEntry(row);
        if (!entry) continue;
        if (entry->IsModified()) entry->UpdateFlags();
        if (!change(row, *entry)) continue;
        entry->SetModified(true);
        entry->UpdateFlags();
        StyleStringRow(row, entry->GetText());
        m_grid->ResetCellText(row, COL_TARGET);
        RefreshTargetCell(row);
    }
    UpdateEditFields();
    TakeSnapshot();
}

void CStringTableEditor::ToggleFinalized() {
    ForCommandRows([](int, CStringTableString& entry) {
        entry.SetFinalized(!entry.GetText().IsFinalized());
        return true;
    });
}

void CStringTableEditor::ToggleLocked() {
    ForCommandRows([](int, CStringTableString& entry) {
        entry.SetLocked(!entry.GetText().IsLocked());
        return true;
    });
}

void CStringTableEditor::Untranslate() {
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    ForCommandRows([&run](int, CStringTableString& entry) {
        const CTransPiece& piece = entry.GetText();
        if (piece.IsLocked() || piece.IsFinalized()) return false;
        entry.Untranslate(run);
        return true;
    });
}

void CStringTableEditor::SetSourceEqualsTarget() {
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    ForCommandRows([&run](int, CStringTableString& entry) {
        const CTransPiece& piece = entry.GetText();
        if (piece.IsLocked() || piece.IsFinalized()) return false;
        entry.SetSourceEqualsTarget(run);
        return true;
    });
}

void CStringTableEditor::OnHeaderClicked(int column) {
    if (m_grid->GetRowCount() == 0 || column < 0 || column >= m_grid->GetColumnCount()) return;
    SortRowsByItemOrder(*m_grid, column);
    RebuildItemRowMap();
    UpdateEditFields();
}

void CStringTableEditor::OnUpdate(CView* sender, LPARAM hint, void* hintObject) {
    if (m_grid->GetRowCount() == 0) return;
    // The rows restyled and refilled without a repaint request each: one repaint of the grid after.
    m_grid->SetRedraw(false);
    CStringEditor::OnUpdate(sender, hint, hintObject);
    CPassProgress progress(*AfxGetAppContext(), 0);
    for (int row = 0; row < m_grid->GetRowCount(); ++row) {
        m_grid->ResetCellText(row, COL_TARGET);
        if (row % kRowsBetweenTurns == 0) progress.Turn();
    }
    UpdateEditFields();
    m_grid->SetRedraw(true);
}

void CStringTableEditor::RestyleRows() {
    // The first row of each (look before, state) pair; there are a few, and rows of one pair come in
    // runs, so the last pair is tried first.
    struct CStyled {
        int look;
        DWORD flags;
        int row;
    };
    std::vector<CStyled> styled;
    std::size_t last = 0;
    CPassProgress progress(*AfxGetAppContext(), 0);
    for (int row = 0; row < m_grid->GetRowCount(); ++row) {
        if (row % kRowsBetweenTurns == 0) progress.Turn();
        const CStringTableString* entry = GetEntry(row);
        if (!entry) continue;
        const CTransPiece& text = entry->GetText();
        const int look = m_grid->GetRowLook(row);
        const DWORD flags = text.GetFlags().GetBits();
        const auto same = [&](const CStyled& s) { return s.look == look && s.flags == flags; };
        if (last >= styled.size() || !same(styled[last]))
            last = std::size_t(std::find_if(styled.begin(), styled.end(), same) - styled.begin());
        if (last < styled.size()) {
            m_grid->CopyRowLook(styled[last].row, row);
            continue;
        }
        StyleStringRow(row, text);
        styled.push_back({look, flags, row});
    }
}
