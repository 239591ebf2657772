#pragma once
// What a control object with a live window needs of its form view's window: the viewport the live
// windows are children of, the view widget that gets the input they re-send, the redraw lock and the
// control identifiers. A form view that shows live windows implements it beside IFormView.
#include <QWidget>

#include "platform/core/win32types.h"

class IFormViewWindow {
public:
    virtual ~IFormViewWindow() = default;
    virtual QWidget* GetViewport() const = 0;
    virtual QWidget* GetViewWidget() const = 0;
    // Control identifiers from 0x6F00.
    virtual UINT AllocateControlId() = 0;
    // While set, the view ignores its live controls' notifications; answers the previous value.
    virtual int SetRedrawLock(int lock) = 0;
};
