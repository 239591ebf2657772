/*
 * Takes the program's messages from several threads and shows them as rows in tabbed tree-grid
 * panes. The bar turns each call into an entry of one queue guarded by a mutex, and the
 * user-interface thread takes the entries out one at a time and applies them to the pane they
 * name. Beside the queue it keeps a row count per pane, so that an index can be returned before
 * the row exists. Whole tables skip the queue on the user-interface thread, and the find pane
 * keeps their texts and keys in bulk and supplies each cell on demand. A row's data is a pointer
 * to a resource key, so rows and keys must be released in a fixed order.
 */
#include "shell/outputbar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStringDecoder>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <utility>

#include "model/languagelist.h"
#include "model/logging.h"
#include "model/reportwriter.h"
#include "model/runcontext.h"
#include "model/textpiece.h"
#include "parsing/script/passprogress.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "project/findreplace.h"
#include "resources/stringids.h"
#include "shell/app.h"
#include "shell/workerthread.h"

namespace {

QString Utf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool IsValidUtf8(const std::string& s) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when its result is converted to a QString, so this otherwise
    // unused string has to be made before hasError can tell anything.
    const QString decoded = decoder.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    return !decoder.hasError();
}

// A row's text: UTF-8 (the program's own texts, file names) when it is valid UTF-8, else the bytes of a
// resource text in the code page of its language.
QString RowText(const std::string& bytes, LCID lcid) {
    // UTF-8 is tried first because text in a code page seldom passes as UTF-8: a lone byte 0xE9,
    // an accented letter in many Western code pages, fails the test and goes on to the conversion
    // below.
    if (IsValidUtf8(bytes)) return Utf8(bytes);
    UINT codePage = lcid ? nls::GetLocaleAnsiCodePage(lcid) : 0;
    if (!codePage) codePage = nls::GetSystemCodePage();
    if (std::optional<std::string> utf8 = nls::ToUtf8(codePage, bytes)) return Utf8(*utf8);
    // Latin-1 gives every byte a character, so this last resort cannot fail and the row shows
    // something even when the code page conversion returned nothing.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A string-table text run through the formatting without arguments: "%%" shows as "%".
std::string FormatWithoutArguments(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // The first "%" is already copied and the step skips its twin, so "50%% done" gives "50%
        // done" and "%%%" gives "%%". A single "%", as in "%d" or at the end of the text, stays as
        // it is.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return out;
}
QString ResText(unsigned id) {
    return Utf8(LoadResString(id));
}

// The event that tells the bar that rows wait in its queue.
const QEvent::Type kFlushEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

constexpr LCID kSystemDefaultLocale = 2048;

// The rows of a pane as the report writer reads them.
class CPaneRows : public CReportRowSource {
public:
    // Holds only a reference to the tree, so the object must not outlive the pane. Both Save
    // methods make it as a temporary for the one WriteTree call.
    explicit CPaneRows(const CSftTree& tree) : m_tree(tree) {}
    int GetRowCount() const override { return m_tree.GetRowCount(); }
    std::string GetCellText(int row, int column) const override {
        return m_tree.GetCellText(row, column).toStdString(); // UTF-8
    }

private:
    const CSftTree& m_tree;
};

// Without an application object the answer is false, and the caller is then treated like a worker
// thread.
bool OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

// ---- COutputPane ------------------------------------------------------------------------------------

COutputPane::COutputPane(unsigned reportTitleId, QWidget* parent)
    : CSftTree(parent), m_reportTitleId(reportTitleId) {
    SetShowHeader(false);
    // One wide column: long messages scroll rather than being cut.
    SetColumns({SftColumn(QString(), 2400)});
    connect(this, &CSftTree::rowActivated, this, [this](int row, int) { NavigateFromRow(row); });
    connect(this, &CSftTree::rightClicked, this, &COutputPane::OnRightClicked);
    // Clear and Save are virtual, so a command sent to any pane reaches the override of its class.
    // The pane's own menu and the bar's menu both arrive here through the same signal.
    connect(this, &COutputPane::paneCommand, this, [this](unsigned id) {
        if (id == ID_OUTPUT_CLEAR_WINDOW)
            Clear();
        else if (id == ID_OUTPUT_SAVE_WINDOW)
            Save();
    });
}

// Each row's data is deleted as a separately allocated key, and null data does no harm. A derived
// pane whose rows point at keys held elsewhere must set those pointers to null in its own
// destructor, which runs before this one.
COutputPane::~COutputPane() {
    for (int row = 0; row < GetRowCount(); ++row)
        delete static_cast<CResourceKey*>(GetRowData(row));
}

int COutputPane::AddLine(const std::string& text, const CResourceKey* key, LCID lcid) {
    const int row = AddRow(RowText(text, lcid));
    // The copy belongs to the row from here on, so the caller's key may go away as soon as the
    // call returns. Clear and the destructor delete it.
    if (key) SetRowData(row, new CResourceKey(*key));
    SetCaretRow(row);
    EnsureRowVisible(row);
    return row;
}

int COutputPane::AddCells(const std::vector<std::string>& cells, const CResourceKey* key) {
    // Rows of a run come in thousands: the caret stays on the first row.
    const int row = AddRow(cells.empty() ? QString() : QString::fromStdString(cells.front()));
    if (key) SetRowData(row, new CResourceKey(*key));
    for (std::size_t column = 1; column < cells.size(); ++column)
        SetCellText(row, int(column), QString::fromStdString(cells[column]));
    if (row == 0) SetCaretRow(row);
    return row;
}

// The cells of a table lie in one flat sequence, row after row: with 6 columns, row 2 column 3 is
// cell 2 * 6 + 3 = 15. One vector is reused for all rows, and AddCells makes its own copy of each
// key.
void COutputPane::AddTable(COutputTable&& table) {
    ReserveRows(GetRowCount() + int(table.RowCount()));
    std::vector<std::string> cells(table.columns);
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        for (std::size_t column = 0; column < table.columns; ++column)
            cells[column] = table.cells[row * table.columns + column];
        const CResourceKey key(table.keys[row]);
        AddCells(cells, &key);
    }
}

