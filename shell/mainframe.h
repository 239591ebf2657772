#pragma once
// The program's MDI main window: menu bar, four dockable tool bars, the status bar, the output bar
// docked at the bottom and the project workspace bar docked at the left. It keeps its placement
// ("MainWindowPos") and its bar layout in the profile, and refuses to close while a pass runs.
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/editorcommands.h"
#include "platform/docking/docking.h"

class CKeyLockIndicators;
class COutputControlBar;
class CProjectWorkspaceWnd;

// Show commands of a window placement.
enum : UINT {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_RESTORE = 9,
    WPF_RESTORETOMAXIMIZED = 2,
};

// Command ids of the frame (those its editors handle are the host's: host/editorcommands.h).
enum : UINT {
    ID_VIEW_WORKSPACE = 33030,
    ID_VIEW_OUTPUT = 33029,
    ID_VIEW_TOOLBARS = 59392,
    ID_VIEW_CUSTOMIZE = 33027,
    ID_VIEW_STATUS_BAR = 59393,
    ID_WINDOW_WORKBOOK = 33031,
    ID_APP_EXIT = 57665,
    ID_FILE_NEW = 57600,
    ID_APP_ABOUT = 57664,
    ID_QUALITY_ASSURANCE = 33015,
    ID_STATISTICS = 33018,
    ID_FINALIZED = 33021,
    ID_LOCK_UNLOCK = 33022,
    ID_SOURCE_EQUALS_TARGET = 33023,
    ID_UNTRANSLATE = 33024,
    IDW_TOOLBAR_FILE = 59392,
    IDW_TOOLBAR_FLAGS = 59403,
    IDW_TOOLBAR_PROJECT_INFO = 59407,
    IDW_TOOLBAR_LAYOUT = 59410,
    ID_HELP_FINDER = 57667,
    ID_HELP_INDEX = 57671,
    ID_HELP = 57670,
    ID_CONTEXT_HELP = 57669,
    HELP_CONTEXT = 1,
    HELP_FINDER = 11,
    IDW_OUTPUT_BAR = 3915,
    IDW_WORKSPACE_BAR = 3474,
};

// A window placement in its profile form "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d".
struct CWindowPlacement {
    UINT flags = 0;
    UINT showCmd = SW_SHOWNORMAL;
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0; // normal rectangle, right and bottom exclusive
    std::string Format() const;
    // False unless the text holds ten numbers.
    static bool Parse(const std::string& text, CWindowPlacement& out);
};

// What the help viewer is asked to show: a topic (HELP_CONTEXT with its context number) or the
// contents and index (HELP_FINDER).
struct CHelpRequest {
    std::string file;
    UINT command = HELP_FINDER;
    DWORD data = 0;
};

class CMainFrame : public CWorkbook {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the bars; false when one cannot be made.
    bool OnCreate();
    // Shows the window with the stored placement when "MainWindowPos" holds one, else with showCmd.
    void RestorePlacement(UINT showCmd);
    // The placement as it stands now.
    CWindowPlacement GetPlacement() const;
    void SetStatusText(UINT stringId);
    void SetStatusMessage(const QString& text);
    QString GetStatusMessage() const;

    COutputControlBar* GetOutputBar() const { return m_outputBar; }
    CControlBar* GetOutputDock() const;
    CControlBar* GetWorkspaceDock() const { return m_workspaceDock; }
    // The project workspace (its Reset after a project was opened, RefreshViews after a change).
    CProjectWorkspaceWnd* GetWorkspace() const { return m_workspace; }
    CKeyLockIndicators* GetKeyLocks() const { return m_keyLocks; }

    // The buttons of a tool bar (0 = separator); the first set of a bar; setting them rebuilds the bar.
    std::vector<UINT> GetToolBarButtons(UINT barId) const;
    static const std::vector<UINT>& GetDefaultToolBarButtons(UINT barId);
    void SetToolBarButtons(UINT barId, const std::vector<UINT>& buttons);
    // The commands of the menu bar, in menu order, each once.
    std::vector<UINT> GetMenuCommands() const;
    // Runs the customisation sheet modally, opened on the given page (0 tool bars, 1 commands).
    void OnCustomize(int page);

    // Help: dialogs with their own topic open it in the secondary help window; everything else opens
    // the contents and index of the help file.
    static CHelpRequest MakeHelpRequest(const std::string& helpFile, DWORD data, UINT command);
    void WinHelp(DWORD data, UINT command);
    void SetHelpFilePath(const std::string& path) { m_helpFile = path; }
    const std::string& GetHelpFilePath() const { return m_helpFile; }
    // Shows a help request; by default the help file is handed to the desktop's viewer.
    std::function<void(const CHelpRequest&)> helpViewer;

    // The profile names of the bar layout.
    static constexpr const char* kWorkspaceSection = "Workspace";
    static constexpr const char* kToolBarsEntry = "ToolBars";

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Gives a tool bar command its button text and picture when it has none yet.
    QAction* PrepareButton(UINT id);
    // A tool bar with the default buttons of its id (0 is a separator).
    QToolBar* MakeToolBar(const QString& name, UINT id);
    void SaveLayout();
    void RestoreLayout();

    std::map<UINT, std::vector<UINT>> m_barButtons;
    std::string m_helpFile;
    COutputControlBar* m_outputBar = nullptr;
    CControlBar* m_workspaceDock = nullptr;
    CProjectWorkspaceWnd* m_workspace = nullptr;
    CKeyLockIndicators* m_keyLocks = nullptr;
};
