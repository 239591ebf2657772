#include "editors/stringtableeditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "editors/celltext.h"
#include "editors/itemsort.h"
#include "host/itemorder.h"
#include "model/runcontext.h"
#include "model/scriptquote.h"
#include "model/stringtable.h"
#include "model/ui/treecolumns.h"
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

// A listed entry with what its row's look depends on, read in the walk over the store's list.
struct ListedEntry {
    CResourceObject* resource;
    DWORD pieceFlags;
    bool translated;
    int number;    // the resource's number (the item map's)
    long idNumber; // the number its identifier sorts by alone (0: none)
};

// The places of the entries in the order of their identifiers, each key made once from the identifier
// as the store keeps it. Identifiers that all sort by their numbers (a string table's) are put in order
// by their numbers alone.
std::vector<std::size_t> IdentifierOrder(const CItemOrder& order, const std::vector<ListedEntry>& listed) {
    std::vector<long> numbers;
    numbers.reserve(listed.size());
    for (const ListedEntry& entry : listed) {
        if (entry.idNumber == 0) break;
        numbers.push_back(entry.idNumber);
    }
    if (numbers.size() == listed.size()) return NumberOrderOf(numbers);
    std::vector<CItemSortKey> keys;
    keys.reserve(listed.size());
    for (const ListedEntry& entry : listed)
        keys.push_back(order.MakeKey(entry.resource->GetIdText()));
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
    // One walk over the store's list notes what the rows and the end of the fill need of each entry.
    const bool noted = m_fillNotes.known || m_grid->GetRowCount() == 0;
    const LANGID sourceLanguage = ProjectSourceLanguage();
    LANGID lastLanguage = 0;
    const bool sorts = SortsRows();
    const CItemOrder order;
    std::vector<ListedEntry> listed;
    listed.reserve(list.size());
    for (CResourceObject* resource : list) {
        if (resource->GetTypeCode() != typeCode) continue;
        if (fileIndex != 0 && fileIndex != resource->GetFileId()) continue;
        if (filtered) {
            if (resource->IsModified()) resource->UpdateFlags();
            if (!project->GetFilterSettings().PassesFilter(resource->GetFlags())) continue;
        }
        const DWORD pieceFlags = static_cast<CStringTableString*>(resource)->GetText().GetFlags().GetBits();
        listed.push_back({resource, pieceFlags, (ResourceRowFlags(*resource) & Translated) != 0,
                          resource->GetNumber(),
                          sorts ? order.NumberKey(resource->GetIdentifier().GetSymbolOrText()) : 0});
        const LANGID language = TextLanguageOf(*resource, sourceLanguage);
        if (noted && (listed.size() == 1 || language != lastLanguage)) m_fillNotes.languages.insert(language);
        lastLanguage = language;
    }
    std::vector<std::size_t> rowOrder;
    if (sorts) {
        rowOrder = IdentifierOrder(order, listed);
    } else {
        rowOrder.resize(listed.size());
        std::iota(rowOrder.begin(), rowOrder.end(), std::size_t(0));
    }
    // The rows' objects are kept in the store's order, which a walk over them follows cheaply.
    const std::size_t firstKept = m_rowObjects.size();
    for (const ListedEntry& entry : listed)
        KeepRowObject(RowObject(entry.resource));
    if (noted) {
        m_fillNotes.known = true;
        m_fillNotes.numbers.reserve(m_fillNotes.numbers.size() + listed.size());
    }
    // A row's look follows its translation flags alone: the first row of each state is styled, the
    // others take its look (rows of one state mostly follow each other).
    std::map<std::pair<DWORD, bool>, int> styledRows;
    std::pair<DWORD, bool> lastState{0, false};
    int lastStyled = -1;
    m_grid->ReserveRows(m_grid->GetRowCount() + int(listed.size()));
    for (const std::size_t index : rowOrder) {
        const ListedEntry& entry = listed[index];
        const int row = AddKeptObjectRow(m_rowObjects[firstKept + index]);
        if (noted) m_fillNotes.numbers.push_back(entry.number);
        const std::pair<DWORD, bool> state{entry.pieceFlags, entry.translated};
        if (lastStyled < 0 || state != lastState) {
            const auto [styled, first] = styledRows.try_emplace(state, row);
            lastState = state;
            lastStyled = styled->second;
            if (first) {
                StyleStringRow(row, static_cast<CStringTableString*>(entry.resource)->GetText());
                ApplyRowFont(row, entry.translated);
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
    for (int row = 0; row < m_grid->GetRowCount(); ++row)
        m_grid->ResetCellText(row, COL_TARGET);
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
    for (int row = 0; row < m_grid->GetRowCount(); ++row) {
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
