#include "shell/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>

#include "platform/core/resstrings.h"
#include "platform/framework/menus.h"
#include "platform/registry/profile.h"
#include "shell/app.h"
#include "shell/outputbar.h"
#include "shell/workerthread.h"

namespace {

constexpr std::string_view kOptions = "Options";
constexpr std::string_view kPlacementEntry = "MainWindowPos";
constexpr std::string_view kLayoutEntry = "State";

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Button texts of commands whose menu texts other parts of the program supply.
const char* FallbackText(UINT id)
{
    switch (id) {
    case 57600: return "New";
    case 57607: return "Print";
    case 57635: return "Cut";
    case 57634: return "Copy";
    case 57637: return "Paste";
    case 33002: return "Delete Item";
    case 57664: return "About";
    case 33022: return "Lock/Unlock";
    case 33023: return "Source = Target";
    case 33021: return "Finalized";
    case 33024: return "Untranslate";
    case 33015: return "Quality Assurance";
    case 33018: return "Statistics";
    default: return nullptr;
    }
}

QStyle::StandardPixmap StandardIcon(UINT id, bool& has)
{
    has = true;
    switch (id) {
    case 57600: return QStyle::SP_FileIcon;
    case 57607: return QStyle::SP_DialogSaveButton;
    case 33002: return QStyle::SP_TrashIcon;
    case 57664: return QStyle::SP_MessageBoxInformation;
    case 33015: return QStyle::SP_DialogApplyButton;
    case 33018: return QStyle::SP_FileDialogDetailedView;
    default: has = false; return QStyle::SP_CustomBase;
    }
}

// The menu of the main window and the text editors.
constexpr std::string_view kMainMenu = R"(
POPUP "&File"
BEGIN
    MENUITEM "&New...\tCtrl+N", 57600
    MENUITEM SEPARATOR
    MENUITEM "E&xit", 57665
END
POPUP "&View"
BEGIN
    MENUITEM "&Toolbars...", 59392
    MENUITEM "&Status Bar", 59393
    MENUITEM 33030
    MENUITEM 33029
END
POPUP "&Window"
BEGIN
    MENUITEM 33031
END
POPUP "&Help"
BEGIN
    MENUITEM "&About Tramvik...", 57664
END
)";

} // namespace

// ---- CWindowPlacement -------------------------------------------------------------------------------

std::string CWindowPlacement::Format() const
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", flags, showCmd, minX, minY, maxX, maxY, left,
                  top, right, bottom);
    return buf;
}

bool CWindowPlacement::Parse(const std::string& text, CWindowPlacement& out)
{
    CWindowPlacement p;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d%n", &p.flags, &p.showCmd, &p.minX, &p.minY, &p.maxX,
                    &p.maxY, &p.left, &p.top, &p.right, &p.bottom, &consumed) != 10)
        return false;
    out = p;
    return true;
}

// ---- CMainFrame -------------------------------------------------------------------------------------

CMainFrame::CMainFrame()
{
    setObjectName("MainFrame");
    setAttribute(Qt::WA_DeleteOnClose, false);
    OnCommand(ID_VIEW_WORKSPACE, [this] { workspaceDock_->setVisible(!workspaceDock_->isVisible()); });
    OnUpdateCommand(ID_VIEW_WORKSPACE, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(workspaceDock_ && workspaceDock_->isVisible());
    });
    OnCommand(ID_VIEW_OUTPUT, [this] { outputDock_->setVisible(!outputDock_->isVisible()); });
    OnUpdateCommand(ID_VIEW_OUTPUT, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(outputDock_ && outputDock_->isVisible());
    });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(statusBar()->isVisible());
    });
    OnCommand(ID_WINDOW_WORKBOOK, [this] {
        QMdiArea* area = GetMdiArea();
        area->setViewMode(area->viewMode() == QMdiArea::TabbedView ? QMdiArea::SubWindowView : QMdiArea::TabbedView);
    });
    OnUpdateCommand(ID_WINDOW_WORKBOOK, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(GetMdiArea()->viewMode() == QMdiArea::TabbedView);
    });
    OnCommand(ID_APP_EXIT, [this] { close(); });
}

CMainFrame::~CMainFrame() = default;

QToolBar* CMainFrame::MakeToolBar(const QString& name, UINT id, std::initializer_list<UINT> buttons)
{
    auto* bar = new QToolBar(name, this);
    bar->setObjectName(name);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (UINT b : buttons) {
        if (b == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* a = GetActions().Get(b);
        if (a->text().isEmpty()) {
            const char* t = FallbackText(b);
            a->setText(t ? QString::fromLatin1(t) : QString::number(b));
        }
        bool has = false;
        const QStyle::StandardPixmap sp = StandardIcon(b, has);
        if (has && a->icon().isNull())
            a->setIcon(style()->standardIcon(sp));
        bar->addAction(a);
    }
    // Buttons without a picture show their text.
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->icon().isNull())
            if (QWidget* w = bar->widgetForAction(a))
                if (auto* tb = qobject_cast<QToolButton*>(w))
                    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::TopToolBarArea, bar);
    toolBars_.emplace_back(id, bar);
    return bar;
}

