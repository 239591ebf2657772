#pragma once
// CRowEditing: the edit cycle of a grid editor's rows, which the string-style editors and the menu
// editor own. It opens the in-place editor over a target cell, ends it (a changed text is stored and the
// caret moves on as the grid's Enter does) and removes it; it keeps a snapshot of the caret row when a
// field or the in-place editor gets the row, so that a text typed back to what they showed restores the
// row as it was, its flags included; and it makes every stored edit one command on the undo stack of the
// view's document (the changes of one snapshot merge into one).
//
// It is the owner of the in-place editor: Enter, Escape and the loss of the focus come here.
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QUndoStack>
#include <functional>
#include <optional>

#include "editors/rowstate.h"
#include "editors/stringedit.h"

class CSftTree;
class CView;
class IRowEditHost;

// The control id of the in-place editor.
enum : int { IDC_INPLACE_EDIT = 100 };

class CRowEditing : public CCellEditOwner {
public:
    // `column`: the grid column of the target texts.
    CRowEditing(CView& view, IRowEditHost& host, CSftTree& grid, int column);
    virtual ~CRowEditing();
    CRowEditing(const CRowEditing&) = delete;
    CRowEditing& operator=(const CRowEditing&) = delete;

    // ---- the in-place editor ----
    CStringEdit* Editor() const { return m_editor.data(); }
    // The row of the open editor, or -1.
    int EditorRow() const { return m_editor ? m_editorRow : -1; }
    // While an end of the edit runs (its moves must not end it again).
    bool IsEnding() const { return m_ending; }
    // Opens the editor over the cell, not yet shown: the target language's filter, the font, the
    // limit when one is given, and the cell's text (empty when `startsEmpty`) selected.
    CStringEdit& OpenEditor(int row, int column, const QRect& cell, const QFont& font, bool startsEmpty,
                            std::optional<int> limit);
    // Shows the open editor with the focus.
    void ShowEditor();
    // Ends the open edit: a changed text is stored, and the caret moves on or the row is selected again.
    void EndEdit();
    // Removes the editor without storing; the grid gets the focus the editor had; the fields show the
    // caret row.
    void CloseEditor();
    // Enter: EndEdit, then the editor goes.
    void FinishEdit();
    // The editor lost the focus: as Enter, unless an end runs already.
    void LeaveEdit();

    // ---- the editor's reports ----
    void FinishCellEdit() override { FinishEdit(); }
    void CancelCellEdit() override { CloseEditor(); }
    void OnCellEditLeft() override { LeaveEdit(); }
    // A pasted text the target code page cannot hold: the Log says why.
    void OnInputRefused(const QString& text) override;

    // ---- the snapshot of the caret row ----
    // Keeps what the caret row holds and what the target field shows; a new edit starts.
    void TakeSnapshot();
    // Puts the snapshot back into its row; false when the snapshot is of another row or of none.
    bool RestoreSnapshot(int row);
    int SnapshotRow() const { return m_snapshotRow; }
    // What the target field showed when the snapshot was taken.
    const QString& ShownAtSnapshot() const { return m_shownAtSnapshot; }
    // No snapshot and no undo commands (the rows are filled anew).
    void ForgetRows();

    // ---- edits ----
    // Stores a typed target through the view; a change becomes an undo command.
    bool StoreTarget(int row, const QString& text);
    // Runs a change of the row; what it changes becomes an undo command.
    void RecordChange(int row, const std::function<void()>& change);
    // The undo stack of the view's document (the view's own while it has no document).
    QUndoStack& UndoStack();
    // An undo or redo: the row takes the state, the fields show the caret row, a new edit starts.
    void PutBack(int row, const CRowState& state);

private:
    std::optional<CRowState> Capture(int row) const;
    bool Apply(int row, const CRowState& state);

    CView& m_view;
    IRowEditHost& m_host;
    CSftTree& m_grid;
    int m_column;

    QPointer<CStringEdit> m_editor;
    int m_editorRow = -1;
    bool m_ending = false; // guards the editor's end against re-entry

    int m_snapshotRow = -1; // the row the snapshot belongs to
    std::optional<CRowState> m_snapshot;
    QString m_shownAtSnapshot;
    int m_session = 0; // counts the snapshots: the edits of one merge

    QPointer<QUndoStack> m_documentStack;
    QUndoStack m_ownStack;
};
