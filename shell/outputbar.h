#pragma once
// The output bar: four panes on tabs (Log, Parse Errors, QA Errors, Find & Replace) that receive every
// message of the program. Each pane is a tree-grid whose rows are texts; a row may own a copy of a
// resource key, and activating such a row leads back to that resource.
//
// The bar is the program's output sink. Rows may be added from any thread: a row handed over by a
// worker thread is queued and shown by the user-interface thread, and rows always appear in the order
// in which they were added, whichever thread added them.
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/logging.h"
#include "model/resourcekey.h"
#include "platform/core/appcontext.h"
#include "platform/docking/docking.h"
#include "platform/treegrid/sfttree.h"

class CTextPiece;
class QMenu;

// Commands of the panes' context menus.
enum : unsigned {
    ID_OUTPUT_CLEAR_WINDOW = 33001,
    ID_OUTPUT_SAVE_WINDOW = 33026,
};

class COutputPane : public CSftTree {
    Q_OBJECT
public:
    COutputPane(unsigned reportTitleId, QWidget* parent = nullptr);
    ~COutputPane() override;

    // Appends a top-level row; with a key, the row owns a copy of it. The row becomes current and
    // visible. Returns its index. (User-interface thread only; other threads go through the bar.)
    // The text is taken as UTF-8 when it is valid UTF-8, else it is converted from the code page of
    // the row's language (0: the system's ANSI code page).
    int AddLine(const std::string& text, const CResourceKey* key, LCID lcid = 0);
    // Appends a top-level row of column texts (UTF-8), first column first, with a copy of the key; the
    // first row of the pane becomes current.
    int AddCells(const std::vector<std::string>& cells, const CResourceKey* key);
    // A string-table text formatted without arguments ("%%" shows as "%"), then AddLine.
    int AddLineId(UINT id, const CResourceKey* key);
    // A message row and, with a location, a child row under it; the message row is left collapsed.
    void AddMessage(const std::string& text, const std::string* location, const CResourceKey* key,
                    LCID lcid = 0);
    // A string-table text formatted without arguments after the severity's prefix, with the piece's
    // location as its child row when a piece is given.
    void AddMessageId(UINT id, ParseSeverity severity, const CTextPiece* piece, const CResourceKey* key);
    // Appends the rows of a table (by default one by one, as AddCells).
    virtual void AddTable(COutputTable&& table);
    // Deletes every row with its key copy.
    virtual void Clear();
    // Writes the pane as a report (the user chooses the file). False when nothing was written.
    virtual bool Save();

    // The key a row carries, or null.
    const CResourceKey* GetRowKey(int row) const;
    unsigned GetReportTitleId() const { return m_reportTitleId; }
    // Navigation from the current row: asks the opener for the row's resource. False without a key.
    bool NavigateFromRow(int row);

    // What navigation calls (the workspace's file view opens the resource).
    void SetResourceOpener(std::function<void(const CResourceKey&)> opener) { m_opener = std::move(opener); }

signals:
    // A command of the pane's context menu (Clear Window, Save Window).
    void paneCommand(unsigned id);

protected:
    void OnRightClicked(int row, int column, const QPoint& globalPos);
    unsigned m_reportTitleId;
    std::function<void(const CResourceKey&)> m_opener;
};

class CLogPane : public COutputPane {
    Q_OBJECT
public:
    explicit CLogPane(QWidget* parent = nullptr);
};

