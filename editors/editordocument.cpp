/*
 * Both ways of closing store the views' pending edits before the base class runs; views that do
 * not implement IPendingEdits are passed over.
 */
#include "editors/editordocument.h"

#include "editors/pendingedits.h"

void CEditorDocument::StorePendingEdits() {
    for (CView* view : GetViews())
        if (auto* editor = dynamic_cast<IPendingEdits*>(view)) editor->StorePendingEdits();
}

bool CEditorDocument::CanCloseFrame(CMDIChildWnd* frame) {
    StorePendingEdits();
    return CResourceDoc::CanCloseFrame(frame);
}

void CEditorDocument::OnCloseDocument() {
    StorePendingEdits();
    CResourceDoc::OnCloseDocument();
}