int COutputPane::AddLineId(UINT id, const CResourceKey* key) {
    return AddLine(FormatWithoutArguments(LoadResString(id)), key);
}

void COutputPane::AddMessage(const std::string& text, const std::string* location, const CResourceKey* key,
                             LCID lcid) {
    const int row = AddLine(text, key, lcid);
    if (!location) return;
    const int child = AddRow(RowText(*location, lcid));
    // Level 1 places the location under the message row, which was added just before it. No other
    // row may be added between the two, or the location would hang under the wrong message.
    SetRowLevel(child, 1);
    SetCaretRow(child);
    EnsureRowVisible(child);
    CollapseRow(row);
}

void COutputPane::AddMessageId(UINT id, ParseSeverity severity, const CTextPiece* piece,
                               const CResourceKey* key) {
    const std::string text =
        CMessageSeverity(severity).GetPrefix() + FormatWithoutArguments(LoadResString(id));
    if (!piece) {
        AddMessage(text, nullptr, key);
        return;
    }
    const std::string location = piece->GetLocationText(AfxGetAppContext()->files);
    AddMessage(text, &location, key);
}

void COutputPane::Clear() {
    for (int row = 0; row < GetRowCount(); ++row) {
        delete static_cast<CResourceKey*>(GetRowData(row));
        // The pointer is set to null right after its key is deleted, so no row refers to a freed
        // key while DeleteAllRows takes the rows away.
        SetRowData(row, nullptr);
    }
    DeleteAllRows();
}

const CResourceKey* COutputPane::GetRowKey(int row) const {
    // The range check lets callers pass a caret row of -1, as the F4 key does in a pane without a
    // current row, and get null back.
    if (row < 0 || row >= GetRowCount()) return nullptr;
    return static_cast<const CResourceKey*>(GetRowData(row));
}

bool COutputPane::NavigateFromRow(int row) {
    const CResourceKey* key = GetRowKey(row);
    if (!key) return false;
    // The result tells whether the row had a key, not whether anything was opened: with no opener
    // set the call still returns true.
    if (m_opener) m_opener(*key);
    return true;
}

