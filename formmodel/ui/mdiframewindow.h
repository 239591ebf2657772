#pragma once
// A form's frame window on a QMdiSubWindow: the box styles are the window's minimize and maximize button
// hints, the sizing border makes the window resizable or of fixed size, the context-help style is the
// context-help button hint, and the client area is the sub-window's contents (Qt's own frame margins and
// title bar are added when it is sized).
#include <QMdiSubWindow>
#include <QPointer>

#include "formmodel/framewindow.h"

class CMdiFrameWindow : public IFormFrameWindow {
public:
    explicit CMdiFrameWindow(QMdiSubWindow* window) : m_window(window) {}

    BOOL IsMaximized() const override;
    DWORD GetStyle() const override;
    void ModifyStyle(DWORD remove, DWORD add) override;
    DWORD GetExStyle() const override;
    void ModifyExStyle(DWORD remove, DWORD add) override;
    void SetClientSize(int width, int height, UINT positionFlags) override;
    BOOL SetDocumentTitle(const std::string& title) override;
    void ShowFormSize() override {}

    QMdiSubWindow* GetWindow() const { return m_window; }

private:
    void SetResizable(bool resizable);

    QPointer<QMdiSubWindow> m_window;
    bool m_fixedSize = false;
};
