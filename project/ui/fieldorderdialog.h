#pragma once
// "Glossary Fields": edits one of the two glossary field lists (the termbase fields of a record or the
// custom fields of a delimited line): add, delete, edit and reorder. The opener fills both lists with
// copies of its own, chooses which one is shown, and on OK takes both back; the other list passes
// through unchanged. Each row keeps the position of its field in the list shown.
#include "platform/framework/dialog.h"
#include "project/glossaryfields.h"
#include "project/ui/dialogrunner.h"

class QTreeWidget;
class QTreeWidgetItem;

class CFieldOrderDialog : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 3093,
        IDC_FIELDS = 3861,
        IDC_ADD_FIELD = 4483,
        IDC_DELETE_FIELD = 4484,
        IDC_EDIT_FIELD = 4485,
        IDC_MOVE_UP = 4486,
        IDC_MOVE_DOWN = 4487
    };

    explicit CFieldOrderDialog(QWidget* parent = nullptr);

    CQuoralexFieldList m_quoralexFields;
    CGlossaryFieldList m_customFields;
    bool m_bQuoralexMode = false; // set: the termbase list is shown and edited

    // How the field dialogs run (tests fill them).
    DialogRunner m_runDialog = ModalDialogRunner();

    // Runs the dialog on copies of both lists, showing the termbase list when `quoralexMode`; on OK both
    // lists are replaced by the edited copies. True on OK.
    static bool EditLists(CQuoralexFieldList& quoralexFields, CGlossaryFieldList& customFields,
                          bool quoralexMode, QWidget* parent, const DialogRunner& run);

    bool OnInitDialog() override;

    // ---- commands ----
    void OnAddField();
    void OnDeleteField();
    void OnEditField();
    void OnMoveUp();
    void OnMoveDown();

    QTreeWidget* GetList() const;
    // The row that is selected and current, or -1.
    int GetSelectedRow() const;
    void SelectRow(int row);
    // The number of fields of the list shown.
    int GetShownCount() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildColumns();
    void FillRows();
    QStringList RowTexts(int position) const;
    QTreeWidgetItem* MakeRow(int position) const;
    // Runs the field dialog of the mode on `position`'s field (or a new field for -1); on OK the field
    // is put at `position` (edit) or inserted there (add, -1 appends). True on OK.
    bool RunFieldDialog(int position, bool insert);
    void SwapRows(int upper);
};
