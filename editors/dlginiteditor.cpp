/*
 * Shows the entries of one dialog initialisation resource as grid rows and writes edits and flag
 * commands back to them. Typed text goes through SetTarget, which encodes it, applies it to the
 * entry and marks the resource modified. The flag commands share ForCommandEntries, which does the
 * marking and refreshing around a small change function. Both find the entry through the row's
 * stored object, so ShowResource has to fill the grid first.
 */
#include "editors/dlginiteditor.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "editors/celltext.h"
#include "editors/versionrules.h"
#include "model/dlginit.h"
#include "model/resourcekey.h"
#include "model/runcontext.h"
#include "model/ui/treecolumns.h"
#include "platform/core/appcontext.h"
#include "platform/treegrid/sfttree.h"

void CDlgInitEditor::ShowResource(CDlgInitResource* resource, const CResourceKey* selectKey) {
    // An open cell edit is finished while m_resource still names the old resource and the old rows
    // exist.
    if (GetInPlaceEditor()) FinishCellEdit();
    m_resource = resource;
    SetupTreeColumns(*m_grid, StandardTreeColumns());
    m_grid->SetRedraw(false);
    ClearRows();
    if (resource) {
        for (auto& entry : resource->Entries) {
            const int row = AddObjectRow(RowObject(static_cast<CResourceItem*>(entry.get())));
            m_grid->SetCellText(row, COL_ID, CellTextOf(entry->ControlId.GetSymbolOrText(), 0));
            m_grid->SetCellText(row, COL_SOURCE, GetSourceText(row));
            m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
            StyleRow(row);
        }
    }
    ColourFixedColumns();
    SetupFonts();
    EndFill(selectKey);
}

// Null for a row whose object is no entry of this kind; the callers test for it.
CDlgInitString* CDlgInitEditor::GetEntry(int row) const {
    return dynamic_cast<CDlgInitString*>(GetRowItem(row));
}

CTransPiece* CDlgInitEditor::GetRowPiece(int row) const {
    CDlgInitString* entry = GetEntry(row);
    return entry ? &entry->DataPiece : nullptr;
}

DWORD CDlgInitEditor::GetRowFlags(int row) const {
    const CDlgInitString* entry = GetEntry(row);
    if (!entry) return 0;
    // Source = Target is the entry's own comparison of its texts.
    CFlags flags(entry->DataPiece.GetFlags().GetBits());
    // The bit is set or cleared on a local copy, so asking for a row's flags does not change the
    // entry.
    if (entry->IsTranslated() && entry->IsSourceEqualsTarget())
        flags.Set(SourceEqualsTarget);
    else
        flags.Clear(SourceEqualsTarget);
    return flags.GetBits();
}

QString CDlgInitEditor::GetSourceText(int row) const {
    const CDlgInitString* entry = GetEntry(row);
    return entry ? FromCodePage(entry->SourceText, SourceLcid()) : QString();
}

QString CDlgInitEditor::GetTargetText(int row) const {
    const CDlgInitString* entry = GetEntry(row);
    return entry ? FromCodePage(entry->TargetText, TargetLcid()) : QString();
}

int CDlgInitEditor::GetSystemMaxLength() const {
    return versionrules::TextMaxLength(TargetLcid());
}

void CDlgInitEditor::StyleRow(int row) {
    if (GetEntry(row)) StyleRowByFlags(row, GetRowFlags(row));
}

// The piece's own flags are passed over because they may lack the computed Source = Target state;
// StyleRow gets it from GetRowFlags.
void CDlgInitEditor::StyleStringRow(int row, const CTransPiece& piece) {
    (void)piece;
    StyleRow(row);
}

void CDlgInitEditor::RefreshRow(int row) {
    StyleRow(row);
    m_grid->SetCellText(row, COL_TARGET, ShownTargetText(row));
    RefreshTargetCell(row);
}

