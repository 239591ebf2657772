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
#include "shell/mainframe.h"
#include "resources/stringids.h"

namespace {

QString Res(UINT id)
{
    const std::string s = LoadResString(id);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The plain text of a command as its button would show it.
QString CommandName(CMainFrame* frame, UINT id)
{
    if (id == 0)
        return QStringLiteral("----");
    QString t = frame->GetActions().Get(id)->text();
    t.remove('&');
    t = t.section('\t', 0, 0);
    return t.isEmpty() ? QString::number(id) : t;
}

} // namespace

CCustomizeSheet::CCustomizeSheet(CMainFrame* frame) : QDialog(frame), frame_(frame)
{
    setObjectName(QStringLiteral("CustomizeSheet"));
    setWindowTitle(Res(IDS_CUSTOMIZE));
    for (QToolBar* bar : frame->GetToolBars()) {
        for (UINT id : {IDW_TOOLBAR_FILE, IDW_TOOLBAR_FLAGS, IDW_TOOLBAR_PROJECT_INFO, IDW_TOOLBAR_LAYOUT})
            if (frame->GetToolBar(id) == bar) {
                barIds_.push_back(id);
                shown_[id] = !bar->isHidden();
                buttons_[id] = frame->GetToolBarButtons(id);
                categories_.push_back({bar->windowTitle(), CMainFrame::GetDefaultToolBarButtons(id)});
            }
    }
    for (Category& c : categories_)
        c.commands.erase(std::remove(c.commands.begin(), c.commands.end(), 0u), c.commands.end());
    categories_.push_back({Res(IDS_CUSTOMIZE_MENU), frame->GetMenuCommands()});

    tabs_ = new QTabWidget(this);

    // Tool bars page.
    auto* barsPage = new QWidget;
    auto* barsLayout = new QHBoxLayout(barsPage);
    auto* barsLeft = new QVBoxLayout;
    barsLeft->addWidget(new QLabel(Res(IDS_CUSTOMIZE_TOOLBARS_LABEL)));
    barList_ = new QListWidget;
    barList_->setObjectName(QStringLiteral("BarList"));
    for (UINT id : barIds_) {
        auto* item = new QListWidgetItem(frame->GetToolBar(id)->windowTitle(), barList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(shown_[id] ? Qt::Checked : Qt::Unchecked);
    }
    barList_->setCurrentRow(0);
    barsLeft->addWidget(barList_);
    barsLayout->addLayout(barsLeft, 1);
    auto* barsRight = new QVBoxLayout;
    auto* reset = new QPushButton(Res(IDS_CUSTOMIZE_RESET));
    reset->setObjectName(QStringLiteral("ResetButton"));
    barsRight->addSpacing(20);
    barsRight->addWidget(reset);
    barsRight->addStretch(1);
    barsLayout->addLayout(barsRight);
    connect(barList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = barList_->row(item);
        if (row >= 0 && row < int(barIds_.size()))
            shown_[barIds_[size_t(row)]] = item->checkState() == Qt::Checked;
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        const int row = barList_->currentRow();
        if (row >= 0 && row < int(barIds_.size()))
            ResetBar(barIds_[size_t(row)]);
    });
    tabs_->addTab(barsPage, Res(IDS_CUSTOMIZE_TOOLBARS_TAB));

    // Commands page.
    auto* cmdPage = new QWidget;
    auto* cmdLayout = new QHBoxLayout(cmdPage);
    auto* col1 = new QVBoxLayout;
    col1->addWidget(new QLabel(Res(IDS_CUSTOMIZE_CATEGORIES)));
    categoryList_ = new QListWidget;
    categoryList_->setObjectName(QStringLiteral("CategoryList"));
    for (const Category& c : categories_)
        categoryList_->addItem(c.name);
    col1->addWidget(categoryList_);
    cmdLayout->addLayout(col1, 1);
    auto* col2 = new QVBoxLayout;
    col2->addWidget(new QLabel(Res(IDS_CUSTOMIZE_BUTTONS)));
    commandList_ = new QListWidget;
    commandList_->setObjectName(QStringLiteral("CommandList"));
    col2->addWidget(commandList_);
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
    barCombo_ = new QComboBox;
    for (UINT id : barIds_)
        barCombo_->addItem(frame->GetToolBar(id)->windowTitle());
    col4->addWidget(barCombo_);
    col4->addWidget(new QLabel(Res(IDS_CUSTOMIZE_BUTTONS_TOOLBAR)));
    barButtons_ = new QListWidget;
    barButtons_->setObjectName(QStringLiteral("BarButtons"));
    col4->addWidget(barButtons_);
    cmdLayout->addLayout(col4, 1);
    tabs_->addTab(cmdPage, Res(IDS_COMMANDS));

    connect(categoryList_, &QListWidget::currentRowChanged, this, [this] { FillCategoryCommands(); });
    connect(barCombo_, &QComboBox::currentIndexChanged, this, [this] { FillBarButtons(); });
    auto addCommand = [this](UINT cmd) {
        const UINT bar = CurrentBar();
        const int row = barButtons_->currentRow();
        if (bar && AddButton(bar, cmd, row))
            barButtons_->setCurrentRow(row < 0 ? barButtons_->count() - 1 : row + 1);
    };
    connect(add, &QPushButton::clicked, this, [this, addCommand] {
        const int cat = categoryList_->currentRow();
        const int row = commandList_->currentRow();
        if (cat >= 0 && row >= 0 && row < int(categories_[size_t(cat)].commands.size()))
            addCommand(categories_[size_t(cat)].commands[size_t(row)]);
    });
    connect(sep, &QPushButton::clicked, this, [addCommand] { addCommand(0); });
    connect(remove, &QPushButton::clicked, this, [this] {
        const UINT bar = CurrentBar();
        const int row = barButtons_->currentRow();
        if (bar && RemoveButton(bar, row))
            barButtons_->setCurrentRow(std::min(row, barButtons_->count() - 1));
    });
    categoryList_->setCurrentRow(0);
    FillBarButtons();

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(box);
    resize(620, 380);
}

UINT CCustomizeSheet::CurrentBar() const
{
    const int i = barCombo_->currentIndex();
    return i >= 0 && i < int(barIds_.size()) ? barIds_[size_t(i)] : 0;
}

void CCustomizeSheet::FillCategoryCommands()
{
    commandList_->clear();
    const int cat = categoryList_->currentRow();
    if (cat < 0 || cat >= int(categories_.size()))
        return;
    for (UINT id : categories_[size_t(cat)].commands) {
        auto* item = new QListWidgetItem(CommandName(frame_, id), commandList_);
        item->setIcon(frame_->GetActions().Get(id)->icon());
    }
    commandList_->setCurrentRow(0);
}

void CCustomizeSheet::FillBarButtons()
{
    const int keep = barButtons_->currentRow();
    barButtons_->clear();
    const UINT bar = CurrentBar();
    if (!bar)
        return;
    for (UINT id : buttons_[bar]) {
        auto* item = new QListWidgetItem(CommandName(frame_, id), barButtons_);
        if (id)
            item->setIcon(frame_->GetActions().Get(id)->icon());
    }
    barButtons_->setCurrentRow(std::min(keep, barButtons_->count() - 1));
}

bool CCustomizeSheet::IsBarShown(UINT barId) const
{
    auto it = shown_.find(barId);
    return it != shown_.end() && it->second;
}

void CCustomizeSheet::ShowBar(UINT barId, bool show)
{
    auto it = std::find(barIds_.begin(), barIds_.end(), barId);
    if (it == barIds_.end())
        return;
    barList_->item(int(it - barIds_.begin()))->setCheckState(show ? Qt::Checked : Qt::Unchecked);
    shown_[barId] = show;
}

const std::vector<UINT>& CCustomizeSheet::GetButtons(UINT barId) const
{
    static const std::vector<UINT> none;
    auto it = buttons_.find(barId);
    return it == buttons_.end() ? none : it->second;
}

bool CCustomizeSheet::AddButton(UINT barId, UINT command, int after)
{
    auto bar = buttons_.find(barId);
    if (bar == buttons_.end())
        return false;
    bool known = command == 0;
    for (const Category& c : categories_)
        known = known || std::find(c.commands.begin(), c.commands.end(), command) != c.commands.end();
    if (!known)
        return false;
    std::vector<UINT>& b = bar->second;
    const size_t at = after < 0 || size_t(after) >= b.size() ? b.size() : size_t(after) + 1;
    b.insert(b.begin() + std::ptrdiff_t(at), command);
    if (barId == CurrentBar())
        FillBarButtons();
    return true;
}

bool CCustomizeSheet::RemoveButton(UINT barId, int index)
{
    auto bar = buttons_.find(barId);
    if (bar == buttons_.end() || index < 0 || size_t(index) >= bar->second.size())
        return false;
    bar->second.erase(bar->second.begin() + index);
    if (barId == CurrentBar())
        FillBarButtons();
    return true;
}

void CCustomizeSheet::ResetBar(UINT barId)
{
    auto bar = buttons_.find(barId);
    if (bar == buttons_.end())
        return;
    bar->second = CMainFrame::GetDefaultToolBarButtons(barId);
    if (barId == CurrentBar())
        FillBarButtons();
}

void CCustomizeSheet::accept()
{
    for (UINT id : barIds_) {
        if (frame_->GetToolBarButtons(id) != buttons_[id])
            frame_->SetToolBarButtons(id, buttons_[id]);
        frame_->GetToolBar(id)->setVisible(shown_[id]);
    }
    QDialog::accept();
}
