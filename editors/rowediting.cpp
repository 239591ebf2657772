/*
 * Stored edits pass through RecordChange, which captures the row before and after a change and
 * pushes a command when the two states differ. EndEdit gets there by StoreTarget, and a text typed
 * back gets there by RestoreSnapshot. PutBack goes the other way: it applies a state without
 * recording it, then takes a new snapshot. Each snapshot raises the session number handed to the
 * commands, which sets the edits of one visit to a row apart from the next.
 */
#include "editors/rowediting.h"

#include "editors/celltext.h"
#include "editors/editorcommon.h"
#include "editors/editordocument.h"
#include "editors/editorrules.h"
#include "editors/roweditcommand.h"
#include "editors/rowedithost.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/docview.h"
#include "platform/treegrid/sfttree.h"

CRowEditing::CRowEditing(CView& view, IRowEditHost& host, CSftTree& grid, int column)
    : m_view(view), m_host(host), m_grid(grid), m_column(column) {}

CRowEditing::~CRowEditing() {
    // The editor is a child of the grid's viewport and may outlive this object, so its owner
    // pointer is cut first.
    if (m_editor) m_editor->Detach();
    // The commands act on this view's rows: they go with it.
    if (m_documentStack) m_documentStack->clear();
}

// ---- the in-place editor ----------------------------------------------------------------------------

CStringEdit& CRowEditing::OpenEditor(int row, int column, const QRect& cell, const QFont& font,
                                     bool startsEmpty, std::optional<int> limit) {
    auto* editor = new CStringEdit(this, cell, m_grid.viewport());
    SetDlgCtrlID(editor, IDC_INPLACE_EDIT);
    if (limit) editor->Rules().SetLimit(*limit);
    // The piece is looked up at each check by the row the editor was opened on, not by the caret
    // row.
    editor->Rules().SetFilter([this, row](const QString& text) {
        return CanStoreTyped(text, m_host.TargetLanguage(), m_host.EditedPiece(row));
    });
    editor->setFont(font);
    QString text = m_grid.GetCellText(row, column);
    if (startsEmpty) text.clear();
    // EndEdit compares with this text, so a cell that starts empty is measured against the empty
    // text, not against what the cell showed.
    editor->SetInitialText(text);
    editor->setText(text);
    editor->selectAll();
    m_editor = editor;
    m_editorRow = row;
    return *editor;
}

