/*
 * Builds the main frame's surroundings on Qt's docking classes: tabbed panes, dock bars, tool
 * bars, a status bar and a splash window. Bars and tool bars get object names made from their ids,
 * and the saved layout finds them by those names. They must therefore exist, with the same ids,
 * before RestoreWorkspace() is called. Tool bar buttons are the frame's shared command actions, so
 * a change to an action shows wherever it is used.
 */
#include "platform/docking/docking.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>

#include "platform/framework/menus.h"

// ---- CTabWnd ----------------------------------------------------------------------------------------------

CTabWnd::CTabWnd(QWidget* parent) : QTabWidget(parent) {
    setTabPosition(QTabWidget::South);
    setDocumentMode(true);
}

int CTabWnd::AddTab(QWidget* pane, const QString& title, const QIcon& icon) {
    QString shown = title;
    shown.replace(QLatin1Char('&'), QLatin1String("&&")); // titles are plain texts, not mnemonics
    return addTab(pane, icon, shown);
}

// ---- CControlBar ------------------------------------------------------------------------------------------

CControlBar::CControlBar(const QString& caption, UINT barId, QWidget* parent)
    : CWndT<QDockWidget>(caption, parent), m_barId(barId) {
    // QMainWindow's saveState() and restoreState() match docks by object name; a changed or
    // repeated id would lose the bar's place.
    setObjectName(QStringLiteral("Bar%1").arg(barId));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
}

CTabWnd* CControlBar::GetTabWnd() {
    if (!m_tabs) {
        m_tabs = new CTabWnd(this);
        // The tabs become the dock's only widget, taking the place of anything set with
        // SetContent().
        setWidget(m_tabs);
    }
    return m_tabs;
}

void CControlBar::contextMenuEvent(QContextMenuEvent* event) {
    OnBarContextMenu(event->globalPos());
    // Accepting keeps the event from travelling on to the main window, which would show its own
    // menu of bars.
    event->accept();
}

// ---- CWorkbook
// ----------------------------------------------------------------------------------------------

CWorkbook::CWorkbook(QWidget* parent) : CMDIFrameWnd(parent) {
    setObjectName(QStringLiteral("Workbook"));
    setDockNestingEnabled(true);
    // The left bars reach down to the frame's bottom edge, and the bottom bars start to the right
    // of them.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    // The tab settings take effect only in the tabbed view; setting them here lets
    // SetWorkbookMode() switch the view alone.
    GetMdiArea()->setTabsClosable(true);
    GetMdiArea()->setTabsMovable(true);
}

CWorkbook::~CWorkbook() = default;

