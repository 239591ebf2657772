/*
 * Edits a private copy of two field lists, of which the mode flag picks the one that is shown and
 * changed. A command first finds the selected row, whose number is also the index of the field in
 * that list, then changes the list and redraws the rows from it. The tree therefore holds nothing
 * of its own: rows and list must agree whenever a command ends. Adding and editing go through a
 * second dialog started by the same runner, and the caller's lists change only after OK.
 */
#include "project/ui/fieldorderdialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include "platform/core/appcontext.h"
#include "project/ui/newfielddialog.h"
#include "project/ui/newquoralexfielddialog.h"

namespace {

constexpr int kPositionRole = Qt::UserRole;

CDlgTemplate FieldOrderTemplate() {
    using Id = CFieldOrderDialog;
    CDlgTemplate t;
    t.caption = QStringLiteral("Glossary Fields");
    t.cx = 330;
    t.cy = 160;
    // The list has no ready-made control kind, so a factory builds it under the given parent,
    // which then owns it. GetList relies on this being a QTreeWidget. Single selection matters
    // because each command works on one row.
    t.controls.push_back({Id::IDC_FIELDS, CtlKind::Custom, {}, 7, 7, 250, 146, [](QWidget* parent) {
                              auto* list = new QTreeWidget(parent);
                              list->setRootIsDecorated(false);
                              list->setSelectionMode(QAbstractItemView::SingleSelection);
                              list->setAllColumnsShowFocus(true);
                              return list;
                          }});
    t.controls.push_back({IDOK, CtlKind::DefButton, QStringLiteral("OK"), 265, 7, 58, 14, {}});
    t.controls.push_back({IDCANCEL, CtlKind::Button, QStringLiteral("Cancel"), 265, 24, 58, 14, {}});
    t.controls.push_back(
        {Id::IDC_ADD_FIELD, CtlKind::Button, QStringLiteral("&Add Field..."), 265, 50, 58, 14, {}});
    t.controls.push_back(
        {Id::IDC_EDIT_FIELD, CtlKind::Button, QStringLiteral("&Edit Field..."), 265, 67, 58, 14, {}});
    t.controls.push_back(
        {Id::IDC_DELETE_FIELD, CtlKind::Button, QStringLiteral("&Delete Field"), 265, 84, 58, 14, {}});
    t.controls.push_back(
        {Id::IDC_MOVE_UP, CtlKind::Button, QStringLiteral("Move &Up"), 265, 110, 58, 14, {}});
    t.controls.push_back(
        {Id::IDC_MOVE_DOWN, CtlKind::Button, QStringLiteral("Move Do&wn"), 265, 127, 58, 14, {}});
    return t;
}

// A fixed field shows its own text, while any other shows the name of its kind, since its content
// is not known here.
QString Kind(const CGlossaryField& field) {
    return QString::fromStdString(field.IsFixed() ? field.GetText()
                                                  : GetGlossaryFieldKindName(field.GetKind()));
}

QString Type(const CGlossaryField& field) {
    return field.IsFixed() ? QStringLiteral("Static") : QStringLiteral("Dynamic");
}

} // namespace

CFieldOrderDialog::CFieldOrderDialog(QWidget* parent) : CDialog(IDD, parent) {
    setObjectName(QStringLiteral("FieldOrderDialog"));
    SetTemplate(FieldOrderTemplate());
    OnCommand(IDC_ADD_FIELD, [this] { OnAddField(); });
    OnCommand(IDC_DELETE_FIELD, [this] { OnDeleteField(); });
    OnCommand(IDC_EDIT_FIELD, [this] { OnEditField(); });
    OnCommand(IDC_MOVE_UP, [this] { OnMoveUp(); });
    OnCommand(IDC_MOVE_DOWN, [this] { OnMoveDown(); });
}

