// The image editor's frame with its docking bars.
#include "imageeditor/painterframe.h"

#include <QLayout>

#include "imageeditor/painterdialogbar.h"
#include "imageeditor/painterview.h"
#include "imageeditor/painttoolbar.h"
#include "platform/core/resstrings.h"
#include "platform/docking/docking.h"
#include "resources/stringids.h"

// Hosts the image view in a nested main window, which supplies the docking areas around a central
// widget. The constructor turns that window into an ordinary child; OnCreateClient makes the view,
// puts it in the centre and docks the view's own two bars around it. The destructor deletes the
// view ahead of the docks.
CPainterFrame::CPainterFrame(QWidget* parent) : CChildFrame(parent), m_dockSite(new QMainWindow(this)) {
    m_dockSite->setWindowFlags(Qt::Widget);
    m_dockSite->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    layout()->addWidget(m_dockSite);
}

CPainterFrame::~CPainterFrame() {
    // Taking the central widget passes its ownership to the caller; if no view was made this
    // deletes null, which does nothing.
    delete m_dockSite->takeCentralWidget();
}

bool CPainterFrame::OnCreateClient(CCreateContext& context) {
    CView* made = context.newView ? context.newView() : nullptr;
    auto* view = dynamic_cast<CPainterView*>(made);
    if (!view) {
        // The cast also fails for a view of another class, which must be freed here.
        delete made;
        return false;
    }
    m_dockSite->setCentralWidget(view);

    m_toolDock = new CControlBar(view->GetToolBar().windowTitle(), kToolBarId, m_dockSite);
    m_toolDock->setAllowedAreas(Qt::AllDockWidgetAreas);
    // Without the closable feature the bar has no close button.
    m_toolDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_toolDock->SetContent(&view->GetToolBar());
    m_dockSite->addDockWidget(Qt::LeftDockWidgetArea, m_toolDock);

    CPainterDialogBar& bar = view->GetDialogBar();
    bar.setWindowTitle(QString::fromStdString(LoadResString(IDS_PAINTER_TOOLS)));
    m_dialogDock = new CControlBar(bar.windowTitle(), kDialogBarId, m_dockSite);
    // This one-line row docks only at the top or bottom.
    m_dialogDock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_dialogDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_dialogDock->SetContent(&bar);
    m_dockSite->addDockWidget(Qt::TopDockWidgetArea, m_dialogDock);

    if (context.document) context.document->AddView(view);
    SetActiveView(view);
    return true;
}
