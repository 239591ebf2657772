// Registration of the dialog editor with the shell's editor opener.
#include "dialogeditor/ui/dlgeditorregistration.h"

#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgeditframe.h"
#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/paintedcontrols.h"
#include "dialogeditor/ui/staticobjects.h"
#include "editors/dlgtexteditor.h"
#include "host/editoropener.h"
#include "host/resourcedoc.h"
#include "model/dialogresource.h"
#include "model/resourcekey.h"

namespace {

// Gives null when the document has no dialog view or the view sits in another kind of frame.
CDlgEditFrame* FrameOf(CDlgEditDoc& document) {
    CDlgEditView* view = document.GetDialogView();
    return view ? dynamic_cast<CDlgEditFrame*>(view->GetParentFrame()) : nullptr;
}

// The lower pane shows the dialog's texts, selects the key's item and selects its object above.
void ShowTexts(CDlgEditFrame& frame, CDialogResource& dialog, const CResourceKey* key) {
    auto* texts = dynamic_cast<CDlgTextEditor*>(frame.GetLowerPane());
    if (!texts) return;
    texts->ShowDialog(&dialog, key);
    texts->SyncDialogView();
}

CDocument* OpenNewDialog(CMultiDocTemplate& docTemplate, CProject& project, CDialogResource& dialog,
                         const CResourceKey* key) {
    // A template that makes another kind of document ends the opening here, before anything is set
    // up.
    auto* document = dynamic_cast<CDlgEditDoc*>(docTemplate.CreateNewDocument());
    if (!document) return nullptr;
    document->OnNewDocument();
    // Project and dialog are set before the frame is created, so views attached to the document
    // can already reach them.
    document->SetProject(&project);
    document->SetDialog(&dialog);
    // The unchecked cast relies on the template being the one set up by RegisterDialogEditor,
    // whose newFrame makes a CDlgEditFrame.
    auto* frame = static_cast<CDlgEditFrame*>(docTemplate.CreateNewFrame(document));
    // Without its ruler bars the frame counts as failed, and the document is taken out of the
    // template again so that no later search finds it.
    if (!frame || !frame->IsCreated()) {
        docTemplate.RemoveDocument(document);
        return nullptr;
    }
    // With the frame there, the title also reaches the frame's form object.
    document->SetTitle(QString::fromStdString(MakeResourceTitle(dialog)));
    // The two panes keep each other in step.
    if (auto* texts = dynamic_cast<CDlgTextEditor*>(frame->GetLowerPane()))
        frame->GetDialogView()->SetTextEditor(texts);
    docTemplate.InitialUpdateFrame(frame, document, true);
    frame->MDIMaximize();
    // The dialog goes into the upper view before ShowTexts runs, because selecting the key's item
    // there also selects its object, which must exist by then.
    frame->GetDialogView()->SetDialogResource(&dialog);
    ShowTexts(*frame, dialog, key);
    return document;
}

CDocument* OpenDialog(CMultiDocTemplate& docTemplate, CProject& project, CResourceObject& resource,
                      const CResourceKey* key) {
    auto* dialog = dynamic_cast<CDialogResource*>(&resource);
    if (!dialog) return nullptr;
    // The search also activates the frame it finds, so an open dialog comes to the front even when
    // the key selects nothing.
    CDlgEditDoc* found = FindDialogDocument(docTemplate, *dialog);
    if (!found) return OpenNewDialog(docTemplate, project, *dialog, key);
    // For a dialog already open, a missing key or an item of 0 leaves the text pane and its
    // selection as they are. A new dialog gets its texts shown in either case.
    if (key && key->KeyItem != 0)
        if (CDlgEditFrame* frame = FrameOf(*found)) ShowTexts(*frame, *dialog, key);
    return found;
}

// The document's file commands go on to the application's own handling (the program's help and
// recent-file list are wired by the program itself).
void InstallFileCommandHook() {
    // The document has stored its coordinates by the time this runs, so the application's save
    // handling sees the current positions. Without an application object the command ends here.
    CDlgEditDoc::SetFileCommandHook([](UINT command) {
        if (CWinApp* app = AfxGetApp()) app->ExecuteCommand(command);
    });
}

} // namespace

// Compares dialogs by address, not by name or content, so each dialog object has its own document.
// A match is activated as a side effect, which also applies to callers that only want to know
// whether the dialog is open.
CDlgEditDoc* FindDialogDocument(CMultiDocTemplate& docTemplate, const CDialogResource& dialog) {
    for (CDocument* document : docTemplate.GetDocuments()) {
        auto* dialogDocument = dynamic_cast<CDlgEditDoc*>(document);
        if (!dialogDocument || dialogDocument->GetDialog() != &dialog) continue;
        ActivateDocumentFrame(*dialogDocument);
        return dialogDocument;
    }
    return nullptr;
}

// Sets up what an opening dialog needs and then registers the editor. The control classes, the
// file command hook and the lower pane factory come first, so they are in place before the opener
// can create a frame. The returned template is the one the opener made for this kind.
CMultiDocTemplate* RegisterDialogEditor(CEditorOpener& editors) {
    RegisterPaintedControlClasses();
    RegisterStaticObjectClasses();
    InstallFileCommandHook();
    // Without this factory the frame would create a plain CView, and the casts to CDlgTextEditor
    // above would find no text pane to fill or link.
    CDlgEditFrame::SetLowerPaneFactory([] { return new CDlgTextEditor; });
    CEditorKind kind;
    kind.typeCodes = {TypeDialog};
    kind.newView = [] { return new CDlgEditView; };
    kind.newOwnDocument = [] { return std::make_unique<CDlgEditDoc>(); };
    kind.newFrame = []() -> CMDIChildWnd* { return new CDlgEditFrame; };
    kind.open = OpenDialog;
    // Shares the search with OpenDialog, so finding a dialog activates its frame too; a resource
    // that is not a dialog gives null.
    kind.find = [](CMultiDocTemplate& docTemplate, const CResourceObject& resource) -> CDocument* {
        auto* dialog = dynamic_cast<const CDialogResource*>(&resource);
        return dialog ? FindDialogDocument(docTemplate, *dialog) : nullptr;
    };
    return editors.Register(std::move(kind));
}
