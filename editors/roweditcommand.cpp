/*
 * Undo step for one row edit, holding the row's state before and after; both directions go through
 * CRowEditing::PutBack.
 */
#include "editors/roweditcommand.h"

#include "editors/rowediting.h"

namespace {
constexpr int kRowEditCommandId = 1;
} // namespace

CRowEditCommand::CRowEditCommand(CRowEditing& rows, int row, int session, CRowState before, CRowState after)
    : m_rows(rows), m_row(row), m_session(session), m_before(std::move(before)), m_after(std::move(after)) {}

void CRowEditCommand::undo() {
    m_rows.PutBack(m_row, m_before);
}

void CRowEditCommand::redo() {
    // QUndoStack calls redo on push; while m_done is set, that call only clears the flag and
    // leaves the row alone.
    if (m_done) {
        m_done = false;
        return;
    }
    m_rows.PutBack(m_row, m_after);
}

int CRowEditCommand::id() const {
    return kRowEditCommandId;
}

bool CRowEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* edit = static_cast<const CRowEditCommand*>(other);
    if (&edit->m_rows != &m_rows || edit->m_row != m_row || edit->m_session != m_session) return false;
    m_after = edit->m_after;
    // Edits A to B, then B to A, merge into A to A, and the stack drops the obsolete command.
    setObsolete(m_before.SameAs(m_after));
    return true;
}
