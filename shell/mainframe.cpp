/*
 * Assembles the program's main window and keeps its arrangement between runs. The constructor
 * registers command handlers; OnCreate then builds menu, toolbars, status bar and docked bars in
 * an order where later steps rely on earlier ones, and ends by restoring the saved layout.
 * Commands, menus and toolbars share one set of actions, while m_barButtons records the buttons
 * now on each bar and is what gets saved. Closing runs through closeEvent, which can refuse, and
 * which saves placement and layout only once the project has closed.
 */
#include "shell/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWhatsThis>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/core/resstrings.h"
#include "platform/framework/menus.h"
#include "platform/framework/prompts.h"
#include "platform/registry/profile.h"
#include "project/project.h"
#include "project/projectdatabase.h"
#include "resources/stringids.h"
#include "shell/app.h"
#include "shell/customizesheet.h"
#include "shell/findreplacecommand.h"
#include "shell/keylocks.h"
#include "shell/layoutcommands.h"
#include "shell/outputbar.h"
#include "shell/toolbarpictures.h"
#include "shell/workerthread.h"
#include "shell/workspacewnd.h"

namespace {

constexpr std::string_view kOptions = "Options";
constexpr std::string_view kPlacementEntry = "MainWindowPos";
constexpr std::string_view kLayoutEntry = "State";
// The docked bars' first sizes in pixels: the output bar shows about seven rows of a pane.
constexpr int kOutputBarHeight = 190;
constexpr int kWorkspaceWidth = 220;

// Passing the size keeps text after an embedded null character, which a plain C string conversion
// would cut off.
QString Utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Button texts of commands whose menu texts other parts of the program supply.
const char* FallbackText(UINT id) {
    // Supplies a text only where the action has none yet. The result can be null when
    // ToolBarButtonText gives none, and PrepareButton then shows the command's number.
    switch (id) {
    case ID_FILE_NEW:
        return "New";
    case ID_FILE_PRINT:
        return "Print";
    case ID_EDIT_CUT:
        return "Cut";
    case ID_EDIT_COPY:
        return "Copy";
    case ID_EDIT_PASTE:
        return "Paste";
    case ID_DELETE_ITEM:
        return "Delete Item";
    case ID_APP_ABOUT:
        return "About";
    case ID_LOCK_UNLOCK:
        return "Lock/Unlock";
    case ID_SOURCE_EQUALS_TARGET:
        return "Source = Target";
    case ID_FINALIZED:
        return "Finalized";
    case ID_UNTRANSLATE:
        return "Untranslate";
    case ID_QUALITY_ASSURANCE:
        return "Quality Assurance";
    case ID_STATISTICS:
        return "Statistics";
    default:
        return ToolBarButtonText(id);
    }
}

// When has comes back false, the returned value is a mere filler and must not be used as an icon.
QStyle::StandardPixmap StandardIcon(UINT id, bool& has) {
    has = true;
    switch (id) {
    case ID_FILE_NEW:
        return QStyle::SP_FileIcon;
    case ID_DELETE_ITEM:
        return QStyle::SP_TrashIcon;
    case ID_APP_ABOUT:
        return QStyle::SP_MessageBoxInformation;
    case ID_QUALITY_ASSURANCE:
        return QStyle::SP_DialogApplyButton;
    case ID_STATISTICS:
        return QStyle::SP_FileDialogDetailedView;
    default:
        has = false;
        return QStyle::SP_CustomBase;
    }
}

// The menu of the main window and the text editors.
// The "Layout Bar" buttons in their default order.
const std::vector<UINT> kLayoutBarButtons = {
    ID_VIEW_GRID,         ID_RULER_BARS,     ID_GROUP,       ID_UNGROUP,      ID_REGROUP,
    ID_ALIGN_LEFT,        ID_ALIGN_RIGHT,    ID_ALIGN_TOP,   ID_ALIGN_BOTTOM, ID_CENTER_VERTICAL,
    ID_CENTER_HORIZONTAL, ID_SPACE_ACROSS,   ID_SPACE_DOWN,  ID_SAME_WIDTH,   ID_SAME_HEIGHT,
    ID_SAME_SIZE,         ID_BRING_TO_FRONT, ID_SEND_TO_BACK};

// The main menu, popup by popup; the bar shows them in the order of MainMenuText.
constexpr std::string_view kFileMenu = R"(
POPUP "&File"
BEGIN
    MENUITEM "&New\tCtrl+N", 57600
    MENUITEM "&Open...\tCtrl+O", 57601
    MENUITEM "&Close", 57602
    MENUITEM "&Save\tCtrl+S", 57603
    MENUITEM "Save &As...", 57604
    MENUITEM SEPARATOR
    MENUITEM "Recent File", 57616
    MENUITEM "Recent File 2", 57617
    MENUITEM "Recent File 3", 57618
    MENUITEM "Recent File 4", 57619
    MENUITEM SEPARATOR
    MENUITEM "P&rint Setup...", 57606
    MENUITEM SEPARATOR
    MENUITEM "E&xit", 57665
END
)";