void CRowEditing::ShowEditor() {
    if (!m_editor) return;
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void CRowEditing::EndEdit() {
    CStringEdit* editor = m_editor.data();
    const int row = m_editorRow;
    if (!editor || m_ending || !m_host.IsEditableRow(row)) return;
    // Moving the focus or the caret below comes back through LeaveEdit, which returns while this
    // flag is set.
    m_ending = true;
    const bool hadFocus = editor->hasFocus();
    const QString text = editor->text();
    // The last argument is true when the selection must stay: the view does not move on, or there
    // is no next row (row 9 of 10).
    const editorrules::EndEditPlan plan =
        editorrules::PlanEndEdit(ToU16(editor->GetInitialText()), ToU16(text), hadFocus,
                                 !m_host.MovesOnAfterEdit() || row == m_grid.GetRowCount() - 1);
    if (plan.store) {
        // The cell takes the typed text first, so whatever the view writes there while storing
        // stands last.
        m_grid.SetCellText(row, m_column, text);
        StoreTarget(row, text);
        // The text now stands in the model: a second end stores nothing more.
        editor->SetInitialText(text);
    }
    if (plan.moveNext || plan.reselect) {
        m_grid.setFocus(Qt::OtherFocusReason);
        m_host.ShowOnlyRow(plan.moveNext ? row + 1 : row);
    }
    m_ending = false;
}

void CRowEditing::CloseEditor() {
    CStringEdit* editor = m_editor.data();
    if (!editor) return;
    // Read before hide(), which takes the focus away.
    const bool hadFocus = editor->hasFocus();
    // Cleared before hide(): the focus loss that hiding causes calls LeaveEdit, which then finds
    // no editor and stores nothing.
    m_editor.clear();
    m_editorRow = -1;
    editor->disconnect(&m_view);
    editor->hide();
    // Enter and Escape arrive from the editor's own key handler, so it must live until that
    // handler returns.
    editor->deleteLater();
    if (hadFocus) m_grid.setFocus(Qt::OtherFocusReason);
    m_host.ShowCaretFields();
}

void CRowEditing::FinishEdit() {
    EndEdit();
    CloseEditor();
}

void CRowEditing::LeaveEdit() {
    if (m_ending || !m_editor) return;
    FinishEdit();
}

void CRowEditing::OnInputRefused(const QString& text) {
    (void)text;
    LogUnencodablePaste(m_host.TargetLanguage());
}

// ---- the snapshot ------------------------------------------------------------------------------------

std::optional<CRowState> CRowEditing::Capture(int row) const {
    const CTransPiece* piece = row >= 0 ? m_host.EditedPiece(row) : nullptr;
    if (!piece) return std::nullopt;
    return CRowState{*piece, m_host.IsRowModified(row)};
}

void CRowEditing::TakeSnapshot() {
    const int row = m_grid.GetCaretRow();
    m_snapshot = Capture(row);
    m_snapshotRow = m_snapshot ? row : -1;
    m_shownAtSnapshot = m_host.TargetFieldText();
    ++m_session;
}

// Copies the target and flags alone; the rest of the live piece, such as its extra text, stays as
// it is.
bool CRowEditing::Apply(int row, const CRowState& state) {
    CTransPiece* piece = row >= 0 ? m_host.EditedPiece(row) : nullptr;
    if (!piece) return false;
    piece->GetTarget() = state.piece.GetTarget();
    piece->SetFlags(state.piece.GetFlags().GetBits());
    m_host.RowRestored(row, state.modified);
    return true;
}

bool CRowEditing::RestoreSnapshot(int row) {
    if (!m_snapshot || row != m_snapshotRow || !m_host.EditedPiece(row)) return false;
    // A copy, so the state stays valid should the view take a new snapshot while the row is
    // restored.
    const CRowState snapshot = *m_snapshot;
    RecordChange(row, [&] { Apply(row, snapshot); });
    return true;
}

void CRowEditing::ForgetRows() {
    m_snapshot.reset();
    m_snapshotRow = -1;
    // The commands name rows by number, which would mean other rows after a new fill.
    UndoStack().clear();
}

// ---- edits -------------------------------------------------------------------------------------------

bool CRowEditing::StoreTarget(int row, const QString& text) {
    bool stored = false;
    RecordChange(row, [&] { stored = m_host.StoreTarget(row, text); });
    return stored;
}

// The change runs even for a row without a piece; it is then just not recorded.
void CRowEditing::RecordChange(int row, const std::function<void()>& change) {
    std::optional<CRowState> before = Capture(row);
    change();
    if (!before) return;
    std::optional<CRowState> after = Capture(row);
    if (!after || before->SameAs(*after)) return;
    // The stack takes ownership and calls redo at once, although the change is already in place.
    UndoStack().push(new CRowEditCommand(*this, row, m_session, std::move(*before), std::move(*after)));
}

// The document's stack is looked up until found, and again if it is destroyed, since the QPointer
// then turns null.
QUndoStack& CRowEditing::UndoStack() {
    if (!m_documentStack)
        if (auto* document = dynamic_cast<CEditorDocument*>(m_view.GetDocument()))
            m_documentStack = &document->UndoStack();
    return m_documentStack ? *m_documentStack : m_ownStack;
}

void CRowEditing::PutBack(int row, const CRowState& state) {
    // Closed without storing, so a half-typed text does not become a new command in the middle of
    // an undo.
    if (m_editor) CloseEditor();
    if (!Apply(row, state)) return;
    m_host.ShowCaretFields();
    TakeSnapshot();
}
