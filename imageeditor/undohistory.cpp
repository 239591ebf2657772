/*
 * Keeps whole copies of an image, taken before edits, and steps back and forth through them. The
 * first step back also stores the current image as the newest snapshot, so that stepping forward
 * can return to it. While stepping, the position marks the snapshot the image equals.
 */
#include "imageeditor/undohistory.h"

bool CUndoHistory::Push(const CDIBSection& image) {
    if (m_redoPosition >= 0) {
        // The image equals the snapshot at the redo position: it and everything newer go.
        m_snapshots.resize(std::size_t(m_redoPosition));
        m_redoPosition = -1;
    }
    auto snapshot = std::make_unique<CDIBSection>();
    if (!snapshot->Copy(image)) return false;
    // The limit holds for what is stored here; the snapshot that Undo appends may exceed it by
    // one.
    if (int(m_snapshots.size()) >= m_limit) m_snapshots.erase(m_snapshots.begin());
    m_snapshots.push_back(std::move(snapshot));
    return true;
}

void CUndoHistory::DropNewest() {
    if (m_snapshots.empty()) return;
    m_snapshots.pop_back();
    if (m_redoPosition >= int(m_snapshots.size())) m_redoPosition = -1;
}

bool CUndoHistory::Undo(CDIBSection& image) {
    if (m_snapshots.empty()) return false;
    // With snapshots A and B and image C: C is appended at position 2, then the image becomes B at
    // position 1.
    if (m_redoPosition < 0) {
        auto current = std::make_unique<CDIBSection>();
        if (!current->Copy(image)) return false;
        m_snapshots.push_back(std::move(current));
        m_redoPosition = int(m_snapshots.size()) - 1;
    }
    if (m_redoPosition == 0) return false;
    if (!image.Copy(*m_snapshots[std::size_t(m_redoPosition - 1)])) return false;
    // The position moves only after the copy succeeded.
    --m_redoPosition;
    return true;
}

bool CUndoHistory::Redo(CDIBSection& image) {
    if (m_snapshots.empty() || m_redoPosition < 0 || m_redoPosition == int(m_snapshots.size()) - 1)
        return false;
    if (!image.Copy(*m_snapshots[std::size_t(m_redoPosition + 1)])) return false;
    ++m_redoPosition;
    return true;
}

bool CUndoHistory::CanUndo() const {
    return !m_snapshots.empty() && m_redoPosition != 0;
}

bool CUndoHistory::CanRedo() const {
    return !m_snapshots.empty() && m_redoPosition >= 0 && m_redoPosition != int(m_snapshots.size()) - 1;
}

void CUndoHistory::Clear() {
    m_snapshots.clear();
    m_redoPosition = -1;
}