// Mode and lists are set before the dialog runs because OnInitDialog picks the columns and fills
// the rows from them. The runner is stored as well, so the nested field dialogs run the same way
// as this one. Anything but IDOK returns before the two assignments, which leaves the caller's
// lists untouched.
bool CFieldOrderDialog::EditLists(CQuoralexFieldList& quoralexFields, CGlossaryFieldList& customFields,
                                  bool quoralexMode, QWidget* parent, const DialogRunner& run) {
    CFieldOrderDialog dlg(parent);
    dlg.m_bQuoralexMode = quoralexMode;
    dlg.m_quoralexFields = quoralexFields;
    dlg.m_customFields = customFields;
    dlg.m_runDialog = run;
    if (run(dlg) != IDOK) return false;
    quoralexFields = dlg.m_quoralexFields;
    customFields = dlg.m_customFields;
    return true;
}

QTreeWidget* CFieldOrderDialog::GetList() const {
    return qobject_cast<QTreeWidget*>(GetDlgItem(IDC_FIELDS));
}

int CFieldOrderDialog::GetShownCount() const {
    return static_cast<int>(m_bQuoralexMode ? m_quoralexFields.size() : m_customFields.size());
}

bool CFieldOrderDialog::OnInitDialog() {
    QTreeWidget* list = GetList();
    list->installEventFilter(this);
    // A double click edits the selected row, found through GetSelectedRow; the clicked item itself
    // is not passed on.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OnEditField(); });
    BuildColumns();
    FillRows();
    return true;
}

// The number of labels sets the number of columns and must match the number of texts RowTexts
// returns for the same mode: three for the termbase list, two for the custom one.
void CFieldOrderDialog::BuildColumns() {
    QTreeWidget* list = GetList();
    if (m_bQuoralexMode) {
        list->setHeaderLabels(
            {QStringLiteral("Attribute/Index"), QStringLiteral("Data"), QStringLiteral("Type")});
        list->setColumnWidth(0, 100);
        list->setColumnWidth(1, 200);
        list->setColumnWidth(2, 75);
    } else {
        list->setHeaderLabels({QStringLiteral("Field"), QStringLiteral("Type")});
        list->setColumnWidth(0, 300);
        list->setColumnWidth(1, 75);
    }
}

QStringList CFieldOrderDialog::RowTexts(int position) const {
    if (m_bQuoralexMode) {
        const CQuoralexField& f = m_quoralexFields[static_cast<std::size_t>(position)];
        // The marker is asked for with the open project, so the first column can depend on more
        // than the field itself.
        return {QString::fromStdString(f.GetMarker(AfxGetAppContext()->openProject)), Kind(f), Type(f)};
    }
    const CGlossaryField& f = m_customFields[static_cast<std::size_t>(position)];
    return {Kind(f), Type(f)};
}

QTreeWidgetItem* CFieldOrderDialog::MakeRow(int position) const {
    auto* item = new QTreeWidgetItem(RowTexts(position));
    item->setData(0, kPositionRole, position);
    return item;
}

// Clearing deletes the old items and with them the selection, so a caller that wants a row
// selected afterwards has to call SelectRow again.
void CFieldOrderDialog::FillRows() {
    QTreeWidget* list = GetList();
    list->clear();
    for (int i = 0; i < GetShownCount(); ++i)
        list->addTopLevelItem(MakeRow(i));
}

int CFieldOrderDialog::GetSelectedRow() const {
    QTreeWidget* list = GetList();
    QTreeWidgetItem* current = list->currentItem();
    // The current item can be unselected, for instance after a Ctrl+click on it, and the commands
    // must then act as if no row were chosen.
    return current && current->isSelected() ? list->indexOfTopLevelItem(current) : -1;
}

// A row outside the list yields a null item, which leaves the list without a current row.
void CFieldOrderDialog::SelectRow(int row) {
    QTreeWidget* list = GetList();
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->setCurrentItem(item);
    if (item) item->setSelected(true);
}

