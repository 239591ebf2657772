#pragma once
// CPainterFrame: the image editor's MDI child frame. Its view (the image above the preview) fills the
// middle; the "Tools" bar and the "Painter Tools" bar around it are docking bars that the translator can
// move to any side of the frame or float, as the main window's bars.
#include <QMainWindow>

#include "host/childframe.h"

class CControlBar;

class CPainterFrame : public CChildFrame {
    Q_OBJECT

public:
    // The bars' ids.
    static constexpr UINT kToolBarId = 28133;
    static constexpr UINT kDialogBarId = 3000;

    explicit CPainterFrame(QWidget* parent = nullptr);
    // The view goes first, while the bars it stores through are still there.
    ~CPainterFrame() override;

    // Makes the view (a CPainterView) and docks its bars: the tool bar on the left, the dialog bar at
    // the top. False, with nothing made, when the view cannot be made.
    bool OnCreateClient(CCreateContext& context) override;

    CControlBar* GetToolBarDock() const { return m_toolDock; }
    CControlBar* GetDialogBarDock() const { return m_dialogDock; }
    QMainWindow& GetDockSite() const { return *m_dockSite; }

private:
    QMainWindow* m_dockSite;
    CControlBar* m_toolDock = nullptr;
    CControlBar* m_dialogDock = nullptr;
};