bool COutputPane::Save() {
    CRunContext run(RunServicesOf(*AfxGetAppContext()));
    CReportWriter writer(run, run.Languages(), AfxGetAppContext()->chooseSaveFile);
    // A false result here ends the save before any row is written, and Save passes it on to its
    // caller.
    if (!writer.Open(nullptr, kSystemDefaultLocale, true, false)) return false;
    writer.SetUtf8(true); // the rows are shown, and written, as UTF-8
    writer.WriteTitleId(m_reportTitleId, true);
    const CReportColumn columns[] = {{100, LoadResString(m_reportTitleId)}, {0, {}}};
    writer.SetColumnWidths(columns);
    writer.WriteTextId(m_reportTitleId);
    writer.WriteTree(CPaneRows(*this));
    writer.EndTable();
    return writer.Close(true);
}

void COutputPane::OnRightClicked(int, int, const QPoint& globalPos) {
    QMenu menu(this);
    menu.addAction(ResText(IDS_CLEAR_WINDOW), this, [this] { emit paneCommand(ID_OUTPUT_CLEAR_WINDOW); });
    menu.addAction(ResText(IDS_SAVE_WINDOW), this, [this] { emit paneCommand(ID_OUTPUT_SAVE_WINDOW); });
    menu.exec(globalPos);
}

CLogPane::CLogPane(QWidget* parent) : COutputPane(IDS_REPORT_LOG_WINDOW, parent) {
    setObjectName("LogPane");
}

CParseErrorPane::CParseErrorPane(QWidget* parent) : COutputPane(IDS_REPORT_ERROR_WINDOW, parent) {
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

// The arrow keys and F4 are handled here completely and do not reach the tree's own handling, even
// when there is no current row. Right with Ctrl opens all levels below, like Ctrl with the expand
// button.
void CParseErrorPane::keyPressEvent(QKeyEvent* event) {
    const int row = GetCaretRow();
    switch (event->key()) {
    case Qt::Key_Left:
        if (row >= 0) CollapseRow(row);
        return;
    case Qt::Key_Right:
        if (row >= 0) ExpandRow(row, (event->modifiers() & Qt::ControlModifier) != 0);
        return;
    case Qt::Key_F4:
        NavigateFromRow(row);
        return;
    default:
        CSftTree::keyPressEvent(event);
    }
}

CQaErrorPane::CQaErrorPane(QWidget* parent) : COutputPane(IDS_REPORT_QA_WINDOW, parent) {
    setObjectName("QaErrorPane");
}

CFindReplacePane::CFindReplacePane(QWidget* parent) : COutputPane(IDS_REPORT_FIND_WINDOW, parent) {
    setObjectName("FindReplacePane");
    static const struct {
        unsigned title;
        int width;
    } kColumns[] = {{IDS_COLUMN_FILE, 200},  {IDS_COLUMN_ID, 200},   {IDS_COLUMN_TYPE, 75},
                    {IDS_COLUMN_STATUS, 75}, {IDS_COLUMN_TEXT, 300}, {IDS_COLUMN_REPLACED, 300}};
    std::vector<SftColumn> columns;
    for (const auto& c : kColumns)
        columns.emplace_back(ResText(c.title), c.width);
    SetColumns(columns);
    SetShowHeader(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    SetControlFont(font);
    // A hidden pane asks for nothing when the focus moves, since showEvent schedules a read when
    // it appears again.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (isVisible()) ScheduleStatusRefresh();
    });
    // Supplies the text of kept rows, which were added without texts of their own. For any other
    // row or column KeptCell finds nothing and the answer is an empty string.
    SetCellTextSource([this](int row, int column) {
        const std::optional<std::size_t> kept = KeptCell(row, column);
        if (!kept) return QString();
        const std::string_view text = m_keptCells[*kept];
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    });
}

void CFindReplacePane::ScheduleStatusRefresh() {
    // One pending read serves all requests made before it runs. The flag stays set while
    // RefreshOnceNoPassRuns polls for the end of a pass, so a second chain of timers cannot start
    // beside the first.
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] { RefreshOnceNoPassRuns(); });
}

void CFindReplacePane::RefreshOnceNoPassRuns() {
    if (const CTramvikApp* app = TramvikApp(); app && app->GetProgressDialog()) {
        QTimer::singleShot(kPassPollMilliseconds, this, [this] { RefreshOnceNoPassRuns(); });
        return;
    }
    // The flag is dropped before the read, because the read shows a dialog that moves the focus
    // and may schedule another one. That later turn finds m_statusCurrent set and skips its read,
    // which keeps the pane from refreshing itself in an endless circle.
    m_refreshPending = false;
    const bool current = m_statusCurrent;
    // The mark counts for one turn only: it is used up here, whether or not a read follows, and
    // the next request reads again.
    m_statusCurrent = false;
    if (!current && isVisible()) RefreshStatus();
}

