#include "shell/outputbar.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QThread>

#include "model/reportwriter.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString ResText(unsigned id) { return Utf8(LoadResString(id)); }

// The event that tells the bar that rows wait in its queue.
const QEvent::Type kFlushEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

constexpr LCID kSystemDefaultLocale = 2048;

// The rows of a pane as the report writer reads them.
class CPaneRows : public CReportRowSource {
public:
    explicit CPaneRows(const CSftTree& tree) : tree_(tree) {}
    int GetRowCount() const override { return tree_.GetRowCount(); }
    std::string GetCellText(int row, int column) const override {
        return tree_.GetCellText(row, column).toStdString();
    }

private:
    const CSftTree& tree_;
};

bool OnUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

// ---- COutputPane ------------------------------------------------------------------------------------

COutputPane::COutputPane(unsigned reportTitleId, QWidget* parent) : CSftTree(parent), reportTitleId_(reportTitleId)
{
    SetShowHeader(false);
    // One wide column: long messages scroll rather than being cut.
    SetColumns({SftColumn(QString(), 2400)});
    connect(this, &CSftTree::rowActivated, this, [this](int row, int) { NavigateFromRow(row); });
    connect(this, &CSftTree::rightClicked, this, &COutputPane::OnRightClicked);
    connect(this, &COutputPane::paneCommand, this, [this](unsigned id) {
        if (id == ID_OUTPUT_CLEAR_WINDOW)
            Clear();
        else if (id == ID_OUTPUT_SAVE_WINDOW)
            Save();
    });
}

COutputPane::~COutputPane()
{
    for (int row = 0; row < GetRowCount(); ++row)
        delete static_cast<CResourceKey*>(GetRowData(row));
}

int COutputPane::AddLine(const std::string& text, const CResourceKey* key)
{
    const int row = AddRow(Utf8(text));
    if (key)
        SetRowData(row, new CResourceKey(*key));
    SetCaretRow(row);
    EnsureRowVisible(row);
    return row;
}

void COutputPane::AddMessage(const std::string& text, const std::string* location, const CResourceKey* key)
{
    const int row = AddLine(text, key);
    if (!location)
        return;
    const int child = AddRow(Utf8(*location));
    SetRowLevel(child, 1);
    SetCaretRow(child);
    EnsureRowVisible(child);
    CollapseRow(row);
}

void COutputPane::Clear()
{
    for (int row = 0; row < GetRowCount(); ++row) {
        delete static_cast<CResourceKey*>(GetRowData(row));
        SetRowData(row, nullptr);
    }
    DeleteAllRows();
}

const CResourceKey* COutputPane::GetRowKey(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    return static_cast<const CResourceKey*>(GetRowData(row));
}

bool COutputPane::NavigateFromRow(int row)
{
    const CResourceKey* key = GetRowKey(row);
    if (!key)
        return false;
    if (opener_)
        opener_(*key);
    return true;
}

bool COutputPane::Save()
{
    CReportWriter writer;
    if (!writer.Open(nullptr, kSystemDefaultLocale, true, false))
        return false;
    writer.WriteTitleId(reportTitleId_, true);
    const CReportColumn columns[] = {{100, LoadResString(reportTitleId_)}, {0, {}}};
    writer.SetColumnWidths(columns);
    writer.WriteTextId(reportTitleId_);
    writer.WriteTree(CPaneRows(*this));
    writer.EndTable();
    return writer.Close(true);
}

void COutputPane::OnRightClicked(int, int, const QPoint& globalPos)
{
    QMenu menu(this);
    menu.addAction(ResText(IDS_CLEAR_WINDOW), this, [this] { emit paneCommand(ID_OUTPUT_CLEAR_WINDOW); });
    menu.addAction(ResText(IDS_SAVE_WINDOW), this, [this] { emit paneCommand(ID_OUTPUT_SAVE_WINDOW); });
    menu.exec(globalPos);
}

CLogPane::CLogPane(QWidget* parent) : COutputPane(IDS_REPORT_LOG_WINDOW, parent)
{
    setObjectName("LogPane");
}

