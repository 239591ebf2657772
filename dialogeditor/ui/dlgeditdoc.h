#pragma once
// The document of one open dialog resource. It holds the project and the dialog, pairs every dialog item
// with the form object that shows it (both ways), and writes the controls' moved and resized rectangles
// back into the dialog as translated coordinates whenever it is asked whether it may close, closed, or
// saved. It stores nothing on disk of its own.
//
// The pairs are read through the view's present objects, so they never lead to an object that is gone
// (Undo and Delete replace objects).
#include <unordered_set>

#include "formmodel/ui/hyperdoc.h"

class CDialogItem;
class CDialogResource;
class CDlgEditView;
class CHyperOb;
class CProject;

class CDlgEditDoc : public CHyperDoc {
public:
    static constexpr UINT kCloseCommand = 57602;

    CDlgEditDoc();
    ~CDlgEditDoc() override;

    CProject* GetProject() const { return m_project; }
    void SetProject(CProject* project) { m_project = project; }
    CDialogResource* GetDialog() const { return m_dialog; }
    void SetDialog(CDialogResource* dialog) { m_dialog = dialog; }

    // The dialog editor view of the upper pane, or null.
    CDlgEditView* GetDialogView();
    // The first object of the dialog view, in its object order, that shows the item; null when none.
    CHyperOb* FindObjectForItem(const CDialogItem* item);

    // ---- The item/object maps ----
    // Records the pair (an item without an object maps to null, and null to the last such item).
    void MapItem(CDialogItem* item, CHyperOb* object);
    void ClearMaps();
    // The present object of a recorded item (null for none or an unknown item); the item of a present
    // object (null for an object that is not in the view; null gives the last item without an object).
    CHyperOb* GetMappedObject(const CDialogItem* item);
    CDialogItem* GetMappedItem(const CHyperOb* object);
    std::size_t GetMappedItemCount() const { return m_items.size(); }

    // Writes the coordinates back (the dialog view's StoreAllCoordinates); the document may always close.
    bool SaveModified() override;
    // SaveModified, then the framework's closing.
    void OnCloseDocument() override;
    // The title is the one given (the frame object keeps it for the layout frame).
    void SetTitle(const QString& title) override;

    // What the program does after the coordinates were stored on File Close, Save and Save As; the
    // shell installs it (nothing by default).
    using FileCommandHook = std::function<void(UINT command)>;
    static void SetFileCommandHook(FileCommandHook hook);

private:
    void OnFileCommand(UINT command);

    CProject* m_project = nullptr;
    CDialogResource* m_dialog = nullptr;
    std::unordered_set<const CDialogItem*> m_items;
    CDialogItem* m_itemWithoutObject = nullptr;
};