// The numbers are command ids, and each must equal the id its handler is registered under, since
// the menu text cannot use the constants' names.
constexpr std::string_view kProjectMenu = R"(
POPUP "&Project"
BEGIN
    MENUITEM "A&dd to Project...", 33003
    MENUITEM "R&emove from Project...", 33004
    MENUITEM SEPARATOR
    MENUITEM "&Update...", 33019
    POPUP "&Align Translations"
    BEGIN
        MENUITEM "&Multiple files...", 33008
        MENUITEM "&Single file...", 33009
    END
    POPUP "Import &Coordinates"
    BEGIN
        MENUITEM "From &Files...", 33011
    END
    MENUITEM "&Leverage...", 33013
    MENUITEM "R&eset all Translations...", 33017
    MENUITEM SEPARATOR
    MENUITEM "&Regenerate Files...", 33016
    MENUITEM SEPARATOR
    MENUITEM "&Info...", 33036
    MENUITEM "&Filter Settings...", 33033
END
)";

constexpr std::string_view kToolsMenu = R"(
POPUP "&Tools"
BEGIN
    MENUITEM "&Pseudo-translate...", 33014
    MENUITEM "&Quality Assurance...", 33015
    MENUITEM "&Statistics...", 33018
    POPUP "&Glossary"
    BEGIN
        MENUITEM "&Export...", 33010
    END
    MENUITEM SEPARATOR
    MENUITEM "&Options...", 33028
END
)";

constexpr std::string_view kViewMenu = R"(
POPUP "&View"
BEGIN
    MENUITEM "&Toolbars...", 59392
    MENUITEM "&Customize...", 33027
    MENUITEM "&Status Bar", 59393
    MENUITEM 33030
    MENUITEM 33029
END
)";

constexpr std::string_view kWindowMenu = R"(
POPUP "&Window"
BEGIN
    MENUITEM 33031
END
)";

constexpr std::string_view kHelpMenu = R"(
POPUP "&Help"
BEGIN
    MENUITEM "&Help Topics", 57667
    MENUITEM SEPARATOR
    MENUITEM "&About Tramvik...", 57664
END
)";

// The keys of the main menu's commands.
constexpr std::string_view kMainAccelerators = "Ctrl+N 57600\nCtrl+O 57601\nCtrl+S 57603\n";

// The order of this list is the order of the popups on the bar, and a popup text that is left out
// of it does not appear.
std::string MainMenuText() {
    std::string text;
    for (std::string_view popup : {kFileMenu, kProjectMenu, kToolsMenu, kViewMenu, kWindowMenu, kHelpMenu})
        text += popup;
    return text;
}

} // namespace

// ---- CWindowPlacement -------------------------------------------------------------------------------

