/*
 * Lets the user choose which tool bars show and which buttons they hold, working on copies until
 * OK. The constructor reads the frame's state into m_shown and m_buttons, and the pages and public
 * methods edit those copies. Rows of the bar list and entries of the bar combo both follow the
 * order of m_barIds, so an index in either one finds the bar's id. Command 0 stands for a
 * separator throughout. OK writes the copies back to the frame in accept; Cancel leaves the frame
 * as it was.
 */
#include "shell/customizesheet.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/core/resstrings.h"
#include "platform/framework/menus.h"
#include "resources/stringids.h"
#include "shell/mainframe.h"

namespace {

QString Res(UINT id) {
    const std::string s = LoadResString(id);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The plain text of a command as its button would show it.
QString CommandName(CMainFrame* frame, UINT id) {
    // A separator has no action to take a name from, so it gets a dashed row.
    if (id == 0) return QStringLiteral("----");
    QString t = frame->GetActions().Get(id)->text();
    t.remove('&');
    // Menu texts may carry a shortcut after a tab: "&Open\tCtrl+O" has lost its ampersand above
    // and becomes "Open" here. A text left empty falls back to the command number, so the row can
    // still be told apart.
    t = t.section('\t', 0, 0);
    return t.isEmpty() ? QString::number(id) : t;
}

} // namespace

CCustomizeSheet::CCustomizeSheet(CMainFrame* frame) : QDialog(frame), m_frame(frame) {
    setObjectName(QStringLiteral("CustomizeSheet"));
    setWindowTitle(Res(IDS_CUSTOMIZE));
    for (QToolBar* bar : frame->GetToolBars()) {
        // Bars of the frame with other ids are skipped and cannot be customized here. The order of
        // m_barIds is that of the frame's bar list, not of these four ids.
        for (UINT id : {IDW_TOOLBAR_FILE, IDW_TOOLBAR_FLAGS, IDW_TOOLBAR_PROJECT_INFO, IDW_TOOLBAR_LAYOUT})
            if (frame->GetToolBar(id) == bar) {
                m_barIds.push_back(id);
                // isHidden tells whether the bar itself was hidden; isVisible would also be false
                // while the main window is not showing.
                m_shown[id] = !bar->isHidden();
                m_buttons[id] = frame->GetToolBarButtons(id);
                // The category offers the default buttons, not the current ones, so a button the
                // user has removed can still be found and added back.
                m_categories.push_back({bar->windowTitle(), CMainFrame::GetDefaultToolBarButtons(id)});
            }
    }
    // Separators are dropped from the categories because they have their own button: 5, 0, 7
    // becomes 5, 7.
    for (Category& c : m_categories)
        c.commands.erase(std::remove(c.commands.begin(), c.commands.end(), 0u), c.commands.end());
    m_categories.push_back({Res(IDS_CUSTOMIZE_MENU), frame->GetMenuCommands()});

    m_tabs = new QTabWidget(this);

    // Tool bars page.
    auto* barsPage = new QWidget;
    auto* barsLayout = new QHBoxLayout(barsPage);
    auto* barsLeft = new QVBoxLayout;
    barsLeft->addWidget(new QLabel(Res(IDS_CUSTOMIZE_TOOLBARS_LABEL)));
    m_barList = new QListWidget;
    m_barList->setObjectName(QStringLiteral("BarList"));
    for (UINT id : m_barIds) {
        auto* item = new QListWidgetItem(frame->GetToolBar(id)->windowTitle(), m_barList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_shown[id] ? Qt::Checked : Qt::Unchecked);
    }
    m_barList->setCurrentRow(0);
    barsLeft->addWidget(m_barList);
    barsLayout->addLayout(barsLeft, 1);
    auto* barsRight = new QVBoxLayout;
    auto* reset = new QPushButton(Res(IDS_CUSTOMIZE_RESET));
    reset->setObjectName(QStringLiteral("ResetButton"));
    barsRight->addSpacing(20);
    barsRight->addWidget(reset);
    barsRight->addStretch(1);
    barsLayout->addLayout(barsRight);
    // Connected after the rows are filled, so setting the initial check marks does not run this
    // handler. It also runs for changes other than the check mark, and then stores the same state
    // again.
    connect(m_barList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = m_barList->row(item);
        if (row >= 0 && row < int(m_barIds.size()))
            m_shown[m_barIds[size_t(row)]] = item->checkState() == Qt::Checked;
    });
    // Resets the bar selected on this page, which may differ from the one chosen in the combo of
    // the Commands page. Its check mark stays as it is.
    connect(reset, &QPushButton::clicked, this, [this] {
        const int row = m_barList->currentRow();
        if (row >= 0 && row < int(m_barIds.size())) ResetBar(m_barIds[size_t(row)]);
    });
    m_tabs->addTab(barsPage, Res(IDS_CUSTOMIZE_TOOLBARS_TAB));

