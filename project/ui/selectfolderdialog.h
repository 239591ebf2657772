#pragma once
// "Select Folder": the folder chooser. A resizable dialog with a folder tree below the roots (see
// CFolderRoots), a "&Create..." button that makes a new folder in place, and OK and Cancel.
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include "platform/widgets/flexlayout.h"

class QTreeWidget;
class QTreeWidgetItem;

class CSelectFolderDialog : public CNSFlexDialog {
    Q_OBJECT
public:
    enum { IDD = 3128, IDC_FOLDER_TREE = 3703, IDC_CREATE = 3005 };

    // `captionId`: a string replacing the template's caption, or 0.
    explicit CSelectFolderDialog(UINT captionId, QWidget* parent = nullptr);
    explicit CSelectFolderDialog(QWidget* parent = nullptr);
    ~CSelectFolderDialog() override;

    // Runs the dialog starting at `folder`; on OK `folder` becomes the chosen folder followed by "/".
    int Browse(QString& folder);
    // The chosen folder without a trailing "/" ("/" itself for the root).
    QString GetFolder() const { return m_chosenFolder; }
    // There is no network here: accepted, and nothing changes.
    void SetShowNetwork(bool show) { m_showNetwork = show; }
    void SetCaptionText(const QString& text) { m_captionText = text; }

    // The start folder: blanks and trailing separators trimmed (an empty result means the home
    // folder). The letter case is kept: on this system it names another folder.
    void SetInitialFolder(const QString& folder);
    QString GetInitialFolder() const { return m_initialFolder; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    QTreeWidget* GetTree() const;
    // The label edit of the new folder being named, or null.
    QLineEdit* GetEditWindow() const { return m_editWindow; }
    void OnCreate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSelectionChanged();
    // Finishes the pending new folder: creates it on disk or, failing, removes its item and says so.
    void EndNewFolder(bool select);
    void CancelNewFolder();
    void CloseEditWindow();
    void DropButtonWhenEmpty(QTreeWidgetItem* parent);
    QString UniqueNewFolderName(QTreeWidgetItem* parent) const;

    QPointer<QLineEdit> m_editWindow;
    QTreeWidgetItem* m_newItem = nullptr;
    QString m_newItemParentPath;
    QString m_initialFolder;
    bool m_showNetwork = false;
    UINT m_captionId = 0;
    QString m_captionText;
    QString m_chosenFolder;
    bool m_endingEdit = false;
};
