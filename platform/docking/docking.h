#pragma once
// The docking kit: the workbook main frame, docking control bars with tabs, tool bars, the status bar
// and the splash window.
//
// CWorkbook is the main frame: an MDI frame whose documents show either as child windows or, in
// workbook mode, as tabs. Control bars are dock widgets that remember their place; a bar that holds
// several panes shows them on tabs (CTabWnd). Tool bars are made from lists of command ids and use the
// frame's command actions, so their buttons follow the same update handlers as the menus. The whole
// layout of bars and tool bars is saved to and restored from a text suitable for the profile.
#include <QDockWidget>
#include <QSplashScreen>
#include <QTabWidget>
#include <QToolBar>
#include <functional>
#include <map>
#include <vector>

#include "platform/framework/docview.h"

class QLabel;

// Tabs of panes (the tabs sit at the bottom, as in the output and workspace bars).
class CTabWnd : public QTabWidget {
    Q_OBJECT
public:
    explicit CTabWnd(QWidget* parent = nullptr);
    int AddTab(QWidget* pane, const QString& title, const QIcon& icon = QIcon());
    void ActivateTab(int index) { setCurrentIndex(index); }
    int GetActiveTab() const { return currentIndex(); }
    QWidget* GetActivePane() const { return currentWidget(); }
};

// A docking bar. Its id names it in the saved layout.
class CControlBar : public CWndT<QDockWidget> {
    Q_OBJECT
public:
    CControlBar(const QString& caption, UINT barId, QWidget* parent = nullptr);
    UINT GetBarId() const { return m_barId; }
    // The bar's content; a bar of several panes uses a CTabWnd (made on first use).
    void SetContent(QWidget* content) { setWidget(content); }
    CTabWnd* GetTabWnd();
    bool IsVisible() const { return !isHidden(); }
    // Right click in the bar outside its panes; the default does nothing.
    virtual void OnBarContextMenu(const QPoint& globalPos) { (void)globalPos; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    UINT m_barId;
    CTabWnd* m_tabs = nullptr;
};

class CStatusBar;

class CWorkbook : public CMDIFrameWnd {
    Q_OBJECT
public:
    explicit CWorkbook(QWidget* parent = nullptr);
    ~CWorkbook() override;

    // Documents as tabs (true) or as overlapping child windows (false).
    void SetWorkbookMode(bool on);
    bool IsWorkbookMode() const;

    // Docks a bar on a side, `size` pixels deep (height at top and bottom, width at left and right).
    void DockControlBar(CControlBar* bar, Qt::DockWidgetArea area, int size);
    void ShowControlBar(CControlBar* bar, bool show);
    std::vector<CControlBar*> GetControlBars() const;

    // A tool bar of command buttons (0 = separator), docked at the top next to the others. Buttons use
    // the frame's command actions; an icon set with SetCommandIcon shows on the button.
    QToolBar* DefineToolBar(const QString& name, UINT barId, const std::vector<UINT>& buttons);
    QToolBar* GetToolBar(UINT barId) const;
    std::vector<QToolBar*> GetToolBars() const;
    void SetCommandIcon(UINT command, const QIcon& icon);

    // The status bar: a message pane and indicator panes with the given texts.
    CStatusBar* CreateStatusBar(const std::vector<QString>& indicators);
    CStatusBar* GetStatusBar() const { return m_statusBar; }

    // The layout of bars and tool bars as text (for the profile), and its restoring; false when the
    // text is not a layout of this frame (the layout then stays as it is).
    QString SaveWorkspace() const;
    bool RestoreWorkspace(const QString& saved);

private:
    std::map<UINT, QToolBar*> m_toolBars;
    CStatusBar* m_statusBar = nullptr;
};

// The status bar's panes: pane 0 is the message pane; panes 1.. are the indicators.
class CStatusBar : public QObject {
    Q_OBJECT
public:
    CStatusBar(QMainWindow* frame, const std::vector<QString>& indicators);
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;
    // An indicator shows its text when on and is blank when off.
    void SetIndicator(int pane, bool on);
    // The message pane's text when nothing else is shown ("Ready").
    void SetIdleText(const QString& text);

private:
    QLabel* m_message;
    std::vector<QLabel*> m_indicators;
    std::vector<QString> m_indicatorTexts;
    QString m_idleText;
};

// A splash window that does not block start-up: it shows the picture and closes itself after
// `milliseconds` (or when the main window is shown over it and the time is up).
class CSplashWnd : public QSplashScreen {
    Q_OBJECT
public:
    CSplashWnd(const QPixmap& picture, int milliseconds);
};