std::string CWindowPlacement::Format() const {
    // Ten 32-bit numbers with nine commas need at most 117 characters, so 160 is enough for any
    // values.
    char buf[160];
    std::snprintf(buf, sizeof buf, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", flags, showCmd, minX, minY, maxX, maxY,
                  left, top, right, bottom);
    return buf;
}

bool CWindowPlacement::Parse(const std::string& text, CWindowPlacement& out) {
    // Reading into a local copy leaves out untouched when the text is empty or has fewer than ten
    // numbers. The %n at the end does not count towards sscanf's result, hence the comparison with
    // 10.
    CWindowPlacement p;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d%n", &p.flags, &p.showCmd, &p.minX, &p.minY,
                    &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom, &consumed) != 10)
        return false;
    out = p;
    return true;
}

// ---- CMainFrame -------------------------------------------------------------------------------------

CMainFrame::CMainFrame() {
    setObjectName("MainFrame");
    // Closing only hides the window; the object lives on until its owner destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    OnCommand(ID_VIEW_WORKSPACE, [this] { ShowControlBar(m_workspaceDock, !m_workspaceDock->IsVisible()); });
    // The handlers are registered before OnCreate makes the bars, so the update handlers test the
    // pointers before asking whether a bar is visible.
    OnUpdateCommand(ID_VIEW_WORKSPACE, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(m_workspaceDock && m_workspaceDock->IsVisible());
    });
    OnCommand(ID_VIEW_OUTPUT, [this] { ShowControlBar(m_outputBar, !m_outputBar->IsVisible()); });
    OnUpdateCommand(ID_VIEW_OUTPUT, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(m_outputBar && m_outputBar->IsVisible());
    });
    // The command flips what is visible now, and the update handler reads the same state for the
    // check mark, so no separate flag has to be kept in step.
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(statusBar()->isVisible());
    });
    OnCommand(ID_WINDOW_WORKBOOK, [this] { SetWorkbookMode(!IsWorkbookMode()); });
    OnUpdateCommand(ID_WINDOW_WORKBOOK, [this](CCmdUI& ui) {
        ui.Enable();
        ui.SetCheck(IsWorkbookMode());
    });
    OnCommand(ID_APP_EXIT, [this] { close(); });
    // The argument is the tab on which the customize sheet opens: 0 from the Toolbars command, 1
    // from Customize.
    OnCommand(ID_VIEW_TOOLBARS, [this] { OnCustomize(0); });
    OnUpdateCommand(ID_VIEW_TOOLBARS, [](CCmdUI& ui) { ui.Enable(); });
    OnCommand(ID_VIEW_CUSTOMIZE, [this] { OnCustomize(1); });
    for (UINT id : {ID_HELP_FINDER, ID_HELP_INDEX, ID_HELP})
        OnCommand(id, [this] { WinHelp(0, HELP_FINDER); });
    OnCommand(ID_CONTEXT_HELP, [] { QWhatsThis::enterWhatsThisMode(); });
    m_helpFile = (QCoreApplication::applicationDirPath() + QStringLiteral("/Tramvik.hlp")).toStdString();
}

// Chooses between a dialog's own topic and the help file as a whole. For data 0x20C1D the id is
// 0x20C1D - 0x20000 = 3101, which lies in the range 3101 to 3115, so the request carries
// HELP_CONTEXT and the data. Any other data, such as 0, leaves the request with the plain file and
// its default values.
CHelpRequest CMainFrame::MakeHelpRequest(const std::string& helpFile, DWORD data, UINT command) {
    (void)command;
    // Dialog templates with a topic of their own; a dialog's help context is 0x20000 plus its id.
    static constexpr std::pair<UINT, UINT> kTopics[] = {
        {3085, 3087}, {3090, 3095}, {3097, 3097}, {3099, 3099}, {3101, 3115},
        {3121, 3123}, {3125, 3127}, {3130, 3133}, {3716, 3717},
    };
    CHelpRequest r;
    r.file = helpFile;
    if (data >= 0x20000u) {
        // The test above comes first because DWORD is unsigned and a smaller value would wrap
        // round to a huge id.
        const DWORD id = data - 0x20000u;
        for (const auto& [first, last] : kTopics)
            if (id >= first && id <= last) {
                // The suffix is the Windows help notation for a named window after the file, so
                // r.file is no longer a path that can be opened.
                r.file += ">second";
                r.command = HELP_CONTEXT;
                r.data = data;
                return r;
            }
    }
    return r;
}