CParseErrorPane::CParseErrorPane(QWidget* parent) : COutputPane(IDS_REPORT_ERROR_WINDOW, parent)
{
    setObjectName("ParseErrorPane");
    // A click on the expand button toggles the row; with Ctrl every level below opens too.
    SetAutoExpand(false);
    connect(this, &CSftTree::expandButtonClicked, this, [this](int row, Qt::KeyboardModifiers mods) {
        if (IsRowExpanded(row))
            CollapseRow(row);
        else
            ExpandRow(row, (mods & Qt::ControlModifier) != 0);
    });
}

void CParseErrorPane::keyPressEvent(QKeyEvent* event)
{
    const int row = GetCaretRow();
    switch (event->key()) {
    case Qt::Key_Left:
        if (row >= 0)
            CollapseRow(row);
        return;
    case Qt::Key_Right:
        if (row >= 0)
            ExpandRow(row, (event->modifiers() & Qt::ControlModifier) != 0);
        return;
    case Qt::Key_F4:
        NavigateFromRow(row);
        return;
    default:
        CSftTree::keyPressEvent(event);
    }
}

CQaErrorPane::CQaErrorPane(QWidget* parent) : COutputPane(IDS_REPORT_QA_WINDOW, parent)
{
    setObjectName("QaErrorPane");
}

CFindReplacePane::CFindReplacePane(QWidget* parent) : COutputPane(IDS_REPORT_FIND_WINDOW, parent)
{
    setObjectName("FindReplacePane");
    static const struct {
        unsigned title;
        int width;
    } kColumns[] = {{IDS_COLUMN_FILE, 200},   {IDS_COLUMN_ID, 200},   {IDS_COLUMN_TYPE, 75},
                    {IDS_COLUMN_STATUS, 75},  {IDS_COLUMN_TEXT, 300}, {IDS_COLUMN_REPLACED, 300}};
    std::vector<SftColumn> columns;
    for (const auto& c : kColumns) columns.emplace_back(ResText(c.title), c.width);
    SetColumns(columns);
    SetShowHeader(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    SetControlFont(font);
}

bool CFindReplacePane::Save()
{
    CReportWriter writer;
    if (!writer.Open(nullptr, kSystemDefaultLocale, true, false))
        return false;
    writer.WriteTitleId(reportTitleId_, true);
    std::vector<CGridColumnInfo> info;
    for (const SftColumn& c : GetColumns())
        info.push_back({c.width, c.title.toStdString()});
    writer.SetColumns(static_cast<int>(info.size()), info.data());
    writer.WriteTextId(reportTitleId_);
    writer.WriteTree(CPaneRows(*this));
    writer.EndTable();
    return writer.Close(true);
}

// ---- COutputControlBar ------------------------------------------------------------------------------

COutputControlBar::COutputControlBar(QWidget* parent) : CControlBar(QStringLiteral("Output Window"), kBarId, parent)
{
    tabs_ = GetTabWnd();
    panes_[0] = new CLogPane;
    panes_[1] = new CParseErrorPane;
    panes_[2] = new CQaErrorPane;
    panes_[3] = new CFindReplacePane;
    static const unsigned titles[4] = {IDS_TAB_LOG, IDS_TAB_PARSE_ERRORS, IDS_TAB_QA_ERRORS, IDS_TAB_FIND_REPLACE};
    for (int i = 0; i < 4; ++i)
        tabs_->AddTab(panes_[i], ResText(titles[i]));
    tabs_->setCurrentIndex(0);
}

COutputControlBar::~COutputControlBar()
{
    std::lock_guard lock(mutex_);
    pending_.clear();
}

void COutputControlBar::SetResourceOpener(std::function<void(const CResourceKey&)> opener)
{
    for (COutputPane* pane : panes_)
        pane->SetResourceOpener(opener);
}

void COutputControlBar::Enqueue(PendingRow row)
{
    bool post = false;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(row));
        if (!flushPosted_) {
            flushPosted_ = true;
            post = true;
        }
    }
    if (OnUiThread())
        FlushPending();
    else if (post)
        QCoreApplication::postEvent(this, new QEvent(kFlushEvent));
}

