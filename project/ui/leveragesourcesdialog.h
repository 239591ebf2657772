#pragma once
// "Specify Leverage Sources": edits the project's list of leverage sources in place. Adding a source
// puts it on top (a source of the same name, in any letter case, is replaced); removing one drops it
// with its memory; dragging a row reorders the list, which is the order the sources are leveraged in.
// Every change sets the list's changed flag, so the project counts as modified even after Cancel.
#include "platform/widgets/flexlayout.h"
#include "project/ui/dialogrunner.h"

struct CLeverageSourceList;
class QListWidget;

class CLeverageSourcesDialog : public CNSFlexDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3099,
        IDC_SOURCES_LABEL = 4497,
        IDC_SOURCES = 4498,
        IDC_ADD_SOURCE = 4499,
        IDC_REMOVE_SOURCE = 4500
    };

    CLeverageSourcesDialog(CLeverageSourceList& sources, QWidget* parent = nullptr);

    // How the add dialog runs and how it chooses files (tests answer both).
    DialogRunner m_runDialog = ModalDialogRunner();
    FileChooser m_chooseFile = StandardFileChooser();

    bool OnInitDialog() override;
    void OnAddSource();
    void OnRemoveSource();
    // A row dragged from `from` to stand before the row now at `before`.
    void OnRowMoved(int from, int before);

    QListWidget* GetList() const;

private:
    void FillRows();

    CLeverageSourceList& m_sources;
};