void CMainFrame::WinHelp(DWORD data, UINT command) {
    const CHelpRequest r = MakeHelpRequest(m_helpFile, data, command);
    // An installed viewer gets the full request with its topic. Without one the desktop opens
    // m_helpFile itself, so the topic is not used, and a missing file or a failed start ends in a
    // message.
    if (helpViewer) {
        helpViewer(r);
        return;
    }
    if (!QFileInfo::exists(Utf8(m_helpFile)) ||
        !QDesktopServices::openUrl(QUrl::fromLocalFile(Utf8(m_helpFile))))
        AfxMessageBox(LoadResString(IDS_CUSTOMIZE_HELP_NOT_OPENED) + m_helpFile, MB_OK | MB_ICONEXCLAMATION);
}

CMainFrame::~CMainFrame() = default;

// Fills in only what the action lacks, so a text or icon it already has wins. It is safe to repeat
// for a command that stands on several bars or is put back on one.
QAction* CMainFrame::PrepareButton(UINT id) {
    QAction* a = GetActions().Get(id);
    if (a->text().isEmpty()) {
        const char* t = FallbackText(id);
        a->setText(t ? QString::fromLatin1(t) : QString::number(id));
    }
    if (a->icon().isNull()) {
        bool has = false;
        const QStyle::StandardPixmap sp = StandardIcon(id, has);
        // A style icon comes first, then the program's own picture. If neither exists the icon
        // stays null, which the callers take as the sign to show the button's text.
        const QIcon picture = has ? style()->standardIcon(sp) : ToolBarPicture(id);
        if (!picture.isNull()) SetCommandIcon(id, picture);
    }
    return a;
}

QToolBar* CMainFrame::MakeToolBar(const QString& name, UINT id) {
    const std::vector<UINT>& buttons = GetDefaultToolBarButtons(id);
    // A 0 in a button list stands for a separator and has no action to prepare.
    for (UINT b : buttons)
        if (b != 0) PrepareButton(b);
    QToolBar* bar = DefineToolBar(name, id, std::vector<UINT>(buttons));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    // This entry makes the bar known to SaveLayout and RestoreLayout, which go by m_barButtons
    // alone.
    m_barButtons[id] = std::vector<UINT>(buttons);
    // Buttons without a picture show their text.
    for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->icon().isNull())
            if (auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
}

// Gives the set a bar starts with, not the one it shows now, which GetToolBarButtons returns. The
// tables are static because callers receive a reference, and for the same reason an unknown bar
// needs a lasting empty vector.
const std::vector<UINT>& CMainFrame::GetDefaultToolBarButtons(UINT barId) {
    static const std::map<UINT, std::vector<UINT>> defaults = {
        {IDW_TOOLBAR_FILE,
         {ID_FILE_NEW, ID_FILE_PRINT, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_DELETE_ITEM, 0,
          ID_APP_ABOUT}},
        {IDW_TOOLBAR_FLAGS, {ID_LOCK_UNLOCK, ID_SOURCE_EQUALS_TARGET, ID_FINALIZED, ID_UNTRANSLATE}},
        {IDW_TOOLBAR_PROJECT_INFO, {ID_QUALITY_ASSURANCE, ID_STATISTICS}},
        {IDW_TOOLBAR_LAYOUT, kLayoutBarButtons},
    };
    static const std::vector<UINT> none;
    auto it = defaults.find(barId);
    return it == defaults.end() ? none : it->second;
}