void CWorkbook::SetWorkbookMode(bool on) {
    GetMdiArea()->setViewMode(on ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
}

bool CWorkbook::IsWorkbookMode() const {
    return GetMdiArea()->viewMode() == QMdiArea::TabbedView;
}

void CWorkbook::DockControlBar(CControlBar* bar, Qt::DockWidgetArea area, int size) {
    addDockWidget(area, bar);
    // The orientation names the direction that is resized: a bar at the top or bottom has its
    // height set, one at a side its width.
    Qt::Orientation o =
        (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) ? Qt::Vertical : Qt::Horizontal;
    resizeDocks({bar}, {size}, o);
}

void CWorkbook::ShowControlBar(CControlBar* bar, bool show) {
    if (bar) bar->setVisible(show);
}

std::vector<CControlBar*> CWorkbook::GetControlBars() const {
    std::vector<CControlBar*> out;
    // The search also finds docks that are not control bars; the cast filters them out.
    for (QDockWidget* d : findChildren<QDockWidget*>())
        if (auto* b = dynamic_cast<CControlBar*>(d)) out.push_back(b);
    return out;
}

QToolBar* CWorkbook::DefineToolBar(const QString& name, UINT barId, const std::vector<UINT>& buttons) {
    auto* bar = new QToolBar(name, this);
    bar->setObjectName(QStringLiteral("ToolBar%1").arg(barId));
    for (UINT id : buttons) {
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(GetActions().Get(id));
    }
    addToolBar(Qt::TopToolBarArea, bar);
    m_toolBars[barId] = bar;
    return bar;
}

QToolBar* CWorkbook::GetToolBar(UINT barId) const {
    auto it = m_toolBars.find(barId);
    return it == m_toolBars.end() ? nullptr : it->second;
}

std::vector<QToolBar*> CWorkbook::GetToolBars() const {
    std::vector<QToolBar*> out;
    // The map is ordered by id, so the bars come out in ascending id, not in the order they were
    // defined.
    for (auto& [id, bar] : m_toolBars)
        out.push_back(bar);
    return out;
}

void CWorkbook::SetCommandIcon(UINT command, const QIcon& icon) {
    GetActions().Get(command)->setIcon(icon);
}

CStatusBar* CWorkbook::CreateStatusBar(const std::vector<QString>& indicators) {
    // Only the first call builds the bar; later calls return it and ignore their indicators.
    if (!m_statusBar) m_statusBar = new CStatusBar(this, indicators);
    return m_statusBar;
}

QString CWorkbook::SaveWorkspace() const {
    // The 1 is a layout version that must equal the one in RestoreWorkspace(), or Qt refuses the
    // state. Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(saveState(1).toBase64());
}

bool CWorkbook::RestoreWorkspace(const QString& saved) {
    // With this option malformed text decodes to an empty array, so it is turned down before the
    // layout is touched.
    QByteArray state = QByteArray::fromBase64(saved.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (state.isEmpty()) return false;
    return restoreState(state, 1);
}

// ---- CStatusBar
// ----------------------------------------------------------------------------------------------

CStatusBar::CStatusBar(QMainWindow* frame, const std::vector<QString>& indicators)
    : QObject(frame), m_message(new QLabel(frame)), m_indicatorTexts(indicators) {
    QStatusBar* bar = frame->statusBar();
    // The stretch of 1 gives the message pane all the width that the indicators leave.
    bar->addWidget(m_message, 1);
    for (const QString& text : indicators) {
        auto* l = new QLabel(text, frame);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // The width is fixed from the full text before it is blanked below, so switching an
        // indicator does not shift its neighbours. A text 20 pixels wide gets at least 28.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(text) + 8);
        l->setAlignment(Qt::AlignCenter);
        l->setText(QString());
        bar->addPermanentWidget(l);
        m_indicators.push_back(l);
    }
}

void CStatusBar::SetPaneText(int pane, const QString& text) {
    if (pane == 0)
        m_message->setText(text.isEmpty() ? m_idleText : text);
    else if (pane > 0 && pane <= int(m_indicators.size()))
        m_indicators[pane - 1]->setText(text);
}

QString CStatusBar::GetPaneText(int pane) const {
    if (pane == 0) return m_message->text();
    if (pane > 0 && pane <= int(m_indicators.size())) return m_indicators[pane - 1]->text();
    return {};
}

void CStatusBar::SetIndicator(int pane, bool on) {
    if (pane > 0 && pane <= int(m_indicators.size()))
        m_indicators[pane - 1]->setText(on ? m_indicatorTexts[pane - 1] : QString());
}

void CStatusBar::SetIdleText(const QString& text) {
    m_idleText = text;
    // A message on display is left alone; the new idle text then appears when that message is
    // cleared.
    if (m_message->text().isEmpty()) m_message->setText(text);
}

// ---- CSplashWnd
// ------------------------------------------------------------------------------------------------

CSplashWnd::CSplashWnd(const QPixmap& picture, int milliseconds) : QSplashScreen(picture) {
    // Closing deletes the window, so it must be created with new and not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Passing this as the context cancels the timer if the window is destroyed earlier.
    QTimer::singleShot(milliseconds, this, &QWidget::close);
}