std::optional<std::size_t> CFindReplacePane::KeptCell(int row, int column) const {
    // With kept rows starting at row 10 and 6 columns, row 12 column 3 is kept row 2 and cell 2 *
    // 6 + 3 = 15. Negative values are turned away before the casts to an unsigned type, where they
    // would become huge.
    const int kept = row - m_keptFirstRow;
    if (kept < 0 || kept >= m_keptRows || column < 0 || std::size_t(column) >= m_keptColumns) return {};
    return std::size_t(kept) * m_keptColumns + std::size_t(column);
}

void CFindReplacePane::AddTable(COutputTable&& table) {
    if (table.RowCount() == 0) return;
    const int first = GetRowCount();
    if (m_keptRows == 0) {
        m_keptFirstRow = first;
        // Kept rows form one unbroken block with one column count, since KeptCell finds a cell by
        // arithmetic alone. If rows 0 to 99 are kept and a single line was added as row 100, the
        // next table starts at 101 instead of 100 and goes the ordinary way, with texts and keys
        // owned row by row.
        m_keptColumns = table.columns;
    } else if (m_keptFirstRow + m_keptRows != first || m_keptColumns != table.columns) {
        // Rows came in between: these rows hold their own texts.
        COutputPane::AddTable(std::move(table));
        return;
    }
    // The rows with their texts first, then their keys, kept beside the texts (a deque: the rows point
    // at them). A run over a big project leaves hundreds of thousands of rows: the keys are taken over
    // in slices, the table's own freed as they go, and between the slices the progress dialog of the
    // run handles the waiting events; a row leads to its resource once its key is taken.
    const int added = int(table.RowCount());
    AddRows(added);
    if (first == 0) SetCaretRow(0);
    m_keptCells.Append(std::move(table.cells));
    m_keptRows += added;
    // The rows show the Status they were made with: the read that their showing asks for is left out.
    m_statusCurrent = true;
    ScheduleStatusRefresh();
    // The count is noted before the first turn and compared after each one. Comparing row counts
    // would not do, as new rows could have arrived after the clear.
    const unsigned clears = m_clears;
    CPassProgress progress(*AfxGetAppContext(), 0);
    for (int row = 0; row < added; ++row) {
        if (row % kKeysBetweenTurns == 0) {
            progress.Turn();
            // Clear Window was chosen meanwhile: the rows are gone.
            if (m_clears != clears) return;
        }
        // Adding at the end of a deque leaves its existing elements where they are, so the
        // pointers given to earlier rows stay good. A vector could move its keys as it grows and
        // leave the rows pointing at freed memory.
        SetRowData(first + row, &m_keptKeys.emplace_back(std::move(table.keys.front())));
        table.keys.pop_front();
    }
}

CFindReplacePane::~CFindReplacePane() {
    // The keys belong to m_keptKeys, not to the rows. The base destructor, which runs next, would
    // otherwise delete each of them through its row.
    DetachKeptKeys();
}

void CFindReplacePane::DetachKeptKeys() {
    for (int row = m_keptFirstRow; row < m_keptFirstRow + m_keptRows; ++row)
        SetRowData(row, nullptr);
}

void CFindReplacePane::Clear() {
    // The rows lose their keys before they go; the kept texts and keys of a large run (a Replace All
    // over a big project leaves millions of texts) are freed on a thread of their own, which took the
    // window a third of a second at the start of the next command.
    DetachKeptKeys();
    // The base deletes the keys of the rows that own theirs and removes all rows. The kept rows
    // must be detached by then, or their keys would be deleted here and once more with the deque.
    COutputPane::Clear();
    // Tells an AddTable that is waiting in a turn of the progress dialog that its rows are gone,
    // so that it stops before setting data on them.
    ++m_clears;
    // The exchange happens on this thread before the task starts, so the members are empty at once
    // and new rows can be kept while the old ones are freed. The future from std::async waits when
    // it is replaced or destroyed: a clear that comes before the last release is finished waits
    // for it here.
    if (!m_keptCells.empty() || !m_keptKeys.empty())
        m_released = std::async(std::launch::async, [cells = std::exchange(m_keptCells, {}),
                                                     keys = std::exchange(m_keptKeys, {})]() mutable {
            cells.clear();
            keys.clear();
        });
    m_keptRows = 0;
    m_keptFirstRow = 0;
    m_statusCurrent = false;
}