std::vector<UINT> CMainFrame::GetToolBarButtons(UINT barId) const {
    auto it = m_barButtons.find(barId);
    return it == m_barButtons.end() ? std::vector<UINT>() : it->second;
}

// Replaces all buttons of a bar and records the new set. A bar id without a toolbar changes
// nothing and is not recorded.
void CMainFrame::SetToolBarButtons(UINT barId, const std::vector<UINT>& buttons) {
    QToolBar* bar = GetToolBar(barId);
    if (!bar) return;
    // QToolBar::clear takes actions off the bar without deleting them, so the old separators would
    // pile up as children of the bar. They have to be collected before the clear, and the parent
    // test leaves out actions the bar does not own.
    std::vector<QAction*> separators;
    for (QAction* a : bar->actions())
        if (a->isSeparator() && a->parent() == bar) separators.push_back(a);
    bar->clear();
    for (QAction* a : separators)
        delete a;
    for (UINT b : buttons) {
        if (b == 0) {
            bar->addSeparator();
            continue;
        }
        // The command actions are shared with the menu and other bars, so they are added again
        // here rather than created anew.
        QAction* a = PrepareButton(b);
        bar->addAction(a);
        if (a->icon().isNull())
            if (auto* tb = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    m_barButtons[barId] = buttons;
}

// Lists the commands reachable through the menus, in menu order and each once. The actions do not
// tell their ids here, so a map from action to id is built first; separators and other actions
// missing from it are passed over.
std::vector<UINT> CMainFrame::GetMenuCommands() const {
    std::map<const QAction*, UINT> idOf;
    for (UINT id : GetActions().Ids())
        idOf[GetActions().Find(id)] = id;
    std::vector<UINT> out;
    // The lambda calls itself for submenus, which needs a variable with a declared type; with auto
    // it could not refer to itself.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (const QAction* a : actions) {
            if (a->menu()) {
                walk(a->menu()->actions());
                continue;
            }
            auto it = idOf.find(a);
            // The recent-file entries name files, not commands to put on a bar.
            if (it != idOf.end() && it->second >= ID_FILE_MRU_FILE1 && it->second <= ID_FILE_MRU_FILE4)
                continue;
            // A command that stands in several menus keeps its first place.
            if (it != idOf.end() && std::find(out.begin(), out.end(), it->second) == out.end())
                out.push_back(it->second);
        }
    };
    walk(menuBar()->actions());
    return out;
}

void CMainFrame::OnCustomize(int page) {
    CCustomizeSheet sheet(this);
    sheet.GetTabs()->setCurrentIndex(page);
    sheet.exec();
}

CControlBar* CMainFrame::GetOutputDock() const {
    return m_outputBar;
}