int COutputControlBar::AddLine(OutputPane pane, const std::string& text, const COutputKey* key)
{
    int index;
    PendingRow row{PendingRow::Line, pane, text, std::nullopt, std::nullopt};
    if (key)
        row.key = CResourceKey(*key);
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty() && OnUiThread())
            SyncRowCountsLocked();
        index = rowCounts_[static_cast<int>(pane)]++;
    }
    Enqueue(std::move(row));
    return index;
}

void COutputControlBar::AddMessage(OutputPane pane, const std::string& text, const std::string* location,
                                   const COutputKey* key)
{
    PendingRow row{PendingRow::Message, pane, text, std::nullopt, std::nullopt};
    if (location)
        row.location = *location;
    if (key)
        row.key = CResourceKey(*key);
    {
        std::lock_guard lock(mutex_);
        rowCounts_[static_cast<int>(pane)] += location ? 2 : 1;
    }
    Enqueue(std::move(row));
}

void COutputControlBar::Clear(OutputPane pane)
{
    {
        std::lock_guard lock(mutex_);
        rowCounts_[static_cast<int>(pane)] = 0;
    }
    Enqueue(PendingRow{PendingRow::ClearPane, pane, {}, std::nullopt, std::nullopt});
}

void COutputControlBar::ClearAll()
{
    for (OutputPane p : {OutputPane::Log, OutputPane::ParseErrors, OutputPane::QaErrors, OutputPane::FindReplace})
        Clear(p);
}

void COutputControlBar::Apply(PendingRow& row)
{
    COutputPane* pane = GetPane(row.pane);
    const CResourceKey* key = row.key ? &*row.key : nullptr;
    switch (row.kind) {
    case PendingRow::Line:
        pane->AddLine(row.text, key);
        break;
    case PendingRow::Message:
        pane->AddMessage(row.text, row.location ? &*row.location : nullptr, key);
        break;
    case PendingRow::ClearPane:
        pane->Clear();
        break;
    }
}

void COutputControlBar::FlushPending()
{
    for (;;) {
        PendingRow row{PendingRow::ClearPane, OutputPane::Log, {}, std::nullopt, std::nullopt};
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                flushPosted_ = false;
                SyncRowCountsLocked();
                return;
            }
            row = std::move(pending_.front());
            pending_.pop_front();
        }
        Apply(row);
    }
}

bool COutputControlBar::event(QEvent* event)
{
    if (event->type() == kFlushEvent) {
        FlushPending();
        return true;
    }
    return CControlBar::event(event);
}

void COutputControlBar::SyncRowCountsLocked()
{
    // Only with an empty queue on the user-interface thread: then the panes show every row.
    for (int i = 0; i < 4; ++i)
        rowCounts_[i] = panes_[i]->GetRowCount();
}

int COutputControlBar::GetActiveTab() const { return tabs_->currentIndex(); }

void COutputControlBar::ActivateTab(OutputPane pane) { tabs_->setCurrentIndex(static_cast<int>(pane)); }

void COutputControlBar::RunPaneCommand(COutputPane* pane, unsigned id)
{
    if (pane)
        emit pane->paneCommand(id);
}

void COutputControlBar::OnBarCommand(unsigned id)
{
    FlushPending();
    const int tab = GetActiveTab();
    if (tab >= 0 && tab < 4)
        RunPaneCommand(panes_[tab], id);
}

void COutputControlBar::AddCommandsToMenu(QMenu* menu)
{
    menu->addAction(ResText(IDS_CLEAR_WINDOW), this, [this] { OnBarCommand(ID_OUTPUT_CLEAR_WINDOW); });
    menu->addAction(ResText(IDS_SAVE_WINDOW), this, [this] { OnBarCommand(ID_OUTPUT_SAVE_WINDOW); });
}

void COutputControlBar::OnBarContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    AddCommandsToMenu(&menu);
    menu.exec(globalPos);
}