void CFindReplacePane::RefreshStatus() {
    if (!m_statusSource || GetRowCount() == 0) return;
    std::vector<const CResourceKey*> keys;
    std::vector<int> rows;
    keys.reserve(std::size_t(GetRowCount()));
    rows.reserve(std::size_t(GetRowCount()));
    for (int row = 0; row < GetRowCount(); ++row)
        if (const CResourceKey* key = GetRowKey(row)) {
            // The two lists run in step: the key at position i came from row rows[i], and the
            // source's answer at position i is taken for that row. Rows without a key are left out
            // of both, so a position is not a row number.
            keys.push_back(key);
            rows.push_back(row);
        }
    // The read walks every text of the project (at the end of a run over a big one, for hundreds of
    // thousands of rows): it runs on the worker thread behind its dialog, which takes the input meanwhile.
    std::vector<std::string> status;
    AfxGetAppContext()->RunWorkerPass([&] { status = m_statusSource(keys); }, IDS_UPDATING);
    // The dialog's coming and going moved the focus: the read that asked for is this one.
    m_statusCurrent = true;
    bool keptChanged = false;
    for (std::size_t i = 0; i < rows.size() && i < status.size(); ++i) {
        // An empty answer leaves the shown Status alone, and a list shorter than the keys leaves
        // the remaining rows as they were.
        if (status[i].empty()) continue;
        if (const std::optional<std::size_t> kept = KeptCell(rows[i], FindColStatus)) {
            if (m_keptCells[*kept] == status[i]) continue;
            m_keptCells.Set(*kept, status[i]);
            keptChanged = true;
        } else {
            SetCellText(rows[i], FindColStatus, QString::fromStdString(status[i]));
        }
    }
    // Kept cells are changed in the pane's own store without telling the grid, so one repaint at
    // the end makes the new texts appear. Rows with their own texts go through SetCellText
    // instead.
    if (keptChanged) viewport()->update();
}

void CFindReplacePane::showEvent(QShowEvent* event) {
    COutputPane::showEvent(event);
    ScheduleStatusRefresh();
}

bool CFindReplacePane::Save() {
    CRunContext run(RunServicesOf(*AfxGetAppContext()));
    CReportWriter writer(run, run.Languages(), AfxGetAppContext()->chooseSaveFile);
    if (!writer.Open(nullptr, kSystemDefaultLocale, true, false)) return false;
    writer.SetUtf8(true);
    writer.WriteTitleId(m_reportTitleId, true);
    std::vector<CGridColumnInfo> info;
    // The report takes its columns from the grid as it stands, so titles and current widths go
    // into it, where the base pane writes a single title.
    for (const SftColumn& c : GetColumns())
        info.push_back({c.width, c.title.toStdString()});
    writer.SetColumns(static_cast<int>(info.size()), info.data());
    writer.WriteTextId(m_reportTitleId);
    writer.WriteTree(CPaneRows(*this));
    writer.EndTable();
    return writer.Close(true);
}

// ---- COutputControlBar ------------------------------------------------------------------------------

COutputControlBar::COutputControlBar(QWidget* parent)
    : CControlBar(QStringLiteral("Output Window"), kBarId, parent) {
    m_tabs = GetTabWnd();
    // The order matters: GetPane and ActivateTab use the OutputPane value as an index, and
    // OnBarCommand uses the tab index for the same array. Panes, titles and enumeration must
    // therefore keep one common order.
    m_panes[0] = new CLogPane;
    m_panes[1] = new CParseErrorPane;
    m_panes[2] = new CQaErrorPane;
    m_panes[3] = new CFindReplacePane;
    static const unsigned titles[4] = {IDS_TAB_LOG, IDS_TAB_PARSE_ERRORS, IDS_TAB_QA_ERRORS,
                                       IDS_TAB_FIND_REPLACE};
    for (int i = 0; i < 4; ++i)
        m_tabs->AddTab(m_panes[i], ResText(titles[i]));
    m_tabs->setCurrentIndex(0);
    // Rows that a pass adds show while it runs.
    CInputDiscarder::AllowDuringPass(this);
}