class CParseErrorPane : public COutputPane {
    Q_OBJECT
public:
    explicit CParseErrorPane(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CQaErrorPane : public COutputPane {
    Q_OBJECT
public:
    explicit CQaErrorPane(QWidget* parent = nullptr);
};

// The Status column follows the model: it is read again whenever the pane is shown or the focus moves
// (a translator leaving an editor's field has stored its text).
class CFindReplacePane : public COutputPane {
    Q_OBJECT
public:
    // The rows' keys are handed as they stand in the pane (a run over a big project leaves hundreds of
    // thousands of rows: no key is copied for a read).
    using StatusSource = std::function<std::vector<std::string>(const std::vector<const CResourceKey*>&)>;
    explicit CFindReplacePane(QWidget* parent = nullptr);
    ~CFindReplacePane() override;
    bool Save() override;
    // Where the rows' current Status texts come from (the open project's storage).
    void SetStatusSource(StatusSource source) { m_statusSource = std::move(source); }
    // Reads every row's Status again; a row whose text is gone keeps what it showed.
    void RefreshStatus();
    // The table's rows keep their texts as they came; each cell is made a shown text when it is drawn
    // or read.
    void AddTable(COutputTable&& table) override;
    void Clear() override;
    // How often a read put off while a pass runs looks whether the pass is over.
    static constexpr int kPassPollMilliseconds = 50;
    // The keys of a table's rows made between two looks whether the waiting events are due.
    static constexpr int kKeysBetweenTurns = 4096;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pane reads the Status of all its rows once the event loop turns, however many times it was
    // shown or the focus moved meanwhile (the end of a run brings the pane forward and gives the focus
    // back from the progress dialog at once). Rows that came in since the last turn show the Status
    // they were made with: the first read after them is left out.
    void ScheduleStatusRefresh();
    // The scheduled read, put off while a pass runs under its progress dialog: the pass changes the
    // texts as it goes and each turn of its dialog may move the focus, so the rows are read once it is
    // over (at every turn, a pane of a large project's rows held the window a tenth of a second).
    void RefreshOnceNoPassRuns();
    // Where the kept text of a row's cell is among m_keptCells; none for a row that holds its own texts.
    std::optional<std::size_t> KeptCell(int row, int column) const;
    // The kept rows lose their keys (the pane deletes the keys of the other rows; the kept keys go with
    // their deque).
    void DetachKeptKeys();

    StatusSource m_statusSource;
    bool m_refreshPending = false;
    bool m_statusCurrent = false;
    // The texts of m_keptRows rows from m_keptFirstRow on, as AddTable took them, row by row, and
    // their keys.
    COutputTexts m_keptCells;
    std::deque<CResourceKey> m_keptKeys;
    std::size_t m_keptColumns = 0;
    int m_keptFirstRow = 0;
    int m_keptRows = 0;
    // Counts the clears (a table's rows taken in slices stop when the pane was cleared meanwhile).
    unsigned m_clears = 0;
    // The freeing of the texts and keys of the rows last cleared, on a thread of its own.
    std::future<void> m_released;
};

class COutputControlBar : public CControlBar, public COutputSink {
    Q_OBJECT
public:
    enum : UINT { kBarId = 3915 };
    explicit COutputControlBar(QWidget* parent = nullptr);
    ~COutputControlBar() override;

    // ---- the output sink (any thread) ----
    int AddLine(OutputPane pane, const std::string& text, const COutputKey* key) override;
    void AddMessage(OutputPane pane, const std::string& text, const std::string* location,
                    const COutputKey* key) override;
    int AddLineIn(OutputPane pane, const std::string& text, const COutputKey* key, LCID lcid) override;
    void AddMessageIn(OutputPane pane, const std::string& text, const std::string* location,
                      const COutputKey* key, LCID lcid) override;
    int AddCellsRow(OutputPane pane, const std::vector<std::string>& cells, const COutputKey* key) override;
    // On the user-interface thread the pane takes the table in one go.
    void AddCellsRows(OutputPane pane, COutputTable&& table) override;
    void Clear(OutputPane pane) override;

    // Clears Log, Parse Errors and QA Errors and removes every row of Find & Replace.
    void ClearAll();
    // Shows every row handed over by other threads (the user-interface thread calls it; it also runs
    // by itself from the event loop).
    void FlushPending();

    COutputPane* GetPane(OutputPane pane) const { return m_panes[static_cast<int>(pane)]; }
    CTabWnd* GetTabWindow() const { return m_tabs; }
    int GetActiveTab() const;
    void ActivateTab(OutputPane pane);
    // A context-menu command sent to the bar acts on the pane of the active tab.
    void OnBarCommand(unsigned id);
    // Fills a menu with Clear Window and Save Window aimed at the active tab's pane.
    void AddCommandsToMenu(QMenu* menu);
    // The Find & Replace pane's current Status texts come from here.
    void SetFindStatusSource(CFindReplacePane::StatusSource source);
    // Navigation of every pane leads here.
    void SetResourceOpener(std::function<void(const CResourceKey&)> opener);

    // The bar's own context menu: Clear Window and Save Window for the active tab.
    void OnBarContextMenu(const QPoint& globalPos) override;

protected:
    bool event(QEvent* event) override;

private:
    struct PendingRow {
        enum Kind { Line, Message, ClearPane, Cells } kind;
        OutputPane pane;
        std::string text;
        std::optional<std::string> location;
        std::optional<CResourceKey> key;
        LCID lcid = 0;
        std::vector<std::string> cells; // a Cells row
    };
    void Enqueue(PendingRow row);
    void Apply(PendingRow& row);
    void SyncRowCountsLocked();
    static void RunPaneCommand(COutputPane* pane, unsigned id);

    std::array<COutputPane*, 4> m_panes{};
    CTabWnd* m_tabs = nullptr;
    std::mutex m_mutex;
    std::deque<PendingRow> m_pending;
    std::array<int, 4> m_rowCounts{}; // rows of each pane once the queue is applied
    bool m_flushPosted = false;
};
