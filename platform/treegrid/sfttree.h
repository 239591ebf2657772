#pragma once
// CSftTree: the tree-grid control of the program's output panes, workspace trees and grid editors.
//
// Rows form one flat list addressed by index (0 .. GetRowCount() - 1). Every row has a tree level; the
// rows that follow a row with a deeper level are its children, so a row's subtree is the run of rows
// after it whose level is deeper than its own. Rows carry one text per column, an opaque item-data
// pointer (never owned by the control), an optional picture, a parent mark (shows the expand button
// even without children), a read-only mark, and optional per-cell colours and fonts.
//
// Every operation called by code is "programmatic": it never raises one of the notification signals
// below. The signals report what the user did with mouse and keyboard only.
//
// Changes to rows are cheap: the control batches them and brings its window up to date when control
// returns to the event loop, before it paints, or before any operation that needs the window's state
// (caret, selection, cell rectangles, scrolling). Filling tens of thousands of rows is fast as long as
// the caller does not ask for window state inside the fill loop. Of a long run of appended rows the
// window is given the first screen at once and the rest at the next turn of the event loop.
#include <QBasicTimer>
#include <QFont>
#include <QItemSelection>
#include <QPixmap>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;

// One column of the grid: title, width in pixels, and default colours (invalid = the palette's).
struct SftColumn {
    SftColumn() = default;
    SftColumn(QString t, int w, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
        : title(std::move(t)), width(w), alignment(a) {}
    QString title;
    int width = 100;
    QColor background;
    QColor text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The look of one cell. Invalid colours and an empty font fall back to the column and the control.
struct SftCellAttributes {
    QColor background;
    QColor text;
    QColor selectedBackground;
    QColor selectedText;
    std::optional<QFont> font;
    bool operator==(const SftCellAttributes& other) const = default;
};

class CSftTree : public QTreeView {
    Q_OBJECT
public:
    explicit CSftTree(QWidget* parent = nullptr);
    ~CSftTree() override;

    // ---- Columns -------------------------------------------------------------------------------
    // Defines the columns (at least one exists always: an untitled default column).
    void SetColumns(const std::vector<SftColumn>& columns);
    std::vector<SftColumn> GetColumns() const;
    int GetColumnCount() const;
    // Chooses the column that SetRowText/GetRowText/AddRow use; returns the column, or -1 (and keeps
    // the current choice) when there is no such column.
    int SetTextColumn(int column);
    int GetTextColumn() const { return m_textColumn; }

    // ---- Rows ----------------------------------------------------------------------------------
    // Appends a top-level row with `text` in the text column; returns its index.
    int AddRow(const QString& text = QString());
    // Appends `count` top-level rows whose cells come from the text source; returns the first one's
    // index (a run's table of hundreds of thousands of rows is added in one go).
    int AddRows(int count);
    int GetRowCount() const;
    // Makes room for `count` rows in all (a fill that knows how many rows it adds).
    void ReserveRows(int count);
    // Deletes the row with its subtree. Item data is not freed (the caller owns it).
    void DeleteRow(int row);
    void DeleteAllRows();

    void SetRowText(int row, const QString& text); // text column
    QString GetRowText(int row) const;
    void SetCellText(int row, int column, const QString& text);
    QString GetCellText(int row, int column) const; // empty for a missing row or column
    // Where the texts of cells that were never set come from (row, column: the cell's current place);
    // none (the default): such cells are empty. AddRow with a null text leaves its cell to the source.
    using CellTextFn = std::function<QString(int row, int column)>;
    void SetCellTextSource(CellTextFn source);
    // Gives the cell back to the text source: it shows what the source says from now on.
    void ResetCellText(int row, int column);

    void SetRowData(int row, void* data);
    void* GetRowData(int row) const;

    void SetRowLevel(int row, int level);
    int GetRowLevel(int row) const;
    bool HasChildRows(int row) const;
    void SetParentMark(int row, bool parent); // a parent mark shows the expand button without children
    bool GetParentMark(int row) const;
    int GetParentRow(int row) const;   // -1 for a top-level row
    int GetFirstRow() const;           // 0, or -1 when empty
    int GetNextSibling(int row) const; // next row of the same parent, or -1
    int GetSubtreeEnd(int row) const;  // index after the last row of the row's subtree

    void SetRowReadOnly(int row, bool readOnly); // read-only rows open no in-place editor
    bool IsRowReadOnly(int row) const;

    // ---- Expand and collapse (rows start expanded) ----------------------------------------------
    bool IsRowExpanded(int row) const;
    void ExpandRow(int row, bool allLevels = false);
    // row -1: every row.
    void CollapseRow(int row, bool allLevels = false);
    // Whether a click on the expand button toggles the row itself (true, the default) or only reports
    // expandButtonClicked so that the owner decides.
    void SetAutoExpand(bool on) { m_autoExpand = on; }

    // ---- Pictures --------------------------------------------------------------------------------
    // Pictures of rows without their own: collapsed parent, expanded parent, leaf (null: none).
    void SetDefaultRowPictures(const QPixmap& collapsed, const QPixmap& expanded, const QPixmap& leaf);
    // A row's own picture; a null pixmap returns the row to the default pictures.
    void SetRowPicture(int row, const QPixmap& picture);

    // ---- Caret and selection ---------------------------------------------------------------------
    int GetCaretRow() const; // -1 when none
    void SetCaretRow(int row);
    // row -1: every row.
    void SelectRow(int row, bool on);
    bool IsRowSelected(int row) const;
    int GetSelectedCount() const;
    // The selected rows as inclusive (first, last) runs of consecutive indexes, in order.
    std::vector<std::pair<int, int>> GetSelectionRanges() const;
    void SetMultiSelect(bool on);
    // Makes the row visible: expands its ancestors and scrolls it into view.
    void EnsureRowVisible(int row);
    // Makes (row, column) the current cell and scrolls it into view.
    void SetCurrentCell(int row, int column);
    int GetCurrentColumn() const { return m_currentColumn; }
    // The cell's rectangle in the coordinates of viewport(); false when the row is hidden or the
    // column does not exist. Editors placed over a cell should be children of viewport().
    bool GetCellRect(int row, int column, QRect& rect);
    // The row under a point of viewport() (and its column through `column`), -1 when none.
    int HitTest(const QPoint& viewportPos, int* column = nullptr);
    // The column of the last user click on a cell or a header section.
    int GetClickedColumn() const { return m_clickedColumn; }
    // Topmost shown row, and scrolling to make a row the topmost.
    int GetTopRow();
    void SetTopRow(int row);

    // ---- Look ------------------------------------------------------------------------------------
    void SetControlFont(const QFont& font);
    void SetCellAttributes(int row, int column, const SftCellAttributes& attributes);
    SftCellAttributes GetCellAttributes(int row, int column) const;
    void SetCellColors(int row, int column, const QColor& text, const QColor& background,
                       const QColor& selectedText = QColor(), const QColor& selectedBackground = QColor());
    void SetCellFont(int row, int column, const QFont& font);
    // The look of a row's cells as one number, which rows of the same look share (0: no cell has a
    // look of its own); valid until every row is deleted. A row given another row's number takes its look.
    int GetRowLook(int row) const;
    void SetRowLook(int row, int look);
    // The row takes the other row's whole look: its cells' looks, its picture and its read-only mark.
    void CopyRowLook(int fromRow, int row);
    void SetShowHeader(bool on);
    void SetGridLines(bool on);
    // While off, the control does not paint (used while a view fills itself).
    void SetRedraw(bool on);

    // ---- Sorting ---------------------------------------------------------------------------------
    // Compare callback: negative when rowA sorts before rowB, 0 when equal, positive otherwise.
    using CompareFn = std::function<int(int rowA, int rowB)>;
    // Sorts the children of `parentRow` (-1: the top-level rows); each child moves with its subtree.
    // With `recursive` the children of every row below are sorted too. The sort is stable.
    void SortChildren(int parentRow, const CompareFn& compare, bool recursive = false);
    // Sorts the children by the text of `column` (case-sensitive, by character code).
    void SortRows(int parentRow, int column, bool ascending = true, bool recursive = false);

    // ---- In-place editing ------------------------------------------------------------------------
    // Opens the control's line editor over the cell, holding the cell text (or `text` when given),
    // all selected and focused. Returns it (so the caller may set a font or a limit), or null when the
    // row is read-only, hidden, or the cell does not exist. An editor already open is committed first.
    // Enter or leaving the editor commits (the cell takes the text, then cellEdited is raised);
    // Escape cancels (editCancelled).
    QLineEdit* BeginEdit(int row, int column, const QString* text = nullptr);
    void EndEdit(bool commit); // programmatic: no notification
    bool IsEditing() const { return m_editor != nullptr; }
    QLineEdit* GetEditor() const { return m_editor; }

    // Brings the window up to date with the rows now (normally done on demand).
    void Sync();

signals:
    void caretRowChanged(int row);          // the user moved the caret
    void selectionChangedByUser();          // the user changed the selection
    void rowActivated(int row, int column); // double-click or Enter
    void expandButtonClicked(int row, Qt::KeyboardModifiers modifiers);
    void rowExpanded(int row);                                       // expanded by the user
    void rowCollapsed(int row);                                      // collapsed by the user
    void rightClicked(int row, int column, const QPoint& globalPos); // row -1: outside the rows
    void headerClicked(int column);
    void editRequested(int row, int column);                   // F2, or a click on the current cell
    void cellEdited(int row, int column, const QString& text); // in-place edit committed by the user
    void editCancelled(int row, int column);                   // in-place edit cancelled by the user
    void scrolledByUser();

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    struct Impl;

private:
    friend class CSftTreeModel;
    friend class CSftTreeDelegate;
    void ScheduleSync();
    // Brings the window up to date as Sync does, but of many appended rows only with those through
    // `row` and a screen after them (-1: a screen after the rows it has); the rest follow at the next
    // turn of the event loop.
    void SyncShownRows(int row);
    void PublishAppendedRows(int end);
    void MirrorSelection(int firstPos, int lastPos);
    void MirrorCaret();
    void SetExpanded(int row, bool expand, bool allLevels, bool user);
    void OnQtSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnQtCurrentChanged();
    bool InButton(int row, const QPoint& viewportPos);
    void CloseEditor(bool commit, bool user);

    std::unique_ptr<Impl> m_d;
    int m_textColumn = 0;
    int m_currentColumn = 0;
    int m_clickedColumn = -1;
    int m_quiet = 0; // > 0 while the control itself changes the window (no user notifications)
    bool m_autoExpand = true;
    bool m_syncScheduled = false;
    QBasicTimer m_restTimer; // the rest of a long run of appended rows is shown when it fires
    bool m_gridLines = false;
    QLineEdit* m_editor = nullptr;
    int m_editRow = -1;
    int m_editColumn = -1;
    bool m_closingEditor = false;
};