COutputControlBar::~COutputControlBar() {
    CInputDiscarder::EndAllowDuringPass(this);
    std::lock_guard lock(m_mutex);
    m_pending.clear();
}

void COutputControlBar::SetFindStatusSource(CFindReplacePane::StatusSource source) {
    // The cast is unchecked and holds only while the constructor puts a CFindReplacePane at the
    // FindReplace index.
    static_cast<CFindReplacePane*>(GetPane(OutputPane::FindReplace))->SetStatusSource(std::move(source));
}

void COutputControlBar::SetResourceOpener(std::function<void(const CResourceKey&)> opener) {
    for (COutputPane* pane : m_panes)
        pane->SetResourceOpener(opener);
}

// On the user-interface thread the row still goes through the queue, so rows that workers handed
// over earlier are shown before it. A worker posts an event only when none is outstanding: a
// thousand rows added before the event loop turns cost one event. The posting is done after the
// lock is released.
void COutputControlBar::Enqueue(PendingRow row) {
    bool post = false;
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(row));
        if (!m_flushPosted) {
            m_flushPosted = true;
            post = true;
        }
    }
    if (OnUiThread())
        FlushPending();
    else if (post)
        QCoreApplication::postEvent(this, new QEvent(kFlushEvent));
}

int COutputControlBar::AddLine(OutputPane pane, const std::string& text, const COutputKey* key) {
    return AddLineIn(pane, text, key, 0);
}

void COutputControlBar::AddMessage(OutputPane pane, const std::string& text, const std::string* location,
                                   const COutputKey* key) {
    AddMessageIn(pane, text, location, key, 0);
}

int COutputControlBar::AddLineIn(OutputPane pane, const std::string& text, const COutputKey* key, LCID lcid) {
    int index;
    PendingRow row{PendingRow::Line, pane, text, std::nullopt, std::nullopt, lcid, {}};
    if (key) row.key = CResourceKey(*key);
    {
        std::lock_guard lock(m_mutex);
        // Panes can change without the bar, for instance through their own Clear Window command,
        // so the counts are taken afresh when nothing is queued. With rows still queued the panes
        // lag behind, and the running count is the right one.
        if (m_pending.empty() && OnUiThread()) SyncRowCountsLocked();
        // The count before the increment is the new row's index: with 5 rows shown or queued the
        // call returns 5 and the count becomes 6.
        index = m_rowCounts[static_cast<int>(pane)]++;
    }
    Enqueue(std::move(row));
    return index;
}

void COutputControlBar::AddMessageIn(OutputPane pane, const std::string& text, const std::string* location,
                                     const COutputKey* key, LCID lcid) {
    PendingRow row{PendingRow::Message, pane, text, std::nullopt, std::nullopt, lcid, {}};
    if (location) row.location = *location;
    if (key) row.key = CResourceKey(*key);
    {
        std::lock_guard lock(m_mutex);
        // A location adds a child row of its own, so such a message moves the following indexes on
        // by two.
        m_rowCounts[static_cast<int>(pane)] += location ? 2 : 1;
    }
    Enqueue(std::move(row));
}

int COutputControlBar::AddCellsRow(OutputPane pane, const std::vector<std::string>& cells,
                                   const COutputKey* key) {
    PendingRow row{PendingRow::Cells, pane, {}, std::nullopt, std::nullopt, 0, cells};
    if (key) row.key = CResourceKey(*key);
    int index;
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty() && OnUiThread()) SyncRowCountsLocked();
        index = m_rowCounts[static_cast<int>(pane)]++;
    }
    Enqueue(std::move(row));
    return index;
}

void COutputControlBar::AddCellsRows(OutputPane pane, COutputTable&& table) {
    if (!OnUiThread()) {
        COutputSink::AddCellsRows(pane, std::move(table));
        return;
    }
    // Rows queued earlier must come before the table. The second flush shows what arrived
    // meanwhile and, once the queue is empty, recounts the panes, because the table's rows were
    // never added to m_rowCounts.
    FlushPending();
    // The pane may handle the waiting events while it takes the table: rows handed over meanwhile
    // follow the table's, whose rows are all there before the first turn.
    GetPane(pane)->AddTable(std::move(table));
    FlushPending();
}

