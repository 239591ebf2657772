/*
 * Builds the live list of a list view object. CreateCtrlWindow obtains the widget from the virtual
 * CreateListWindow, so the derived class changes the widget's type and shares the rest;
 * CreateControl adds the sample columns afterwards.
 */
#include "dialogeditor/ui/listctrlob.h"

#include <QHeaderView>

#include "dialogeditor/ui/livewindows.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CListCtrlOb, RUNTIME_CLASS(CHyperCtrl), 0)
IMPLEMENT_SERIAL(CListCtrlObEx, RUNTIME_CLASS(CListCtrlOb), 0)

std::string CListCtrlOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_LISTCTRL_OBJECT_TYPE);
}

QTreeWidget* CListCtrlOb::CreateListWindow() {
    return new QTreeWidget;
}

QTreeWidget* CListCtrlObEx::CreateListWindow() {
    return new CLiveListCtrl(*this);
}

BOOL CListCtrlOb::CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) {
    QTreeWidget* list = CreateListWindow();
    if (!MakeLiveWindow(list, ModifyStyleBits(GetStyle(), removeStyle, addStyle))) return FALSE;
    list->setRootIsDecorated(false);
    PrepareLiveWidget(*list, *this);
    return TRUE;
}

BOOL CListCtrlOb::CreateControl() {
    const BOOL created = CHyperCtrl::CreateControl();
    // The cast gives null when there is no live window or it is no tree widget; the base class's
    // result is then returned unchanged.
    auto* list = qobject_cast<QTreeWidget*>(GetLiveWindow());
    if (!list) return created;
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Column1"), QStringLiteral("Column2")});
    CRect rect;
    GetRect(rect, nullptr);
    // A width of 201 gives 201 / 2 - 1 = 99 for each column.
    const int width = rect.Width() / 2 - 1;
    // Otherwise Qt would widen the second column to fill the rest.
    list->header()->setStretchLastSection(false);
    list->setColumnWidth(0, width);
    list->setColumnWidth(1, width);
    return created;
}
