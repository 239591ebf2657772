#pragma once
// The paint control's history: whole-image snapshots, oldest first, with the position of the state the
// image equals while the user steps back and forth.
#include <memory>
#include <vector>

#include "imageeditor/dibsection.h"

class CUndoHistory {
public:
    static constexpr int kDefaultLimit = 5;

    // Stores a copy of `image` before an edit, dropping what could have been redone; false (nothing
    // stored) when the copy cannot be made.
    bool Push(const CDIBSection& image);
    // Takes back the newest snapshot (an edit that stored it failed).
    void DropNewest();
    // One step back or forward: `image` becomes a copy of the snapshot; false when there is no step.
    bool Undo(CDIBSection& image);
    bool Redo(CDIBSection& image);
    bool CanUndo() const;
    bool CanRedo() const;
    void Clear();
    bool IsEmpty() const { return m_snapshots.empty(); }
    int Size() const { return int(m_snapshots.size()); }

private:
    std::vector<std::unique_ptr<CDIBSection>> m_snapshots;
    int m_redoPosition = -1; // -1: at the newest state
    int m_limit = kDefaultLimit;
};
