#pragma once
// The object of a list view: a live report-style list with the sample columns "Column1" and "Column2",
// each half the object's width less one pixel. Stores only the control's part.
#include <QTreeWidget>
#include <string>

#include "dialogeditor/ui/customob.h"

constexpr DWORD LVS_REPORT = 0x0001;

class CListCtrlOb : public CHyperCtrl {
    DECLARE_SERIAL(CListCtrlOb)
public:
    std::string GetTypeName() const override;
    BOOL CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) override;
    BOOL CreateControl() override;
    // The control keeps the window colours (a list or tree view asks its parent for none).
    BOOL UsesCustomColors() const override { return FALSE; }
    DWORD GetStyle() const override { return CHyperCtrl::GetStyle() | WS_BORDER | LVS_REPORT; }
    // A new window object for the live window (the subclass's own).
    virtual QTreeWidget* CreateListWindow();
};

// The list view object the dialog editor creates: its live window is a CLiveListCtrl.
class CListCtrlObEx : public CListCtrlOb {
    DECLARE_SERIAL(CListCtrlObEx)
public:
    QTreeWidget* CreateListWindow() override;
};
