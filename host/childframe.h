#pragma once
// CChildFrame: the MDI child window of the text editors. It has nothing of its own: it makes its one
// view with the plain frame creation.
#include "platform/framework/docview.h"

class CChildFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr) : CMDIChildWnd(parent) {}
};
