#pragma once
// The object of a tree view: a live tree with lines and buttons showing the eight sample items, both
// "Expanded Node" items open and "Collapsed Node" closed. Stores only the control's part.
#include <QTreeWidget>
#include <string>

#include "dialogeditor/ui/customob.h"

enum TreeViewStyle : DWORD {
    TVS_HASBUTTONS = 0x0001,
    TVS_HASLINES = 0x0002,
    TVS_LINESATROOT = 0x0004,
    TVS_DISABLEDRAGDROP = 0x0010,
};

class CTreeCtrlOb : public CHyperCtrl {
    DECLARE_SERIAL(CTreeCtrlOb)
public:
    std::string GetTypeName() const override;
    BOOL CreateCtrlWindow(DWORD removeStyle, DWORD addStyle) override;
    BOOL CreateControl() override;
    // The control keeps the window colours (a list or tree view asks its parent for none).
    BOOL UsesCustomColors() const override { return FALSE; }
    DWORD GetStyle() const override {
        return CHyperCtrl::GetStyle() | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
               TVS_DISABLEDRAGDROP;
    }
    virtual QTreeWidget* CreateTreeWindow();
};

// The tree view object the dialog editor creates: its live window is a CLiveTreeCtrl.
class CTreeCtrlObEx : public CTreeCtrlOb {
    DECLARE_SERIAL(CTreeCtrlObEx)
public:
    QTreeWidget* CreateTreeWindow() override;
};