bool CDlgInitEditor::SetTarget(int row, const QString& text) {
    CDlgInitString* entry = GetEntry(row);
    if (!entry || entry->IsLocked()) return false;
    // Retyping the shown target of a translated entry is no change and leaves the resource
    // unmarked. An untranslated entry goes on, even if the text is the same.
    if (entry->IsTranslated() && text == GetTargetText(row)) return false;
    std::string bytes;
    // Only the target language's page is tried here, with no second page to fall back on. The
    // entry is still untouched when the text is refused.
    if (!ToCodePage(text, TargetLcid(), bytes)) {
        OnInputRefused(text);
        return false;
    }
    CTextPiece piece(TargetLcid());
    // The bytes are stored without quotes, and GetTargetText accordingly strips none.
    piece.SetText(bytes);
    entry->ApplyUpdate(CRunContext(RunServicesOf(*AfxGetAppContext())), piece);
    if (m_resource) m_resource->SetModified(true);
    RefreshRow(row);
    return true;
}

void CDlgInitEditor::ClearTarget(int row) {
    // Clearing is an ordinary edit to an empty text, so a locked entry keeps its target.
    SetTarget(row, QString());
}

void CDlgInitEditor::ApplyMaxLength() {
    const CTransPiece* piece = GetRowPiece(m_grid->GetCaretRow());
    // A copy of the old text, compared after the base class has run, tells whether the limit
    // really changed.
    const std::string before = piece ? piece->GetExtraText() : std::string();
    CStringEditor::ApplyMaxLength();
    if (piece && piece->GetExtraText() != before && m_resource) m_resource->SetModified(true);
}

template <class Fn> void CDlgInitEditor::ForCommandEntries(Fn&& change) {
    // A text still being typed is stored first, so the command works on the entry's latest state.
    if (GetInPlaceEditor()) FinishCellEdit();
    bool changed = false;
    for (int row : CommandRows()) {
        CDlgInitString* entry = GetEntry(row);
        // A change function returns false to leave an entry alone; the row is then not refreshed
        // and does not count towards marking the resource.
        if (!entry || !change(*entry)) continue;
        changed = true;
        RefreshRow(row);
    }
    if (changed && m_resource) m_resource->SetModified(true);
    UpdateEditFields();
    // Taken last, when the entries and the edit fields already hold the new state.
    TakeSnapshot();
}

void CDlgInitEditor::ToggleFinalized() {
    ForCommandEntries([](CDlgInitString& entry) {
        if (entry.IsLocked()) return false;
        entry.DataPiece.SetFinalized(!entry.DataPiece.IsFinalized());
        return true;
    });
}

void CDlgInitEditor::ToggleLocked() {
    ForCommandEntries([](CDlgInitString& entry) {
        // Has no lock test, unlike the other commands, since otherwise a locked entry could not be
        // unlocked.
        entry.DataPiece.SetLocked(!entry.IsLocked());
        return true;
    });
}

void CDlgInitEditor::Untranslate() {
    ForCommandEntries([](CDlgInitString& entry) {
        if (entry.IsLocked() || entry.DataPiece.IsFinalized()) return false;
        entry.Untranslate();
        return true;
    });
}

void CDlgInitEditor::SetSourceEqualsTarget() {
    const CRunContext run(RunServicesOf(*AfxGetAppContext()));
    ForCommandEntries([&run](CDlgInitString& entry) {
        // Binary entries are passed over as well, as they have no text to copy.
        if (entry.IsLocked() || entry.DataPiece.IsFinalized() || entry.IsBinary()) return false;
        entry.SetSourceEqualsTarget(run);
        return true;
    });
}

void CDlgInitEditor::OnUpdate(CView* sender, LPARAM hint, void* hintObject) {
    if (m_grid->GetRowCount() == 0) return;
    CStringEditor::OnUpdate(sender, hint, hintObject);
    RefreshShownTargets();
}