// Returns false when the menu text cannot be built, before any bar has been made.
bool CMainFrame::OnCreate() {
    setWindowTitle(Utf8(LoadResString(IDS_PRODUCT_NAME)));
    std::string error;
    // The menu comes before the toolbars so that buttons can take over the texts of its actions;
    // PrepareButton would otherwise fill in its fallbacks.
    if (!BuildMenuBar(menuBar(), MainMenuText(), GetActions(), &error)) return false;
    ApplyAccelerators(GetActions(), ParseAcceleratorTable(kMainAccelerators));

    MakeToolBar(QStringLiteral("File"), IDW_TOOLBAR_FILE);
    MakeToolBar(QStringLiteral("Flags"), IDW_TOOLBAR_FLAGS);
    MakeToolBar(QStringLiteral("Project Info"), IDW_TOOLBAR_PROJECT_INFO);
    MakeToolBar(QStringLiteral("Layout Bar"), IDW_TOOLBAR_LAYOUT);

    // Status bar: the message pane, then CAP, NUM and SCRL.
    CStatusBar* status =
        CreateStatusBar({Utf8(LoadResString(IDS_INDICATOR_CAPS)), Utf8(LoadResString(IDS_INDICATOR_NUM)),
                         Utf8(LoadResString(IDS_INDICATOR_SCROLL))});
    status->SetIdleText(Utf8(LoadResString(IDS_READY)));
    status->SetPaneText(0, Utf8(LoadResString(IDS_READY)));
    // The indicator texts above must stand in the order caps, num, scroll, because
    // CKeyLockIndicators addresses them as panes 1, 2 and 3 after the message pane.
    m_keyLocks = new CKeyLockIndicators(status, this);

    m_outputBar = new COutputControlBar(this);
    DockControlBar(m_outputBar, Qt::BottomDockWidgetArea, kOutputBarHeight);
    m_workspace = new CProjectWorkspaceWnd(this);
    m_workspaceDock = m_workspace;
    DockControlBar(m_workspaceDock, Qt::LeftDockWidgetArea, kWorkspaceWidth);
    // Output rows with a key open their resource through the file view.
    m_outputBar->SetResourceOpener(
        [this](const CResourceKey& key) { m_workspace->GetFileView()->OpenResource(&key); });
    // The project is looked up at each call instead of being captured, so the bar follows projects
    // being opened and closed. With none open the result is empty.
    m_outputBar->SetFindStatusSource([](const std::vector<const CResourceKey*>& keys) {
        CProject* project = AppProject();
        return project ? project->GetDatabase().GetFindResultStatus(keys) : std::vector<std::string>{};
    });
    InstallFindReplaceCommand(*this);

    SetWorkbookMode(false);
    // Comes last because it checks saved buttons against the finished menu and touches only bars
    // that MakeToolBar has recorded.
    RestoreLayout();
    return true;
}

CWindowPlacement CMainFrame::GetPlacement() const {
    CWindowPlacement p;
    const bool maximized = isMaximized();
    const bool minimized = isMinimized();
    QRect normal = (maximized || minimized) ? normalGeometry() : geometry();
    if (!normal.isValid()) normal = geometry();
    // Remembers the maximised state separately, because showCmd says minimised when both hold.
    // RestorePlacement uses the flag to choose what such a window comes back as.
    p.flags = maximized ? UINT(WPF_RESTORETOMAXIMIZED) : 0u;
    p.showCmd = minimized ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    p.left = normal.x();
    p.top = normal.y();
    // Right and bottom lie one past the last pixel, unlike QRect::right: x 100 and width 800 give
    // 900, and RestorePlacement gets the width back as 900 - 100.
    p.right = normal.x() + normal.width();
    p.bottom = normal.y() + normal.height();
    return p;
}

// Shows the window with the saved rectangle and state. A saved state replaces only a request for
// SW_SHOWNORMAL; when the saved text is missing or does not parse, the geometry stays as it is and
// showCmd decides alone.
void CMainFrame::RestorePlacement(UINT showCmd) {
    CWindowPlacement p;
    UINT cmd = showCmd;
    if (CWindowPlacement::Parse(GetProfileString(kOptions, kPlacementEntry), p)) {
        if (showCmd == SW_SHOWNORMAL) cmd = p.showCmd;
        // A window closed while minimised comes back in its normal or maximised state.
        if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE)
            cmd = (p.flags & WPF_RESTORETOMAXIMIZED) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        // An empty or reversed rectangle is ignored. The rectangle is set before the window is
        // shown, so that a maximised window has it to return to.
        if (p.right > p.left && p.bottom > p.top)
            setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    }
    switch (cmd) {
    case SW_HIDE:
        hide();
        break;
    case SW_SHOWMAXIMIZED:
        showMaximized();
        break;
    // Reached only when no saved placement was read, since the step above turns these three into
    // normal or maximised.
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        showMinimized();
        break;
    default:
        showNormal();
        break;
    }
}

void CMainFrame::SetStatusText(UINT stringId) {
    SetStatusMessage(Utf8(LoadResString(stringId)));
}

void CMainFrame::SetStatusMessage(const QString& text) {
    // Pane 0 is the message pane. Without a status bar the text is dropped, and GetStatusMessage
    // then returns an empty string.
    if (CStatusBar* status = GetStatusBar()) status->SetPaneText(0, text);
}

