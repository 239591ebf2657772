#pragma once
// CRowEditCommand: one edit of a row's target on the document's undo stack. It holds the row as it was
// before the edit and as the edit left it. The changes one focus of a field or one in-place edit makes to
// a row merge into one command; a text typed back to what the row showed leaves none.
#include <QUndoCommand>

#include "editors/rowstate.h"

class CRowEditing;

class CRowEditCommand : public QUndoCommand {
public:
    // `session`: the snapshot the edit belongs to; the edit is in place already.
    CRowEditCommand(CRowEditing& rows, int row, int session, CRowState before, CRowState after);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

    int Row() const { return m_row; }
    const CRowState& Before() const { return m_before; }
    const CRowState& After() const { return m_after; }

private:
    CRowEditing& m_rows;
    int m_row;
    int m_session;
    CRowState m_before;
    CRowState m_after;
    bool m_done = true; // the first redo finds the edit made
};