// Rows are rebuilt with their positions: the rows and the list stay in the same order.
void CFieldOrderDialog::OnAddField() {
    const int selected = GetSelectedRow();
    // The new field takes the place of the selected one and pushes it down; without a selection it
    // goes to the end. With three fields, row 1 selected gives index 1, and no selection gives
    // index 3.
    const int at = selected < 0 ? GetShownCount() : selected;
    if (!RunFieldDialog(at, true)) return;
    FillRows();
    SelectRow(at);
}

void CFieldOrderDialog::OnDeleteField() {
    const int row = GetSelectedRow();
    if (row < 0) return;
    if (m_bQuoralexMode)
        m_quoralexFields.RemoveAt(static_cast<std::size_t>(row));
    else
        m_customFields.RemoveAt(static_cast<std::size_t>(row));
    // No row is selected after the rebuild, so a second delete does nothing until the user picks a
    // row again.
    FillRows();
}

void CFieldOrderDialog::OnEditField() {
    const int row = GetSelectedRow();
    if (row < 0 || !RunFieldDialog(row, false)) return;
    QTreeWidget* list = GetList();
    // Only this row is rebuilt, since an edit moves no other field. Taking the item out passes its
    // ownership to the caller, hence the delete; MakeRow then reads the field that RunFieldDialog
    // has already replaced.
    delete list->takeTopLevelItem(row);
    list->insertTopLevelItem(row, MakeRow(row));
    SelectRow(row);
}

void CFieldOrderDialog::OnMoveUp() {
    const int row = GetSelectedRow();
    // Covers both no selection (-1) and the first row (0), which has nothing above it.
    if (row <= 0) return;
    // SwapRows takes the upper row of the pair: moving row 3 up swaps rows 2 and 3, and the
    // selection follows the field to row 2.
    SwapRows(row - 1);
    SelectRow(row - 1);
}

void CFieldOrderDialog::OnMoveDown() {
    const int row = GetSelectedRow();
    // The last row has no lower neighbour, and SwapRows would reach past the end of the list.
    if (row < 0 || row + 1 >= GetShownCount()) return;
    SwapRows(row);
    SelectRow(row + 1);
}

// Requires that both `upper` and `upper` + 1 are valid rows; the callers check this. Moving the
// lower field before the upper one exchanges the two.
void CFieldOrderDialog::SwapRows(int upper) {
    const auto u = static_cast<std::size_t>(upper);
    if (m_bQuoralexMode)
        m_quoralexFields.MoveBefore(u + 1, u);
    else
        m_customFields.MoveBefore(u + 1, u);
    FillRows();
}

// For an edit, `position` must be an existing index, as the list is accessed with it directly; for
// an insert it may also equal the number of fields. The list is changed only after IDOK, so a
// cancelled dialog leaves both list and rows as they were.
bool CFieldOrderDialog::RunFieldDialog(int position, bool insert) {
    const auto at = static_cast<std::size_t>(position);
    if (m_bQuoralexMode) {
        CNewQuoralexFieldDialog dlg(this);
        if (!insert) dlg.SetField(m_quoralexFields[at]);
        if (m_runDialog(dlg) != IDOK) return false;
        if (insert)
            m_quoralexFields.Insert(at, dlg.GetField());
        else
            m_quoralexFields[at] = dlg.GetField();
        return true;
    }
    CNewFieldDialog dlg(this);
    if (!insert) dlg.SetField(m_customFields[at]);
    if (m_runDialog(dlg) != IDOK) return false;
    if (insert)
        m_customFields.Insert(at, dlg.GetField());
    else
        m_customFields[at] = dlg.GetField();
    return true;
}

// Handled keys return true and go no further; otherwise Return could travel on to the dialog and
// press its default OK button while the user meant to edit a row.
bool CFieldOrderDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GetList() && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OnEditField();
            return true;
        case Qt::Key_Insert:
            OnAddField();
            return true;
        case Qt::Key_Delete:
            OnDeleteField();
            return true;
        default:
            break;
        }
    }
    return CDialog::eventFilter(watched, event);
}