    // Commands page.
    auto* cmdPage = new QWidget;
    auto* cmdLayout = new QHBoxLayout(cmdPage);
    auto* col1 = new QVBoxLayout;
    col1->addWidget(new QLabel(Res(IDS_CUSTOMIZE_CATEGORIES)));
    m_categoryList = new QListWidget;
    m_categoryList->setObjectName(QStringLiteral("CategoryList"));
    for (const Category& c : m_categories)
        m_categoryList->addItem(c.name);
    col1->addWidget(m_categoryList);
    cmdLayout->addLayout(col1, 1);
    auto* col2 = new QVBoxLayout;
    col2->addWidget(new QLabel(Res(IDS_CUSTOMIZE_BUTTONS)));
    m_commandList = new QListWidget;
    m_commandList->setObjectName(QStringLiteral("CommandList"));
    col2->addWidget(m_commandList);
    cmdLayout->addLayout(col2, 1);
    auto* col3 = new QVBoxLayout;
    col3->addSpacing(20);
    auto* add = new QPushButton(Res(IDS_CUSTOMIZE_ADD));
    auto* sep = new QPushButton(Res(IDS_CUSTOMIZE_SEPARATOR));
    auto* remove = new QPushButton(Res(IDS_CUSTOMIZE_REMOVE));
    col3->addWidget(add);
    col3->addWidget(sep);
    col3->addWidget(remove);
    col3->addStretch(1);
    cmdLayout->addLayout(col3);
    auto* col4 = new QVBoxLayout;
    col4->addWidget(new QLabel(Res(IDS_CUSTOMIZE_TOOLBAR)));
    m_barCombo = new QComboBox;
    for (UINT id : m_barIds)
        m_barCombo->addItem(frame->GetToolBar(id)->windowTitle());
    col4->addWidget(m_barCombo);
    col4->addWidget(new QLabel(Res(IDS_CUSTOMIZE_BUTTONS_TOOLBAR)));
    m_barButtons = new QListWidget;
    m_barButtons->setObjectName(QStringLiteral("BarButtons"));
    col4->addWidget(m_barButtons);
    cmdLayout->addLayout(col4, 1);
    m_tabs->addTab(cmdPage, Res(IDS_COMMANDS));

    connect(m_categoryList, &QListWidget::currentRowChanged, this, [this] { FillCategoryCommands(); });
    connect(m_barCombo, &QComboBox::currentIndexChanged, this, [this] { FillBarButtons(); });
    // The row is read before AddButton, which refills the list. With row 2 selected the command
    // lands at row 3 and is selected, so repeated adds follow one another; with no selection it
    // goes to the end.
    auto addCommand = [this](UINT cmd) {
        const UINT bar = CurrentBar();
        const int row = m_barButtons->currentRow();
        if (bar && AddButton(bar, cmd, row))
            m_barButtons->setCurrentRow(row < 0 ? m_barButtons->count() - 1 : row + 1);
    };
    connect(add, &QPushButton::clicked, this, [this, addCommand] {
        const int cat = m_categoryList->currentRow();
        const int row = m_commandList->currentRow();
        // The command list is filled in the order of the category's commands, so its row is also
        // the index there.
        if (cat >= 0 && row >= 0 && row < int(m_categories[size_t(cat)].commands.size()))
            addCommand(m_categories[size_t(cat)].commands[size_t(row)]);
    });
    connect(sep, &QPushButton::clicked, this, [addCommand] { addCommand(0); });
    connect(remove, &QPushButton::clicked, this, [this] {
        const UINT bar = CurrentBar();
        const int row = m_barButtons->currentRow();
        // The selection stays on the same row, now holding the next button. Removing row 4 of five
        // selects row 3, and an emptied list gives -1, no selection.
        if (bar && RemoveButton(bar, row))
            m_barButtons->setCurrentRow(std::min(row, m_barButtons->count() - 1));
    });
    // Selecting the first category fills the command list through the connection above. The combo
    // already chose its first entry before its signal was connected, so the button list needs the
    // direct call that follows.
    m_categoryList->setCurrentRow(0);
    FillBarButtons();

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(box);
    resize(620, 380);
}

