#include "editors/editordocument.h"

#include "editors/menueditor.h"
#include "editors/stringeditor.h"

void CEditorDocument::StorePendingEdits() {
    for (CView* view : GetViews())
        if (auto* editor = dynamic_cast<CStringEditor*>(view))
            editor->StorePendingEdits();
        else if (auto* menuEditor = dynamic_cast<CMenuEditor*>(view))
            menuEditor->StorePendingEdits();
}

bool CEditorDocument::CanCloseFrame(CMDIChildWnd* frame) {
    StorePendingEdits();
    return CResourceDoc::CanCloseFrame(frame);
}

void CEditorDocument::OnCloseDocument() {
    StorePendingEdits();
    CResourceDoc::OnCloseDocument();
}