void COutputControlBar::Clear(OutputPane pane) {
    {
        std::lock_guard lock(m_mutex);
        // The count drops to 0 at once although the rows go only when the queued entry is applied.
        // Lines added after this call therefore number from 0, and rows queued before it are still
        // shown first and then cleared.
        m_rowCounts[static_cast<int>(pane)] = 0;
    }
    Enqueue(PendingRow{PendingRow::ClearPane, pane, {}, std::nullopt, std::nullopt, 0, {}});
}

void COutputControlBar::ClearAll() {
    for (OutputPane p :
         {OutputPane::Log, OutputPane::ParseErrors, OutputPane::QaErrors, OutputPane::FindReplace})
        Clear(p);
}

void COutputControlBar::Apply(PendingRow& row) {
    COutputPane* pane = GetPane(row.pane);
    // The pane gets pointers into the queue entry and copies the key it keeps, so the entry may be
    // destroyed after the call.
    const CResourceKey* key = row.key ? &*row.key : nullptr;
    switch (row.kind) {
    case PendingRow::Line:
        pane->AddLine(row.text, key, row.lcid);
        break;
    case PendingRow::Message:
        pane->AddMessage(row.text, row.location ? &*row.location : nullptr, key, row.lcid);
        break;
    case PendingRow::ClearPane:
        pane->Clear();
        break;
    case PendingRow::Cells:
        pane->AddCells(row.cells, key);
        break;
    }
}

void COutputControlBar::FlushPending() {
    for (;;) {
        // The values here are only a filler to be overwritten from the queue; this entry is never
        // applied.
        PendingRow row{PendingRow::ClearPane, OutputPane::Log, {}, std::nullopt, std::nullopt, 0, {}};
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty()) {
                // The flag is reset under the same lock that found the queue empty. A worker that
                // adds a row afterwards sees it cleared and posts a new event, so no row is left
                // waiting without one.
                m_flushPosted = false;
                SyncRowCountsLocked();
                return;
            }
            row = std::move(m_pending.front());
            m_pending.pop_front();
        }
        // The lock is not held here: workers can go on queuing, and a pane that leads back into
        // the bar does not block on a mutex its own thread holds.
        Apply(row);
    }
}

bool COutputControlBar::event(QEvent* event) {
    if (event->type() == kFlushEvent) {
        FlushPending();
        return true;
    }
    return CControlBar::event(event);
}

// The caller must already hold m_mutex, which is not recursive, so locking it here again would
// hang.
void COutputControlBar::SyncRowCountsLocked() {
    // Only with an empty queue on the user-interface thread: then the panes show every row.
    for (int i = 0; i < 4; ++i)
        m_rowCounts[i] = m_panes[i]->GetRowCount();
}

int COutputControlBar::GetActiveTab() const {
    return m_tabs->currentIndex();
}

void COutputControlBar::ActivateTab(OutputPane pane) {
    m_tabs->setCurrentIndex(static_cast<int>(pane));
}

void COutputControlBar::RunPaneCommand(COutputPane* pane, unsigned id) {
    if (pane) emit pane->paneCommand(id);
}

void COutputControlBar::OnBarCommand(unsigned id) {
    // Rows still in the queue are shown first, so that Save Window writes them and Clear Window
    // removes them too.
    FlushPending();
    const int tab = GetActiveTab();
    // The tab control reports -1 when no tab is current, and the command is then ignored.
    if (tab >= 0 && tab < 4) RunPaneCommand(m_panes[tab], id);
}

void COutputControlBar::AddCommandsToMenu(QMenu* menu) {
    menu->addAction(ResText(IDS_CLEAR_WINDOW), this, [this] { OnBarCommand(ID_OUTPUT_CLEAR_WINDOW); });
    menu->addAction(ResText(IDS_SAVE_WINDOW), this, [this] { OnBarCommand(ID_OUTPUT_SAVE_WINDOW); });
}

void COutputControlBar::OnBarContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    AddCommandsToMenu(&menu);
    menu.exec(globalPos);
}
