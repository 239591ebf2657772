#pragma once
// The document of an editor view: before it closes (its frame closed by the user, or every editor
// closed by the program before a save or a change of the resources), its string-style views store what
// is pending, as Enter would. It holds the undo stack of its views' edits.
#include <QUndoStack>

#include "host/resourcedoc.h"

class CEditorDocument : public CResourceDoc {
public:
    bool CanCloseFrame(CMDIChildWnd* frame) override;
    void OnCloseDocument() override;
    void StorePendingEdits() override;
    QUndoStack& UndoStack() { return m_undoStack; }

private:
    QUndoStack m_undoStack;
};