QString CMainFrame::GetStatusMessage() const {
    CStatusBar* status = GetStatusBar();
    return status ? status->GetPaneText(0) : QString();
}

void CMainFrame::SaveLayout() {
    WriteProfileString(kWorkspaceSection, kLayoutEntry, SaveWorkspace().toStdString());
    // The buttons of every bar: "<bar>:<command>,<command>...;<bar>:...".
    std::string bars;
    for (const auto& [id, buttons] : m_barButtons) {
        if (!bars.empty()) bars += ';';
        bars += std::to_string(id) + ':';
        // Separators are written as 0, so a bar with id 7 holding two align buttons around a
        // separator becomes "7:60417,0,60418". A bar with no buttons is written as "7:" and comes
        // back empty, not with its first set.
        for (size_t i = 0; i < buttons.size(); ++i)
            bars += (i ? "," : "") + std::to_string(buttons[i]);
    }
    WriteProfileString(kWorkspaceSection, kToolBarsEntry, bars);
}

void CMainFrame::RestoreLayout() {
    // Saved buttons are taken bar by bar; a bar whose entry is damaged or names a command that cannot be
    // put on a bar keeps its first set.
    std::vector<UINT> allowed = GetMenuCommands();
    // The first sets are allowed as well, because a bar may start with a command that stands in no
    // menu.
    for (const auto& [id, buttons] : m_barButtons) {
        const std::vector<UINT>& d = GetDefaultToolBarButtons(id);
        allowed.insert(allowed.end(), d.begin(), d.end());
    }
    const QString savedBars = Utf8(GetProfileString(kWorkspaceSection, kToolBarsEntry));
    for (const QString& entry : savedBars.split(';', Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(':');
        bool ok = colon > 0;
        const UINT barId = ok ? entry.left(colon).toUInt(&ok) : 0;
        // Entries of bars this window does not have are skipped, and the rest of the saved text is
        // still read.
        if (!ok || !m_barButtons.count(barId)) continue;
        std::vector<UINT> buttons;
        for (const QString& b : entry.mid(colon + 1).split(',', Qt::SkipEmptyParts)) {
            const UINT cmd = b.trimmed().toUInt(&ok);
            // A separator's 0 is accepted without a lookup. One bad item spoils its whole entry:
            // "7:60417,abc" stops at "abc", ok stays false, and the bar is not touched.
            if (!ok || (cmd != 0 && std::find(allowed.begin(), allowed.end(), cmd) == allowed.end())) {
                ok = false;
                break;
            }
            buttons.push_back(cmd);
        }
        // The list is applied only after every item has been read, so a bar is not left half
        // filled.
        if (ok) SetToolBarButtons(barId, buttons);
    }
    const std::string saved = GetProfileString(kWorkspaceSection, kLayoutEntry);
    if (!saved.empty()) RestoreWorkspace(QString::fromStdString(saved));
}

// Each early return ignores the event, which keeps the window open, so closing has to be requested
// again. The Exit command takes this path too, as it calls close.
void CMainFrame::closeEvent(QCloseEvent* event) {
    CTramvikApp* app = TramvikApp();
    if (app && app->GetProgressDialog()) {
        // A pass is running: only ask it to stop.
        app->GetProgressDialog()->RequestCancel();
        event->ignore();
        return;
    }
    if (CInputDiscarder::IsHolding()) {
        // A step that holds input back (a big table filling) ends in a moment: the window stays.
        event->ignore();
        return;
    }
    // Asked before anything is saved, because CloseProject can refuse and the window then goes on
    // as before. Without an application object there is no project to close, and saving goes
    // ahead.
    if (app && !app->CloseProject()) {
        event->ignore();
        return;
    }
    // Saved while the window is still open, so its state and the visible bars are those the user
    // left.
    WriteProfileString(kOptions, kPlacementEntry, GetPlacement().Format());
    SaveLayout();
    event->accept();
}
