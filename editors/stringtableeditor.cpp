#include "editors/stringtableeditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "editors/celltext.h"
#include "editors/itemsort.h"
#include "model/runcontext.h"
#include "model/scriptquote.h"
#include "model/stringtable.h"
#include "model/ui/treecolumns.h"
#include "parsing/store/resourcestore.h"
#include "platform/core/appcontext.h"
#include "platform/treegrid/sfttree.h"
#include "project/project.h"

void CStringTableEditor::ShowStrings(const CResourceKey* selectKey, int fileIndex, bool conditional,
                                     bool filtered, bool keepFonts) {
    if (GetInPlaceEditor()) FinishCellEdit();
    m_fileIndex = fileIndex;
    m_conditional = conditional;
    m_filtered = filtered;
    SetupTreeColumns(*m_grid, StandardTreeColumns());
    m_grid->SetRedraw(false);
    ClearRows();
    const int count = FillRows(fileIndex, conditional, filtered);
    ColourFixedColumns();
    if (keepFonts)
        ApplyRowFonts();
    else
        SetupFonts();
    if (count > 0 && SortsRows()) SortRowsByItemOrder(*m_grid, COL_ID);
    EndFill(selectKey);
}

int CStringTableEditor::FillRows(int fileIndex, bool conditional, bool filtered) {
    CProject* project = GetOpenProject();
    if (!project) return 0;
    CResourceStore& store = project->GetStore();
    const int typeCode = ListedTypeCode();
    const CResourceStore::ResourceList& list =
        conditional ? store.GetConditional() : store.GetResources(typeCode);
    const LCID sourceLcid = SourceLcid(), targetLcid = TargetLcid();
    int count = 0;
    for (CResourceObject* resource : list) {
        if (resource->GetTypeCode() != typeCode) continue;
        if (fileIndex != 0 && fileIndex != resource->GetFileId()) continue;
        if (filtered) {
            if (resource->IsModified()) resource->UpdateFlags();
            if (!project->GetFilterSettings().PassesFilter(resource->GetFlags())) continue;
        }
        auto* entry = static_cast<CStringTableString*>(resource);
        const CTransPiece& piece = entry->GetText();
        const int row = AddObjectRow(RowObject(resource));
        m_grid->SetCellText(row, COL_ID, QString::fromStdString(resource->GetIdText()));
        const QString source = CellTextOf(piece, sourceLcid);
        m_grid->SetCellText(row, COL_SOURCE, source);
        m_grid->SetCellText(row, COL_TARGET,
                            piece.IsTranslated() ? CellTextOf(piece.GetTarget(), targetLcid) : source);
        StyleStringRow(row, piece);
        ++count;
    }
    return count;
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
    entry->ApplyUpdate(piece);
    entry->SetModified(true);
    entry->UpdateFlags();
    StyleStringRow(row, entry->GetText());
    m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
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
        m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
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
    CStringEditor::OnUpdate(sender, hint, hintObject);
    m_grid->SetRedraw(false);
    for (int row = 0; row < m_grid->GetRowCount(); ++row) {
        if (CStringTableString* entry = GetEntry(row)) StyleStringRow(row, entry->GetText());
        m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
    }
    UpdateEditFields();
    m_grid->SetRedraw(true);
}
