/*
 * Links a dialog's items to the form objects in its view and stores the view's coordinates before
 * a close or save goes on. The document records only items; objects are looked up in the view at
 * each call, so a replaced object cannot leave a stale pointer here. File commands run through
 * OnFileCommand, which stores first and then calls the installed hook.
 */
#include "dialogeditor/ui/dlgeditdoc.h"

#include "dialogeditor/ui/dlgeditview.h"
#include "formmodel/frameob.h"
#include "formmodel/hyperob.h"
#include "platform/nls/nls.h"

namespace {

// One hook serves all documents. As a function-local static it is built on first use, so it can be
// installed at any point of startup.
CDlgEditDoc::FileCommandHook& FileCommands() {
    static CDlgEditDoc::FileCommandHook hook;
    return hook;
}

} // namespace

CDlgEditDoc::CDlgEditDoc() {
    // The program's file commands stay enabled: they store the coordinates before the program's own
    // handling, whatever the form's state.
    for (UINT command : {kCloseCommand, kSaveCommand, kSaveAsCommand}) {
        // The command is captured by value, because the handler runs long after the loop variable
        // is gone.
        OnCommand(command, [this, command] { OnFileCommand(command); });
        OnUpdateCommand(command, [](CCmdUI& ui) { ui.Enable(true); });
    }
}

CDlgEditDoc::~CDlgEditDoc() = default;

void CDlgEditDoc::SetFileCommandHook(FileCommandHook hook) {
    FileCommands() = std::move(hook);
}

CDlgEditView* CDlgEditDoc::GetDialogView() {
    for (CView* view : GetViews())
        if (auto* dialogView = dynamic_cast<CDlgEditView*>(view)) return dialogView;
    return nullptr;
}

CHyperOb* CDlgEditDoc::FindObjectForItem(const CDialogItem* item) {
    CDlgEditView* view = GetDialogView();
    if (!view || !item) return nullptr;
    for (CHyperOb* object : view->GetObjects())
        if (CDlgEditView::ItemOf(object) == item) return object;
    return nullptr;
}

void CDlgEditDoc::MapItem(CDialogItem* item, CHyperOb* object) {
    m_items.insert(item);
    // A later item without an object replaces the earlier one here, though both stay in m_items.
    if (!object) m_itemWithoutObject = item;
}

void CDlgEditDoc::ClearMaps() {
    m_items.clear();
    m_itemWithoutObject = nullptr;
}

CHyperOb* CDlgEditDoc::GetMappedObject(const CDialogItem* item) {
    // A recorded item still gives null when no object in the view shows it any more.
    return m_items.count(item) ? FindObjectForItem(item) : nullptr;
}

CDialogItem* CDlgEditDoc::GetMappedItem(const CHyperOb* object) {
    if (!object) return m_itemWithoutObject;
    CDlgEditView* view = GetDialogView();
    if (!view) return nullptr;
    // The argument is only compared, never dereferenced, so a pointer to an object already deleted
    // is harmless and gives null.
    for (CHyperOb* present : view->GetObjects())
        if (present == object) return CDlgEditView::ItemOf(present);
    return nullptr;
}

bool CDlgEditDoc::SaveModified() {
    if (CDlgEditView* view = GetDialogView()) view->StoreAllCoordinates();
    return true;
}

void CDlgEditDoc::OnCloseDocument() {
    // The coordinates come from the view's objects, so they are stored before the base class
    // closes the document.
    SaveModified();
    CHyperDoc::OnCloseDocument();
}

void CDlgEditDoc::SetTitle(const QString& title) {
    CHyperRunView* view = GetLayoutView();
    if (CHyperFrameOb* frameObject = view ? view->GetFrameObject() : nullptr) {
        const std::string utf8 = title.toStdString();
        // The form object holds the title in the system code page; when the conversion fails, it
        // gets the UTF-8 bytes instead.
        frameObject->Title = nls::FromUtf8(nls::GetSystemCodePage(), utf8).value_or(utf8);
    }
    // Shown as given: a title the system code page cannot hold loses nothing.
    CDocument::SetTitle(title);
}

void CDlgEditDoc::OnFileCommand(UINT command) {
    SaveModified();
    if (FileCommands()) FileCommands()(command);
}