QToolBar* CMainFrame::GetToolBar(UINT barId) const
{
    for (const auto& [id, bar] : toolBars_)
        if (id == barId)
            return bar;
    return nullptr;
}

bool CMainFrame::OnCreate()
{
    setWindowTitle(Utf8(LoadResString(128)));
    std::string error;
    if (!BuildMenuBar(menuBar(), kMainMenu, GetActions(), &error))
        return false;

    MakeToolBar(QStringLiteral("File"), IDW_TOOLBAR_FILE, {57600, 57607, 0, 57635, 57634, 57637, 33002, 0, 57664});
    MakeToolBar(QStringLiteral("Flags"), IDW_TOOLBAR_FLAGS, {33022, 33023, 33021, 33024});
    MakeToolBar(QStringLiteral("Project Info"), IDW_TOOLBAR_PROJECT_INFO, {33015, 33018});
    MakeToolBar(QStringLiteral("Layout Bar"), IDW_TOOLBAR_LAYOUT,
                {60434, 60576, 60565, 60566, 60567, 60417, 60418, 60419, 60420, 60424, 60423, 60421, 60422, 60427,
                 60428, 60429, 60439, 60440});

    // Status bar: the message pane, then CAP, NUM and SCRL.
    messagePane_ = new QLabel(Utf8(LoadResString(57345)));
    statusBar()->addWidget(messagePane_, 1);
    for (UINT id : {59137u, 59138u, 59139u})
        statusBar()->addPermanentWidget(new QLabel(Utf8(LoadResString(id))));
    statusBar()->setSizeGripEnabled(true);

    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    outputBar_ = new COutputControlBar;
    outputDock_ = new QDockWidget(QStringLiteral("Output Window"), this);
    outputDock_->setObjectName("OutputWindow");
    outputDock_->setWidget(outputBar_);
    addDockWidget(Qt::BottomDockWidgetArea, outputDock_);

    workspaceDock_ = new QDockWidget(QStringLiteral("Project Workspace"), this);
    workspaceDock_->setObjectName("ProjectWorkspace");
    auto* workspace = new QTabWidget;
    workspace->setObjectName("ProjectWorkspaceTabs");
    workspace->setTabPosition(QTabWidget::South);
    workspaceDock_->setWidget(workspace);
    addDockWidget(Qt::LeftDockWidgetArea, workspaceDock_);
    resizeDocks({outputDock_}, {130}, Qt::Vertical);
    resizeDocks({workspaceDock_}, {220}, Qt::Horizontal);

    GetMdiArea()->setViewMode(QMdiArea::SubWindowView);
    RestoreWorkspace();
    return true;
}

CWindowPlacement CMainFrame::GetPlacement() const
{
    CWindowPlacement p;
    const bool maximized = isMaximized();
    const bool minimized = isMinimized();
    QRect normal = (maximized || minimized) ? normalGeometry() : geometry();
    if (!normal.isValid())
        normal = geometry();
    p.flags = maximized ? UINT(WPF_RESTORETOMAXIMIZED) : 0u;
    p.showCmd = minimized ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    p.left = normal.x();
    p.top = normal.y();
    p.right = normal.x() + normal.width();
    p.bottom = normal.y() + normal.height();
    return p;
}

void CMainFrame::RestorePlacement(UINT showCmd)
{
    CWindowPlacement p;
    UINT cmd = showCmd;
    if (CWindowPlacement::Parse(GetProfileString(kOptions, kPlacementEntry), p)) {
        if (showCmd == SW_SHOWNORMAL)
            cmd = p.showCmd;
        // A window closed while minimised comes back in its normal or maximised state.
        if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE)
            cmd = (p.flags & WPF_RESTORETOMAXIMIZED) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        if (p.right > p.left && p.bottom > p.top)
            setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    }
    switch (cmd) {
    case SW_HIDE: hide(); break;
    case SW_SHOWMAXIMIZED: showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: showMinimized(); break;
    default: showNormal(); break;
    }
}

void CMainFrame::SetStatusText(UINT stringId) { SetStatusMessage(Utf8(LoadResString(stringId))); }

void CMainFrame::SetStatusMessage(const QString& text)
{
    if (messagePane_)
        messagePane_->setText(text);
}

QString CMainFrame::GetStatusMessage() const { return messagePane_ ? messagePane_->text() : QString(); }

void CMainFrame::SaveWorkspace()
{
    const QByteArray state = saveState();
    WriteProfileBinary(kWorkspaceSection, kLayoutEntry, std::vector<uint8_t>(state.begin(), state.end()));
}

void CMainFrame::RestoreWorkspace()
{
    if (auto state = GetProfileBinary(kWorkspaceSection, kLayoutEntry))
        restoreState(QByteArray(reinterpret_cast<const char*>(state->data()), static_cast<qsizetype>(state->size())));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    CTramvikApp* app = TramvikApp();
    if (app && app->GetProgressDialog()) {
        // A pass is running: only ask it to stop.
        app->GetProgressDialog()->RequestCancel();
        event->ignore();
        return;
    }
    if (app && !app->CloseProject()) {
        event->ignore();
        return;
    }
    WriteProfileString(kOptions, kPlacementEntry, GetPlacement().Format());
    SaveWorkspace();
    event->accept();
}
