#pragma once
// IRowEditHost: what the row-editing core (CRowEditing) asks of the editor view that owns it. The view
// knows its model objects, its fields and its looks; the core knows the edit cycle: the in-place editor
// over a grid cell, the snapshot of the caret row and the undo commands of the edits.
#include <QString>

#include "platform/core/win32types.h"

class CTransPiece;

class IRowEditHost {
public:
    // The translation piece whose target and flags the row edits; null for a row without one.
    virtual CTransPiece* EditedPiece(int row) const = 0;
    // Whether an in-place edit can end on the row.
    virtual bool IsEditableRow(int row) const = 0;
    // Stores a typed target of the row; false when nothing was stored.
    virtual bool StoreTarget(int row, const QString& text) = 0;
    // The row's own modified mark, which a snapshot keeps (false where the view keeps none).
    virtual bool IsRowModified(int row) const = 0;
    // The row took back an earlier target and flags (and modified mark): its marks and looks follow.
    virtual void RowRestored(int row, bool modified) = 0;
    // Shows the row as the only selected caret row, with its fields and a new snapshot.
    virtual void ShowOnlyRow(int row) = 0;
    // The fields show the caret row again (the view's own write: nothing is stored).
    virtual void ShowCaretFields() = 0;
    // What the target field shows.
    virtual QString TargetFieldText() const = 0;
    // The language of the targets (the in-place editor refuses what its code page cannot hold).
    virtual LCID TargetLanguage() const = 0;
    // Whether a stored in-place edit moves the selection to the next row (else it stays).
    virtual bool MovesOnAfterEdit() const = 0;

protected:
    ~IRowEditHost() = default;
};