UINT CCustomizeSheet::CurrentBar() const {
    const int i = m_barCombo->currentIndex();
    // 0 means no bar is chosen; callers test for it before using the id.
    return i >= 0 && i < int(m_barIds.size()) ? m_barIds[size_t(i)] : 0;
}

void CCustomizeSheet::FillCategoryCommands() {
    // Cleared before the range check, so that no selected category leaves an empty list.
    m_commandList->clear();
    const int cat = m_categoryList->currentRow();
    if (cat < 0 || cat >= int(m_categories.size())) return;
    for (UINT id : m_categories[size_t(cat)].commands) {
        auto* item = new QListWidgetItem(CommandName(m_frame, id), m_commandList);
        item->setIcon(m_frame->GetActions().Get(id)->icon());
    }
    m_commandList->setCurrentRow(0);
}

void CCustomizeSheet::FillBarButtons() {
    // Read before clear, which loses the current row. It is limited to the new last row below: row
    // 5 kept for a bar with three buttons becomes row 2, and -1 stays no selection.
    const int keep = m_barButtons->currentRow();
    m_barButtons->clear();
    const UINT bar = CurrentBar();
    if (!bar) return;
    for (UINT id : m_buttons[bar]) {
        auto* item = new QListWidgetItem(CommandName(m_frame, id), m_barButtons);
        if (id) item->setIcon(m_frame->GetActions().Get(id)->icon());
    }
    m_barButtons->setCurrentRow(std::min(keep, m_barButtons->count() - 1));
}

bool CCustomizeSheet::IsBarShown(UINT barId) const {
    auto it = m_shown.find(barId);
    return it != m_shown.end() && it->second;
}

void CCustomizeSheet::ShowBar(UINT barId, bool show) {
    auto it = std::find(m_barIds.begin(), m_barIds.end(), barId);
    if (it == m_barIds.end()) return;
    m_barList->item(int(it - m_barIds.begin()))->setCheckState(show ? Qt::Checked : Qt::Unchecked);
    // A changed check mark has already stored this value through itemChanged; an unchanged one
    // sends no signal.
    m_shown[barId] = show;
}

const std::vector<UINT>& CCustomizeSheet::GetButtons(UINT barId) const {
    // An unknown bar gets this shared empty list, which must be static because a reference is
    // returned. For a known bar the reference is to the working copy, so later edits show through
    // it.
    static const std::vector<UINT> none;
    auto it = m_buttons.find(barId);
    return it == m_buttons.end() ? none : it->second;
}

bool CCustomizeSheet::AddButton(UINT barId, UINT command, int after) {
    auto bar = m_buttons.find(barId);
    if (bar == m_buttons.end()) return false;
    // Accepts a separator or a command found in some category. Nothing stops a command from being
    // on the bar twice.
    bool known = command == 0;
    for (const Category& c : m_categories)
        known = known || std::find(c.commands.begin(), c.commands.end(), command) != c.commands.end();
    if (!known) return false;
    std::vector<UINT>& b = bar->second;
    // The position is one past `after`. With four buttons, after 1 inserts at 2, while -1 or 4
    // appends at 4.
    const size_t at = after < 0 || size_t(after) >= b.size() ? b.size() : size_t(after) + 1;
    b.insert(b.begin() + std::ptrdiff_t(at), command);
    // The list shows one bar at a time, so edits to another bar need no refill.
    if (barId == CurrentBar()) FillBarButtons();
    return true;
}

bool CCustomizeSheet::RemoveButton(UINT barId, int index) {
    auto bar = m_buttons.find(barId);
    if (bar == m_buttons.end() || index < 0 || size_t(index) >= bar->second.size()) return false;
    bar->second.erase(bar->second.begin() + index);
    if (barId == CurrentBar()) FillBarButtons();
    return true;
}

void CCustomizeSheet::ResetBar(UINT barId) {
    auto bar = m_buttons.find(barId);
    if (bar == m_buttons.end()) return;
    // Replaces the working copy alone; the frame's bar changes when the sheet is accepted.
    bar->second = CMainFrame::GetDefaultToolBarButtons(barId);
    if (barId == CurrentBar()) FillBarButtons();
}

void CCustomizeSheet::accept() {
    for (UINT id : m_barIds) {
        // Bars whose buttons are unchanged are not set again. Visibility is applied to every
        // listed bar, after its buttons.
        if (m_frame->GetToolBarButtons(id) != m_buttons[id]) m_frame->SetToolBarButtons(id, m_buttons[id]);
        m_frame->GetToolBar(id)->setVisible(m_shown[id]);
    }
    QDialog::accept();
}
