/*
 * Shows a tree grid through QTreeView from one flat list of rows in depth-first order, where a
 * row's level alone tells which rows are nested under it. Edits change the row store first; a
 * queued or immediate sync then publishes the rows whose ancestors are all expanded to a flat Qt
 * model, and a delegate paints each cell straight from the store. Appended rows are inserted at
 * the end of the published list, while changes to published structure go through a full model
 * reset. Selection and caret live in the store and are mirrored into Qt's selection model. While
 * the m_quiet counter is above zero, the handlers ignore what Qt reports, so program changes don't
 * come back as user actions.
 */
#include "platform/treegrid/sfttree.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace {
// Used both for painting and for hit testing the expand button, so the two stay in step through
// this one value.
constexpr int kIndent = 16;   // pixels per tree level
constexpr int kButtonBox = 9; // the expand button's square
// The columns whose texts a row marks as its own (set by the program) beside a text source; a cell of a
// column past them always has a text of its own.
using OwnTextMask = std::uint32_t;
// Equals the number of bits in OwnTextMask. Shifting the mask by 32 or more is undefined, so each
// shift is guarded by a comparison with this constant; widening the mask means changing both.
constexpr int kOwnTextColumns = 32;
// The deepest level of a row and the most pictures of rows the control keeps.
constexpr int kMaxLevel = INT16_MAX;
// A picture's index has to fit the 16-bit Row::picture, where -1 is taken for "no picture of its
// own".
constexpr int kMaxPictures = INT16_MAX;
// Rows appended in one go past this many are shown to the view a screen first, and the rest at the next
// turn of the event loop, so that the window shows a long fill before the view has laid out every row.
constexpr int kRowsShownFirst = 256;
// 1024 rows: a backlog up to this size is published in one go, since splitting it would save
// little.
constexpr int kRowsShownAtOnce = 4 * kRowsShownFirst;
// The changes of a cell's look that the control remembers, so that a change many rows take in turn
// finds the shared look it leads to without comparing looks.
constexpr std::size_t kRememberedLookSteps = 16;

// The looks of a row's cells, by column; the trailing cells without a look of their own left out.
using RowLook = std::vector<SftCellAttributes>;

// The texts of a row's own cells, by column: most rows of a grid with a text source have none, and a
// row without them keeps no room for them (a table of many rows is made and walked faster).
class RowCells {
public:
    RowCells() = default;
    // Copies the texts themselves, so two rows never share one vector; a row without texts stays
    // without one.
    RowCells(const RowCells& other)
        : m_texts(other.m_texts ? std::make_unique<std::vector<QString>>(*other.m_texts) : nullptr) {}
    RowCells(RowCells&&) noexcept = default;
    // Builds the copy first and then moves it in, so an allocation that throws leaves the old
    // texts untouched. The inner assignment takes a temporary and therefore picks the move
    // operator, not this one again.
    RowCells& operator=(const RowCells& other) {
        if (this != &other) *this = RowCells(other);
        return *this;
    }
    RowCells& operator=(RowCells&&) noexcept = default;
    ~RowCells() = default;

    // Answers 0 when no vector was made, which is what lets readers test a column against size()
    // before indexing.
    std::size_t size() const { return m_texts ? m_texts->size() : 0; }
    // Makes the vector on first use. New entries are null strings, and existing texts are kept up
    // to the new size.
    void resize(std::size_t count) {
        if (!m_texts) m_texts = std::make_unique<std::vector<QString>>();
        m_texts->resize(count);
    }
    // Precondition: column < size(). There is no vector at all in a row without texts, so indexing
    // without that test would dereference null.
    QString& operator[](std::size_t column) { return (*m_texts)[column]; }
    const QString& operator[](std::size_t column) const { return (*m_texts)[column]; }

private:
    std::unique_ptr<std::vector<QString>> m_texts;
};

// One row of the store. Its index in the vector is its identity towards the program, so inserting,
// deleting or sorting changes which row a number means. Members are ordered by size and the flags
// packed into bits to meet the size limit asserted below.
struct Row {
    RowCells cells;
    // An opaque value of the program's: it is stored and handed back, and neither read through nor
    // freed here.
    void* data = nullptr;
    OwnTextMask ownTexts = 0; // beside a text source: the columns whose texts were set
    // Index into Impl::looks. Rows that look the same share one entry, so a row carries a number
    // instead of its colours and fonts.
    int look = 0;             // the row's shared look (0: the plain one)
    // Compared with the levels of neighbouring rows to find children and ancestors; a level may
    // jump by more than one.
    std::int16_t level = 0;
    std::int16_t picture = -1;
    // True from the start, also for rows without children, so rows later nested under a row show
    // at once.
    bool expanded : 1 = true;
    bool selected : 1 = false;
    // Makes the row draw and act as a parent even while it has no children in the store.
    bool parentMark : 1 = false;
    bool readOnly : 1 = false;
    bool marker : 1 = false; // scratch mark (follows the caret through a sort)
};
// A table of many rows is made and walked in less memory with small rows.
static_assert(sizeof(Row) <= 4 * sizeof(void*));
} // namespace

// The model the view sees: the shown rows as a flat list. Tree structure, expansion and the look of
// cells are drawn by the delegate from the row store; the model only publishes the list of shown rows.
class CSftTreeModel : public QAbstractItemModel {
public:
    // Holds a reference to the row store and reads it on each question, so the store must change
    // only between the matching Begin and End calls once the view is attached.
    explicit CSftTreeModel(CSftTree::Impl& d) : m_d(d) {}
    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The view's rows never have rows of their own (the delegate draws the tree), which spares the
    // view a question per row when it lays out a long list.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                               : Qt::NoItemFlags;
    }
    // These wrappers make Qt's protected notifications reachable from the control. The caller
    // changes `visible` between Begin and End; changing it outside would leave the view's idea of
    // the rows out of step.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void EndRemove() { endRemoveRows(); }
    void HeaderChanged(int last) { emit headerDataChanged(Qt::Horizontal, 0, last); }

private:
    CSftTree::Impl& m_d;
};

// One remembered change of a look: the cell `column` of look `from` given `attributes` makes look `to`.
struct LookStep {
    // Both look numbers are indexes into Impl::looks. They stay meaningful because looks are only
    // added until ForgetLooks drops looks and steps together.
    int from = 0;
    int column = 0;
    SftCellAttributes attributes;
    int to = 0;
};

// An invalid colour counts as 0. Different colours may give the same number; LookOf compares the
// looks themselves before sharing one.
std::size_t HashOf(const QColor& color) {
    return color.isValid() ? std::size_t(color.rgba64()) : 0;
}

// Depends on the order of the cells, so the same attributes in another column usually hash
// differently. Starting from the size tells apart looks of different length. A field added to the
// comparison of attributes may be left out here at the price of more collisions, but a field
// hashed here must also take part in that comparison.
std::size_t HashOf(const RowLook& look) {
    std::size_t hash = look.size();
    for (const SftCellAttributes& a : look) {
        for (const QColor* color : {&a.background, &a.text, &a.selectedBackground, &a.selectedText})
            hash = hash * 1000003 ^ HashOf(*color);
        hash = hash * 1000003 ^ (a.font ? qHash(*a.font) : 0);
    }
    return hash;
}

// The state behind the control. `rows` is the truth; `visible`, `posOf` and `published` describe
// what the view was last told and may lag behind it until the next sync.
struct CSftTree::Impl {
    std::vector<Row> rows;
    // The distinct looks of the rows (0: no cell with a look of its own), found by their hash.
    std::vector<RowLook> looks{RowLook{}};
    // A multimap, because two different looks can have the same hash.
    std::unordered_multimap<std::size_t, int> lookIndex;
    std::vector<LookStep> lookSteps;
    // Where the next step goes once the list is full: taken modulo the list's size, it overwrites
    // the oldest step first.
    std::size_t nextLookStep = 0;
    CSftTree::CellTextFn textSource;
    // Holds at least one column at all times, so "last column" computations such as size() - 1
    // never go below 0.
    std::vector<SftColumn> columns{SftColumn{}};
    std::vector<QPixmap> pictures;
    QPixmap defCollapsed, defExpanded, defLeaf;
    // A row index, not a position in the shown list; -1 means no caret. It may name a row that is
    // hidden or not published yet.
    int caret = -1;
    // Kept equal to the number of rows with `selected` set, hidden ones included, so each change
    // of that flag has to adjust it.
    int selectedCount = 0;
    // What the view has been told: the shown rows in order, and for each published row its position
    // in that list (-1 when hidden). Rows at or after `published` were added since.
    std::vector<int> visible;
    // The inverse of `visible`: with visible = {0, 3} and four published rows, posOf is {0, -1,
    // -1, 1}.
    std::vector<int> posOf;
    int published = 0;
    // Set when published rows were deleted, moved or nested differently. Until Sync rebuilds the
    // lists their indexes may be stale, so PosOf answers -1 meanwhile.
    bool needsReset = false;
    // Switched on as soon as a nested or marked row turns up, but switched off only by the full
    // rebuild in Sync.
    bool hasTree = false; // some row is nested or marked as a parent: reserve the button area
    std::unique_ptr<CSftTreeModel> model;

    bool Valid(int row) const { return row >= 0 && row < int(rows.size()); }
    // One past the last row nested under `row`. With levels 0, 1, 2, 1, 0 the subtree of row 0
    // ends at 4 and that of row 1 at 3. The row must be valid; the cost grows with the size of the
    // subtree.
    int SubtreeEnd(int row) const {
        int n = int(rows.size()), lv = rows[row].level, r = row + 1;
        while (r < n && rows[r].level > lv)
            ++r;
        return r;
    }
    // Looking at the next row is enough, since in depth-first order a first child follows its
    // parent directly.
    bool HasChildren(int row) const {
        return row + 1 < int(rows.size()) && rows[row + 1].level > rows[row].level;
    }
    bool IsParent(int row) const { return HasChildren(row) || rows[row].parentMark; }
    // Returns -1 for a hidden row, an unpublished row, an invalid number, and for every row while
    // a reset is pending, so callers need just one test before making a model index.
    int PosOf(int row) const {
        return (!needsReset && row >= 0 && row < published && row < int(posOf.size())) ? posOf[row] : -1;
    }
    // The way back from a view position to a row. An invalid model index has row -1 and so ends as
    // -1 too. The last check covers a list that is stale because rows were deleted after it was
    // made.
    int RowAt(int pos) const {
        if (pos < 0 || pos >= int(visible.size())) return -1;
        int r = visible[pos];
        return Valid(r) ? r : -1;
    }
    // Shown rows of [begin, end) given the ancestors' state: `open` tells whether the rows at the start
    // of the range have all their ancestors shown and expanded.
    void ComputeVisible(int begin, int end, std::vector<std::pair<int, bool>> stack,
                        std::vector<int>& out) const {
        // The stack holds (level, open) for the ancestors of the row at hand. With levels 0, 1, 2,
        // 0 and row 0 collapsed, row 0 is shown and pushes (0, false), rows 1 and 2 are hidden,
        // and row 3 pops everything and is shown again. Result: 0, 3.
        for (int r = begin; r < end; ++r) {
            int lv = rows[r].level;
            // Entries at the same or a deeper level are earlier siblings and their subtrees, not
            // ancestors.
            while (!stack.empty() && stack.back().first >= lv)
                stack.pop_back();
            bool shown = stack.empty() || stack.back().second;
            if (shown) out.push_back(r);
            // A hidden row passes "not open" on whatever its own flag says, so one collapsed
            // ancestor hides the whole subtree.
            stack.emplace_back(lv, shown && rows[r].expanded);
        }
    }
    // Needs `published` and `visible` to be up to date first. Rows not in `visible` keep -1.
    void RecomputePosOf() {
        posOf.assign(published, -1);
        for (int i = 0; i < int(visible.size()); ++i)
            if (visible[i] < published) posOf[visible[i]] = i;
    }
    // Null means the cell has no look of its own and falls back to the column and palette. The
    // pointer goes into `looks` and doesn't outlive the adding of a look, so it is for immediate
    // use.
    const SftCellAttributes* Attr(int row, int column) const {
        const RowLook& look = looks[std::size_t(rows[row].look)];
        if (column < 0 || column >= int(look.size())) return nullptr;
        return &look[std::size_t(column)];
    }
    // Without a text source every text is the row's own. With one, the column's bit decides, and
    // columns from 32 on have no bit and count as own. The column test must come before the shift.
    bool OwnsText(const Row& r, int column) const {
        return !textSource || column >= kOwnTextColumns || (r.ownTexts >> column & 1u);
    }
    // The text a cell shows: its own, or the text source's.
    QString Text(int row, int column) const {
        const Row& r = rows[row];
        // The source is asked anew each time, with the current row index; nothing it returns is
        // kept. The row must be valid, as it is not checked here.
        if (!OwnsText(r, column)) return textSource(row, column);
        return column < int(r.cells.size()) ? r.cells[std::size_t(column)] : QString();
    }
    // The look equal to `look` (added when new).
    int LookOf(RowLook look) {
        const SftCellAttributes plain;
        // Trailing plain cells are cut so that looks that draw alike compare equal. Giving column
        // 2 plain attributes in a look with just column 0 makes {a, plain, plain}, which is cut
        // back to {a}.
        while (!look.empty() && look.back() == plain)
            look.pop_back();
        const std::size_t hash = HashOf(look);
        const auto [first, last] = lookIndex.equal_range(hash);
        // The hash only narrows the search; equality decides.
        for (auto it = first; it != last; ++it)
            if (looks[std::size_t(it->second)] == look) return it->second;
        looks.push_back(std::move(look));
        const int index = int(looks.size()) - 1;
        lookIndex.emplace(hash, index);
        return index;
    }
    // The look that look `from` becomes with the cell `column` given `attributes`.
    int LookWith(int from, int column, const SftCellAttributes& attributes) {
        // When many rows of the same look get the same change, the first builds and hashes the new
        // look and the others are answered from this short list.
        for (const LookStep& step : lookSteps)
            if (step.from == from && step.column == column && step.attributes == attributes) return step.to;
        RowLook look = looks[std::size_t(from)];
        // Cells between the old end and this column become plain ones.
        if (int(look.size()) <= column) look.resize(std::size_t(column) + 1);
        look[std::size_t(column)] = attributes;
        const int to = LookOf(std::move(look));
        LookStep step{from, column, attributes, to};
        if (lookSteps.size() < kRememberedLookSteps)
            lookSteps.push_back(std::move(step));
        else
            lookSteps[nextLookStep++ % kRememberedLookSteps] = std::move(step);
        return to;
    }
    void ForgetLooks() {
        // For use when no row refers to a look any more, because old numbers lose their meaning.
        // Entry 0 is put back, as new rows start with it, and the steps go too since they hold
        // look numbers.
        looks.assign(1, RowLook{});
        lookIndex.clear();
        lookSteps.clear();
        nextLookStep = 0;
    }
};

// An index with a valid parent is refused, which keeps the model a flat list.
QModelIndex CSftTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= int(m_d.visible.size()) || column < 0 ||
        column >= int(m_d.columns.size()))
        return {};
    return createIndex(row, column);
}

int CSftTreeModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_d.visible.size());
}

int CSftTreeModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_d.columns.size());
}

// Answers display text alone; colours, fonts and pictures don't pass through the model, so
// changing them needs a repaint and no dataChanged signal.
QVariant CSftTreeModel::data(const QModelIndex& index, int role) const {
    int r = m_d.RowAt(index.row());
    if (r < 0 || role != Qt::DisplayRole) return {};
    return m_d.Text(r, index.column());
}

QVariant CSftTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_d.columns.size())) return {};
    if (role == Qt::DisplayRole) return m_d.columns[section].title;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

// Paints every cell from the row store: tree indentation, expand button and picture in column 0,
// then the text in the cell's colours and font.
class CSftTreeDelegate : public QStyledItemDelegate {
public:
    // The tree becomes the delegate's QObject parent and deletes it, which setItemDelegate alone
    // would not arrange.
    CSftTreeDelegate(CSftTree* tree, CSftTree::Impl& d) : QStyledItemDelegate(tree), m_tree(tree), m_d(d) {}

    // The view uses uniform row heights, so no row can be taller on account of its own font or
    // picture. A font height of 13 gives 17, raised to 18; a height of 20 gives 24.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        int h = std::max(option.fontMetrics.height() + 4, 18);
        return QSize(50, h);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        int r = m_d.RowAt(index.row());
        if (r < 0) return;
        const Row& row = m_d.rows[r];
        int col = index.column();
        const SftColumn& column = m_d.columns[col];
        // May be null, so each use below tests it before looking at a colour or font.
        const SftCellAttributes* a = m_d.Attr(r, col);
        bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        QColor bg, fg;
        if (selected) {
            bg = (a && a->selectedBackground.isValid()) ? a->selectedBackground
                                                        : pal.color(QPalette::Highlight);
            fg = (a && a->selectedText.isValid()) ? a->selectedText : pal.color(QPalette::HighlightedText);
        } else {
            // May stay invalid when neither cell nor column sets a background; the fill below then
            // takes the palette's base colour.
            bg = (a && a->background.isValid()) ? a->background : column.background;
            fg = (a && a->text.isValid()) ? a->text
                                          : (column.text.isValid() ? column.text : pal.color(QPalette::Text));
        }
        QRect rect = option.rect;
        p->save();
        p->fillRect(rect, bg.isValid() ? bg : pal.color(QPalette::Base));
        int x = rect.left() + 2;
        if (col == 0) {
            // The content start moves right step by step. A row at level 2 in a tree starts at 32,
            // its text area at 48 after the button area, and further right by the picture's width
            // plus 3.
            x = rect.left() + row.level * kIndent;
            if (m_d.hasTree) {
                // Only parents get a button, but the room is kept for leaves too, so that rows of
                // one level line up.
                if (m_d.IsParent(r))
                    DrawButton(p, QRect(x, rect.top(), kIndent, rect.height()), row.expanded, pal);
                x += kIndent;
            }
            const QPixmap* pm = nullptr;
            // A row's own picture goes first; -1 leads to the default for its state. The default
            // may be null, and then takes no room.
            if (row.picture >= 0 && row.picture < int(m_d.pictures.size()))
                pm = &m_d.pictures[row.picture];
            else if (m_d.IsParent(r))
                pm = row.expanded ? &m_d.defExpanded : &m_d.defCollapsed;
            else
                pm = &m_d.defLeaf;
            if (pm && !pm->isNull()) {
                // The logical size, so that a high-resolution pixmap takes the same room as a
                // normal one.
                QSize s = pm->deviceIndependentSize().toSize();
                p->drawPixmap(x + 1, rect.top() + (rect.height() - s.height()) / 2, *pm);
                x += s.width() + 3;
            }
        }
        QString text = m_d.Text(r, col);
        if (!text.isEmpty()) {
            bool ownFont = a && a->font;
            if (ownFont) p->setFont(*a->font);
            p->setPen(fg);
            QRect tr(x, rect.top(), rect.right() - x - 1, rect.height());
            if (tr.width() > 0) {
                QFontMetrics fm = ownFont ? QFontMetrics(*a->font) : option.fontMetrics;
                // A plain text run at a computed baseline: much cheaper than a laid-out text.
                int w = fm.horizontalAdvance(text);
                // Drawing at a point doesn't clip to the cell, so a long text would run into the
                // next column. For that reason ElideNone is treated as eliding on the right.
                if (w > tr.width()) {
                    const Qt::TextElideMode mode = m_tree->textElideMode();
                    text = fm.elidedText(text, mode == Qt::ElideNone ? Qt::ElideRight : mode, tr.width());
                    w = fm.horizontalAdvance(text);
                }
                // QRect::right() is the last pixel inside, hence the + 1. With a text area from 10
                // and 100 wide, right() is 109, and a text 30 wide starts at 80 and ends flush.
                int tx = tr.left();
                if (column.alignment & Qt::AlignRight)
                    tx = tr.right() + 1 - w;
                else if (column.alignment & Qt::AlignHCenter)
                    tx = tr.left() + (tr.width() - w) / 2;
                // drawText takes the baseline, not the top. In an area 20 high, a font of height
                // 14 and ascent 11 gives top + 3 + 11.
                int ty = tr.top() + (tr.height() - fm.height()) / 2 + fm.ascent();
                p->drawText(QPoint(tx, ty), text);
            }
        }
        if (m_tree->m_gridLines) {
            p->setPen(pal.color(QPalette::Mid));
            // Just the right and bottom edges are drawn; the neighbouring cells supply the other
            // two, so lines don't double.
            p->drawLine(rect.topRight(), rect.bottomRight());
            p->drawLine(rect.bottomLeft(), rect.bottomRight());
        }
        // The column is compared with m_currentColumn, so a single cell carries the mark although
        // whole rows are selected.
        if (m_tree->hasFocus() && index.row() == m_tree->currentIndex().row() &&
            col == m_tree->m_currentColumn) {
            QStyleOptionFocusRect fo;
            fo.rect = rect.adjusted(0, 0, -1, -1);
            fo.state = option.state;
            fo.backgroundColor = bg;
            m_tree->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fo, p, m_tree);
        }
        p->restore();
    }

    static void DrawButton(QPainter* p, const QRect& area, bool expanded, const QPalette& pal) {
        // The rectangle is one pixel smaller than the button because drawRect's outline adds one.
        // In an area 16 wide, the box starts 3 pixels in.
        QRect box(area.left() + (area.width() - kButtonBox) / 2,
                  area.top() + (area.height() - kButtonBox) / 2, kButtonBox - 1, kButtonBox - 1);
        p->setPen(pal.color(QPalette::Dark));
        p->setBrush(pal.color(QPalette::Base));
        p->drawRect(box);
        p->setPen(pal.color(QPalette::Text));
        int cy = box.top() + box.height() / 2, cx = box.left() + box.width() / 2;
        p->drawLine(box.left() + 2, cy, box.right() - 2, cy);
        // The horizontal stroke alone is a minus; the vertical one makes it a plus for a collapsed
        // row.
        if (!expanded) p->drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
    }

private:
    CSftTree* m_tree;
    CSftTree::Impl& m_d;
};

// ------------------------------------------------------------------------------------------------

CSftTree::CSftTree(QWidget* parent) : QTreeView(parent), m_d(std::make_unique<Impl>()) {
    m_d->model = std::make_unique<CSftTreeModel>(*m_d);
    // Must come before the connections to selectionModel() below, since setModel gives the view a
    // new selection model.
    setModel(m_d->model.get());
    setItemDelegate(new CSftTreeDelegate(this, *m_d));
    // Qt's own tree handling is switched off here, as the model is flat and the control does the
    // indentation and expanding itself.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->resizeSection(0, m_d->columns[0].width);
    // The quiet check keeps this signal from firing during program changes.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (m_quiet) return;
        m_clickedColumn = column;
        emit headerClicked(column);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CSftTree::OnQtSelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { OnQtCurrentChanged(); });
    // actionTriggered comes from actions on the scroll bar and not from setValue, so scrolling by
    // the program doesn't count as the user's.
    auto userScroll = [this](int) {
        if (!m_quiet) emit scrolledByUser();
    };
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, userScroll);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, userScroll);
}

CSftTree::~CSftTree() {
    // The view must let go of the model before the row store goes.
    ++m_quiet;
    // The filter is taken off first, so that events sent while the editor is being destroyed don't
    // reach eventFilter and try to commit a cell.
    if (m_editor) {
        m_editor->removeEventFilter(this);
        delete m_editor;
        m_editor = nullptr;
    }
    setModel(nullptr);
}

void CSftTree::ScheduleSync() {
    // However many rows are added in one turn of the event loop, one queued call does the work. A
    // direct Sync may overtake it; the queued call then finds nothing left to publish.
    if (m_syncScheduled) return;
    m_syncScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { SyncShownRows(-1); }, Qt::QueuedConnection);
}

// Brings the view fully up to date, by a rebuild if one is pending or else by inserting the
// appended rows. Anything that turns a view position into a row, or back, should run after this.
void CSftTree::Sync() {
    m_syncScheduled = false;
    Impl& d = *m_d;
    if (d.needsReset) {
        // Row numbers may have changed under the open editor, so its text is dropped without a
        // signal rather than written to another row.
        CloseEditor(false, false);
        ++m_quiet;
        // The scroll offset is read before the reset and put back afterwards. It is an offset and
        // not a row, so after deletions other rows may be at the top.
        int scroll = verticalScrollBar()->value();
        d.model->BeginReset();
        d.visible.clear();
        // Set before the lists are rebuilt, because RecomputePosOf sizes posOf by it.
        d.published = int(d.rows.size());
        d.ComputeVisible(0, d.published, {}, d.visible);
        d.RecomputePosOf();
        d.needsReset = false;
        d.hasTree = std::any_of(d.rows.begin(), d.rows.end(),
                                [](const Row& r) { return r.level > 0 || r.parentMark; });
        d.model->EndReset();
        // A model reset clears Qt's selection and current index, so both are rebuilt from the row
        // flags and the caret. This needs needsReset to be false already, or PosOf would find no
        // caret.
        MirrorSelection(0, int(d.visible.size()) - 1);
        MirrorCaret();
        verticalScrollBar()->setValue(scroll);
        --m_quiet;
        viewport()->update();
        return;
    }
    PublishAppendedRows(int(d.rows.size()));
}

void CSftTree::SyncShownRows(int row) {
    Impl& d = *m_d;
    const int count = int(d.rows.size());
    if (d.needsReset || count - d.published <= kRowsShownAtOnce) {
        Sync();
        return;
    }
    m_syncScheduled = false;
    // Publishes up to 256 rows past `row`, or past what is already shown. With 5000 new rows and
    // nothing published, row -1 gives an end of 256 and row 2000 gives 2257. The timer brings the
    // rest.
    PublishAppendedRows(std::min(count, std::max(row + 1, d.published) + kRowsShownFirst));
    m_restTimer.start(0, this);
}

void CSftTree::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_restTimer.timerId()) {
        QTreeView::timerEvent(event);
        return;
    }
    // The timer repeats by nature, so it is stopped before the sync; one run publishes everything
    // that is left.
    m_restTimer.stop();
    Sync();
}

void CSftTree::PublishAppendedRows(int end) {
    Impl& d = *m_d;
    const int n = end;
    // Callers have ruled out a pending reset, so the lists are right for all rows before
    // `published` and only the tail has to be worked out.
    if (d.published >= n) return;
    // Rows were appended: publish the shown ones at the end of the list. Their ancestors are the rows on
    // the path down to the last published row.
    std::vector<std::pair<int, bool>> stack;
    if (d.published > 0) {
        std::vector<int> spine;
        int last = d.published - 1, minLevel = INT_MAX;
        // Walks up from the last published row and keeps each row with a lower level than those
        // kept before. With levels 0, 1, 2, 2 it keeps rows 3, 1 and 0, then stops at level 0.
        // This avoids going through all earlier rows on each append.
        for (int r = last; r >= 0 && minLevel > 0; --r) {
            if (d.rows[r].level < minLevel) {
                spine.push_back(r);
                minLevel = d.rows[r].level;
            }
        }
        // Reversed into top-down order, as ComputeVisible expects. A row counts as open only when
        // it is itself shown and expanded.
        for (auto it = spine.rbegin(); it != spine.rend(); ++it)
            stack.emplace_back(d.rows[*it].level, d.posOf[*it] >= 0 && d.rows[*it].expanded);
    }
    std::vector<int> added;
    added.reserve(std::size_t(n - d.published));
    d.ComputeVisible(d.published, n, std::move(stack), added);
    for (int r = d.published; r < n; ++r)
        if (d.rows[r].level > 0 || d.rows[r].parentMark) d.hasTree = true;
    int first = int(d.visible.size());
    // New rows start as hidden; the shown ones get their positions below.
    d.posOf.resize(n, -1);
    ++m_quiet;
    if (!added.empty()) {
        d.model->BeginInsert(first, first + int(added.size()) - 1);
        d.visible.reserve(d.visible.size() + added.size());
        for (int r : added) {
            d.posOf[r] = int(d.visible.size());
            d.visible.push_back(r);
        }
        // Moved on before EndInsert, so that anything asking for positions in answer to the
        // insertion already finds the new rows.
        d.published = n;
        d.model->EndInsert();
        MirrorSelection(first, int(d.visible.size()) - 1);
    } else {
        // All new rows lie under collapsed ancestors: they count as published, but the view has
        // nothing to be told.
        d.published = n;
    }
    // The caret may have been set on a row before it was published; now it can become Qt's current
    // index.
    MirrorCaret();
    --m_quiet;
    viewport()->update();
}

// Makes Qt's selection match the row flags for a span of positions, both ends included. Runs are
// gathered into ranges: with positions 1, 2 and 4 selected the view gets 1-2 and 4-4, which is
// much less work than one range per row.
void CSftTree::MirrorSelection(int firstPos, int lastPos) {
    Impl& d = *m_d;
    if (firstPos > lastPos) return;
    QItemSelection sel;
    int runStart = -1;
    int cols = int(d.columns.size()) - 1;
    // Goes one step past the end so that a run reaching lastPos is closed too; the test in the
    // next line stops before reading that position.
    for (int pos = firstPos; pos <= lastPos + 1; ++pos) {
        bool on = pos <= lastPos && d.rows[d.visible[pos]].selected;
        if (on && runStart < 0) runStart = pos;
        if (!on && runStart >= 0) {
            sel.select(d.model->index(runStart, 0, {}), d.model->index(pos - 1, cols, {}));
            runStart = -1;
        }
    }
    ++m_quiet;
    // Nothing selected in the view has nothing to clear (a deselection of a whole large table is slow).
    if (selectionModel()->hasSelection()) {
        QItemSelection all(d.model->index(firstPos, 0, {}), d.model->index(lastPos, cols, {}));
        selectionModel()->select(all, QItemSelectionModel::Deselect);
    }
    if (!sel.isEmpty()) selectionModel()->select(sel, QItemSelectionModel::Select);
    --m_quiet;
}

// Pushes the caret to Qt without touching the selection (NoUpdate) and without a signal to the
// program. A hidden or unpublished caret leaves the view without a current index, while the store
// keeps it.
void CSftTree::MirrorCaret() {
    Impl& d = *m_d;
    ++m_quiet;
    int pos = d.PosOf(d.caret);
    if (pos >= 0) {
        // The number of columns may have shrunk since the current column was set.
        int col = std::clamp(m_currentColumn, 0, int(d.columns.size()) - 1);
        selectionModel()->setCurrentIndex(d.model->index(pos, col, {}), QItemSelectionModel::NoUpdate);
    } else {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    --m_quiet;
}

// The opposite way to MirrorSelection: takes the user's change over into the row flags. Rows
// hidden under a collapsed parent are unknown to Qt and keep their flags.
void CSftTree::OnQtSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    if (m_quiet) return;
    Impl& d = *m_d;
    auto apply = [&](const QItemSelection& s, bool on) {
        for (const QItemSelectionRange& range : s) {
            for (int pos = range.top(); pos <= range.bottom(); ++pos) {
                int r = d.RowAt(pos);
                // Skipping rows that already have the state keeps selectedCount right even if a
                // row is reported more than once.
                if (r < 0 || d.rows[r].selected == on) continue;
                d.rows[r].selected = on;
                d.selectedCount += on ? 1 : -1;
            }
        }
    };
    // Deselection goes first, so a row found in both sets ends up selected.
    apply(deselected, false);
    apply(selected, true);
    emit selectionChangedByUser();
}

void CSftTree::OnQtCurrentChanged() {
    if (m_quiet) return;
    QModelIndex cur = currentIndex();
    int r = m_d->RowAt(cur.row());
    // Qt losing its current index doesn't take the caret away.
    if (r < 0) return;
    m_currentColumn = cur.column();
    // Moving sideways within a row changes the current column but emits nothing.
    if (r != m_d->caret) {
        m_d->caret = r;
        emit caretRowChanged(r);
    }
}

// ---- Columns -------------------------------------------------------------------------------------

void CSftTree::SetColumns(const std::vector<SftColumn>& columns) {
    // An empty list becomes one default column, which keeps the rule that there is at least one.
    m_d->columns = columns.empty() ? std::vector<SftColumn>{SftColumn{}} : columns;
    if (m_textColumn >= int(m_d->columns.size())) m_textColumn = 0;
    m_d->needsReset = true;
    // The sync must come before the widths are set, because the header gets its sections from the
    // model's column count.
    Sync();
    ++m_quiet;
    for (int i = 0; i < int(m_d->columns.size()); ++i)
        header()->resizeSection(i, m_d->columns[i].width);
    --m_quiet;
    m_d->model->HeaderChanged(int(m_d->columns.size()) - 1);
}

std::vector<SftColumn> CSftTree::GetColumns() const {
    std::vector<SftColumn> out = m_d->columns;
    // The stored widths are the ones last set; the header knows what the user has dragged them to.
    for (int i = 0; i < int(out.size()); ++i)
        out[i].width = header()->sectionSize(i);
    return out;
}

int CSftTree::GetColumnCount() const {
    return int(m_d->columns.size());
}

// Returns the column, or -1 for one out of range, in which case the old text column stays.
int CSftTree::SetTextColumn(int column) {
    if (column < 0 || column >= int(m_d->columns.size())) return -1;
    m_textColumn = column;
    return column;
}

// ---- Rows ----------------------------------------------------------------------------------------

int CSftTree::AddRow(const QString& text) {
    Row row;
    // Null and empty differ here: a null text leaves the cell to the text source, while an empty
    // one is stored as the row's own and hides the source's text.
    if (!text.isNull()) {
        row.cells.resize(std::max<size_t>(m_d->columns.size(), size_t(m_textColumn) + 1));
        row.cells[std::size_t(m_textColumn)] = text;
        if (m_textColumn < kOwnTextColumns) row.ownTexts |= OwnTextMask(1) << m_textColumn;
    }
    m_d->rows.push_back(std::move(row));
    ScheduleSync();
    return int(m_d->rows.size()) - 1;
}

// Returns the index of the first new row. For a count of 0 or less nothing is added and the result
// is the index the next row would get.
int CSftTree::AddRows(int count) {
    const int first = GetRowCount();
    if (count <= 0) return first;
    m_d->rows.resize(m_d->rows.size() + std::size_t(count));
    ScheduleSync();
    return first;
}

int CSftTree::GetRowCount() const {
    return int(m_d->rows.size());
}

void CSftTree::ReserveRows(int count) {
    if (count > 0) m_d->rows.reserve(std::size_t(count));
}

void CSftTree::DeleteRow(int row) {
    Impl& d = *m_d;
    if (!d.Valid(row)) return;
    // Only an editor on or below the deleted rows is affected here; its text is dropped, not
    // committed.
    if (m_editor && m_editRow >= row) CloseEditor(false, false);
    int end = d.SubtreeEnd(row);
    for (int r = row; r < end; ++r)
        if (d.rows[r].selected) --d.selectedCount;
    // A caret inside the deleted subtree is lost; one below moves up with its row. Deleting rows 3
    // to 5 (end 6) turns a caret at 8 into 5.
    if (d.caret >= row && d.caret < end)
        d.caret = -1;
    else if (d.caret >= end)
        d.caret -= end - row;
    d.rows.erase(d.rows.begin() + row, d.rows.begin() + end);
    d.needsReset = true;
    ScheduleSync();
}

void CSftTree::DeleteAllRows() {
    // Order matters: the editor goes while its row still exists, and the looks are forgotten only
    // after the rows that refer to them are gone. Columns, pictures and the text source stay.
    CloseEditor(false, false);
    m_d->rows.clear();
    m_d->ForgetLooks();
    m_d->caret = -1;
    m_d->selectedCount = 0;
    m_d->needsReset = true;
    Sync();
}

void CSftTree::SetCellText(int row, int column, const QString& text) {
    Impl& d = *m_d;
    if (!d.Valid(row) || column < 0 || column >= int(d.columns.size())) return;
    Row& r = d.rows[row];
    if (column >= int(r.cells.size())) r.cells.resize(std::size_t(column) + 1);
    r.cells[std::size_t(column)] = text;
    // From now on the text source is no longer asked for this cell, even if the text is empty,
    // until ResetCellText.
    if (column < kOwnTextColumns) r.ownTexts |= OwnTextMask(1) << column;
    if (row < d.published) viewport()->update();
}

QString CSftTree::GetCellText(int row, int column) const {
    const Impl& d = *m_d;
    if (!d.Valid(row) || column < 0 || column >= int(d.columns.size())) return {};
    return d.Text(row, column);
}

void CSftTree::SetCellTextSource(CellTextFn source) {
    m_d->textSource = std::move(source);
    viewport()->update();
}

// Hands the cell back to the text source by clearing its bit. Without a source, or in a column
// past the mask, the cell is simply empty afterwards.
void CSftTree::ResetCellText(int row, int column) {
    Impl& d = *m_d;
    if (!d.Valid(row) || column < 0 || column >= int(d.columns.size())) return;
    Row& r = d.rows[row];
    if (column < int(r.cells.size())) r.cells[std::size_t(column)] = QString();
    if (column < kOwnTextColumns) r.ownTexts &= ~(OwnTextMask(1) << column);
    if (row < d.published) viewport()->update();
}

void CSftTree::SetRowText(int row, const QString& text) {
    SetCellText(row, m_textColumn, text);
}
QString CSftTree::GetRowText(int row) const {
    return GetCellText(row, m_textColumn);
}

void CSftTree::SetRowData(int row, void* data) {
    if (m_d->Valid(row)) m_d->rows[row].data = data;
}

void* CSftTree::GetRowData(int row) const {
    return m_d->Valid(row) ? m_d->rows[row].data : nullptr;
}

void CSftTree::SetRowLevel(int row, int level) {
    Impl& d = *m_d;
    if (!d.Valid(row) || level < 0) return;
    // Clamped before it is compared and stored, as the level is kept in 16 bits.
    level = std::min(level, kMaxLevel);
    if (d.rows[row].level == level) return;
    d.rows[row].level = std::int16_t(level);
    // An appended row that isn't published yet needs no reset, so the usual fill of AddRow
    // followed by SetRowLevel stays on the cheap path. The rows below keep their levels, so they
    // may get another parent.
    if (row < d.published) d.needsReset = true;
    ScheduleSync();
}

int CSftTree::GetRowLevel(int row) const {
    return m_d->Valid(row) ? m_d->rows[row].level : -1;
}
bool CSftTree::HasChildRows(int row) const {
    return m_d->Valid(row) && m_d->HasChildren(row);
}

// The mark changes how a row is drawn and not which rows are shown, so a repaint is enough.
void CSftTree::SetParentMark(int row, bool parent) {
    Impl& d = *m_d;
    if (!d.Valid(row)) return;
    d.rows[row].parentMark = parent;
    if (parent) d.hasTree = true;
    if (row < d.published) viewport()->update();
}

bool CSftTree::GetParentMark(int row) const {
    return m_d->Valid(row) && m_d->rows[row].parentMark;
}

int CSftTree::GetParentRow(int row) const {
    const Impl& d = *m_d;
    if (!d.Valid(row)) return -1;
    int lv = d.rows[row].level;
    // The parent is the nearest earlier row with a lower level. With levels 0, 2, 1 both later
    // rows have row 0 as parent. The walk is linear in the distance.
    for (int r = row - 1; r >= 0; --r)
        if (d.rows[r].level < lv) return r;
    return -1;
}

int CSftTree::GetFirstRow() const {
    return m_d->rows.empty() ? -1 : 0;
}

int CSftTree::GetNextSibling(int row) const {
    const Impl& d = *m_d;
    if (!d.Valid(row)) return -1;
    // The row after the subtree is a sibling only at the same level; a shallower one means this
    // was the last child.
    int end = d.SubtreeEnd(row);
    return (end < int(d.rows.size()) && d.rows[end].level == d.rows[row].level) ? end : -1;
}

int CSftTree::GetSubtreeEnd(int row) const {
    return m_d->Valid(row) ? m_d->SubtreeEnd(row) : -1;
}

// Checked when an edit begins; SetCellText by the program still works on such a row.
void CSftTree::SetRowReadOnly(int row, bool readOnly) {
    if (m_d->Valid(row)) m_d->rows[row].readOnly = readOnly;
}

bool CSftTree::IsRowReadOnly(int row) const {
    return m_d->Valid(row) && m_d->rows[row].readOnly;
}

// ---- Expand and collapse ---------------------------------------------------------------------------

bool CSftTree::IsRowExpanded(int row) const {
    return m_d->Valid(row) && m_d->rows[row].expanded;
}

// Changes the flags, updates the shown rows under `row` in place and emits a signal only for the
// user's actions. If no flag changes, nothing is emitted either.
void CSftTree::SetExpanded(int row, bool expand, bool allLevels, bool user) {
    Impl& d = *m_d;
    if (!d.Valid(row)) return;
    int end = allLevels ? d.SubtreeEnd(row) : row + 1;
    bool changed = false;
    for (int r = row; r < end; ++r) {
        if (d.rows[r].expanded != expand) changed = true;
        d.rows[r].expanded = expand;
    }
    if (!changed) return;
    if (row >= d.published || d.needsReset) {
        ScheduleSync();
    } else {
        // The subtree may reach into rows not published yet, and the steps below rely on all of
        // them having a position or -1.
        if (d.published < int(d.rows.size())) Sync(); // publish appended rows first
        int pos = d.posOf[row];
        // A row that is itself hidden needs no change in the view; its new state counts when its
        // ancestors open.
        if (pos >= 0) {
            int subEnd = d.SubtreeEnd(row);
            // `visible` is in ascending row order, so the shown descendants are the entries right
            // after `pos` with a row number below subEnd.
            int first = pos + 1, last = pos;
            while (last + 1 < int(d.visible.size()) && d.visible[last + 1] < subEnd)
                ++last;
            std::vector<int> now;
            // The stack starts with the row itself, so a collapsed row gives an empty list and an
            // expanded one its shown descendants, nested collapsed rows respected.
            d.ComputeVisible(row + 1, subEnd, {{d.rows[row].level, bool(d.rows[row].expanded)}}, now);
            ++m_quiet;
            // All shown descendants are removed and the current ones inserted, in two separate
            // notifications. posOf is redone before each End call, so that it fits the list the
            // view sees then.
            if (last >= first) {
                d.model->BeginRemove(first, last);
                d.visible.erase(d.visible.begin() + first, d.visible.begin() + last + 1);
                d.RecomputePosOf();
                d.model->EndRemove();
            }
            if (!now.empty()) {
                d.model->BeginInsert(first, first + int(now.size()) - 1);
                d.visible.insert(d.visible.begin() + first, now.begin(), now.end());
                d.RecomputePosOf();
                d.model->EndInsert();
                // Qt dropped the selection of the removed rows, but the flags in the store
                // survived and are applied again.
                MirrorSelection(first, first + int(now.size()) - 1);
            }
            // A caret inside a collapsed subtree moves up to the collapsed row.
            if (d.caret > row && d.caret < subEnd && d.posOf[d.caret] < 0) d.caret = row;
            MirrorCaret();
            --m_quiet;
            viewport()->update();
        }
    }
    // Emitted last, when store and view agree again, so a handler may call back into the control.
    if (user) {
        if (expand)
            emit rowExpanded(row);
        else
            emit rowCollapsed(row);
    }
}

void CSftTree::ExpandRow(int row, bool allLevels) {
    SetExpanded(row, true, allLevels, false);
}

void CSftTree::CollapseRow(int row, bool allLevels) {
    Impl& d = *m_d;
    // -1 means every row. This goes through a full reset instead of one removal per row.
    if (row == -1) {
        bool changed = false;
        for (Row& r : d.rows) {
            changed |= r.expanded;
            r.expanded = false;
        }
        if (!changed) return;
        // Rows lie below their top-level row, so stepping up to the first level 0 finds it;
        // otherwise the caret would be on a hidden row.
        if (d.caret >= 0) { // the caret goes up to its top-level row
            while (d.caret > 0 && d.rows[d.caret].level > 0)
                --d.caret;
        }
        d.needsReset = true;
        ScheduleSync();
        return;
    }
    SetExpanded(row, false, allLevels, false);
}

// ---- Pictures --------------------------------------------------------------------------------------

void CSftTree::SetDefaultRowPictures(const QPixmap& collapsed, const QPixmap& expanded, const QPixmap& leaf) {
    m_d->defCollapsed = collapsed;
    m_d->defExpanded = expanded;
    m_d->defLeaf = leaf;
    viewport()->update();
}

void CSftTree::SetRowPicture(int row, const QPixmap& picture) {
    Impl& d = *m_d;
    if (!d.Valid(row)) return;
    // -1 stands for the default pictures, and a null picture sets it on purpose.
    int index = -1;
    if (!picture.isNull()) {
        // Pictures are matched by cacheKey, so copies of one QPixmap share an entry while
        // separately loaded pixmaps with the same pixels don't. Callers that reuse a pixmap keep
        // the list short.
        for (int i = 0; i < int(d.pictures.size()); ++i)
            if (d.pictures[i].cacheKey() == picture.cacheKey()) index = i;
        // Past the most pictures kept, a new one leaves the row to the default pictures.
        if (index < 0 && int(d.pictures.size()) < kMaxPictures) {
            d.pictures.push_back(picture);
            index = int(d.pictures.size()) - 1;
        }
    }
    if (d.rows[row].picture == index) return;
    d.rows[row].picture = std::int16_t(index);
    if (row < d.published) viewport()->update();
}

// ---- Caret and selection ---------------------------------------------------------------------------

int CSftTree::GetCaretRow() const {
    return m_d->caret;
}

// Moves the caret without a signal, without scrolling and without changing the selection. If the
// row can't be shown yet, the scheduled sync makes it current.
void CSftTree::SetCaretRow(int row) {
    if (!m_d->Valid(row)) return;
    m_d->caret = row;
    if (row < m_d->published && !m_d->needsReset)
        MirrorCaret();
    else
        ScheduleSync();
}

void CSftTree::SelectRow(int row, bool on) {
    Impl& d = *m_d;
    // -1 stands for all rows, hidden and unpublished ones too; these reach the view when they are
    // shown or published.
    if (row == -1) {
        for (Row& r : d.rows)
            r.selected = on;
        d.selectedCount = on ? int(d.rows.size()) : 0;
        if (!d.needsReset && !d.visible.empty()) MirrorSelection(0, int(d.visible.size()) - 1);
        return;
    }
    if (!d.Valid(row) || d.rows[row].selected == on) return;
    d.rows[row].selected = on;
    d.selectedCount += on ? 1 : -1;
    int pos = d.PosOf(row);
    // A hidden row only gets its flag; its selection is mirrored when the row appears.
    if (pos >= 0) MirrorSelection(pos, pos);
}

bool CSftTree::IsRowSelected(int row) const {
    return m_d->Valid(row) && m_d->rows[row].selected;
}
int CSftTree::GetSelectedCount() const {
    return m_d->selectedCount;
}

// Pairs of first and last row, both included, in ascending order: rows 1, 2 and 5 give (1, 2) and
// (5, 5). Hidden selected rows are part of it, so a range may cover rows the user doesn't see.
std::vector<std::pair<int, int>> CSftTree::GetSelectionRanges() const {
    std::vector<std::pair<int, int>> out;
    const auto& rows = m_d->rows;
    for (int r = 0; r < int(rows.size()); ++r) {
        if (!rows[r].selected) continue;
        if (!out.empty() && out.back().second == r - 1)
            out.back().second = r;
        else
            out.emplace_back(r, r);
    }
    return out;
}

void CSftTree::SetMultiSelect(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void CSftTree::EnsureRowVisible(int row) {
    Impl& d = *m_d;
    if (!d.Valid(row)) return;
    // Opens the collapsed ancestors from the inside out, so the inner changes are made while still
    // hidden and the outermost one reveals the row.
    for (int p = GetParentRow(row); p >= 0; p = GetParentRow(p))
        if (!d.rows[p].expanded) SetExpanded(p, true, false, false);
    // During a long fill this publishes just past the wanted row and leaves the rest to the timer.
    SyncShownRows(row);
    int pos = d.PosOf(row);
    if (pos < 0) return;
    ++m_quiet;
    scrollTo(d.model->index(pos, std::clamp(m_currentColumn, 0, int(d.columns.size()) - 1), {}));
    --m_quiet;
}

void CSftTree::SetCurrentCell(int row, int column) {
    Impl& d = *m_d;
    if (!d.Valid(row) || column < 0 || column >= int(d.columns.size())) return;
    // Column and caret are set before EnsureRowVisible, which scrolls to the current column and
    // may run a sync that mirrors the caret.
    m_currentColumn = column;
    d.caret = row;
    EnsureRowVisible(row);
    MirrorCaret();
    int pos = d.PosOf(row);
    if (pos >= 0) {
        ++m_quiet;
        scrollTo(d.model->index(pos, column, {}));
        --m_quiet;
    }
}

// Gives the rectangle in viewport coordinates; it may lie outside the visible part. False for a
// hidden row or a bad column, with the rectangle untouched.
bool CSftTree::GetCellRect(int row, int column, QRect& rect) {
    Sync();
    int pos = m_d->PosOf(row);
    if (pos < 0 || column < 0 || column >= int(m_d->columns.size())) return false;
    rect = visualRect(m_d->model->index(pos, column, {}));
    return rect.isValid();
}

// Returns -1 where there is no row, and then sets the column to -1 too. The pointer may be null.
int CSftTree::HitTest(const QPoint& viewportPos, int* column) {
    Sync();
    QModelIndex idx = indexAt(viewportPos);
    if (column) *column = idx.isValid() ? idx.column() : -1;
    return m_d->RowAt(idx.row());
}

int CSftTree::GetTopRow() {
    Sync();
    return m_d->RowAt(indexAt(QPoint(1, 1)).row());
}

void CSftTree::SetTopRow(int row) {
    Sync();
    int pos = m_d->PosOf(row);
    if (pos < 0) return;
    ++m_quiet;
    scrollTo(m_d->model->index(pos, 0, {}), QAbstractItemView::PositionAtTop);
    --m_quiet;
}

// ---- Look ------------------------------------------------------------------------------------------

void CSftTree::SetControlFont(const QFont& font) {
    setFont(font);
    header()->setFont(font);
    // The row height comes from the font's metrics, so the rows have to be laid out again.
    doItemsLayout();
}

void CSftTree::SetCellAttributes(int row, int column, const SftCellAttributes& attributes) {
    Impl& d = *m_d;
    if (!d.Valid(row) || column < 0 || column >= int(d.columns.size())) return;
    Row& r = d.rows[row];
    const int look = d.LookWith(r.look, column, attributes);
    // A view restyles all its rows after a change to a few: a cell that keeps its look costs nothing.
    if (look == r.look) return;
    r.look = look;
    if (row < d.published) viewport()->update();
}

// Returns a copy, since the shared look may move when another one is added. An invalid row or
// column gives plain attributes.
SftCellAttributes CSftTree::GetCellAttributes(int row, int column) const {
    const SftCellAttributes* a = m_d->Valid(row) ? m_d->Attr(row, column) : nullptr;
    return a ? *a : SftCellAttributes{};
}

int CSftTree::GetRowLook(int row) const {
    return m_d->Valid(row) ? m_d->rows[std::size_t(row)].look : 0;
}

// Takes a number obtained from GetRowLook of the same control. DeleteAllRows forgets the looks, so
// a number kept from before it must not be used again.
void CSftTree::SetRowLook(int row, int look) {
    Impl& d = *m_d;
    if (!d.Valid(row) || look < 0 || look >= int(d.looks.size())) return;
    d.rows[std::size_t(row)].look = look;
    if (row < d.published) viewport()->update();
}

// Copies look, picture and the read-only flag; texts, data, level and selection stay as they are.
void CSftTree::CopyRowLook(int fromRow, int row) {
    Impl& d = *m_d;
    if (!d.Valid(fromRow) || !d.Valid(row)) return;
    const Row& from = d.rows[std::size_t(fromRow)];
    Row& to = d.rows[std::size_t(row)];
    // A view restyles all its rows after a change to a few: a row that keeps its look costs nothing.
    if (to.look == from.look && to.picture == from.picture && to.readOnly == from.readOnly) return;
    to.look = from.look;
    to.picture = from.picture;
    to.readOnly = from.readOnly;
    if (row < d.published) viewport()->update();
}

void CSftTree::SetCellColors(int row, int column, const QColor& text, const QColor& background,
                             const QColor& selectedText, const QColor& selectedBackground) {
    // Reads the whole set and writes it back, so that the cell's font survives. An invalid colour
    // makes the cell fall back to the column or palette.
    SftCellAttributes a = GetCellAttributes(row, column);
    a.text = text;
    a.background = background;
    a.selectedText = selectedText;
    a.selectedBackground = selectedBackground;
    SetCellAttributes(row, column, a);
}

void CSftTree::SetCellFont(int row, int column, const QFont& font) {
    SftCellAttributes a = GetCellAttributes(row, column);
    a.font = font;
    SetCellAttributes(row, column, a);
}

void CSftTree::SetShowHeader(bool on) {
    setHeaderHidden(!on);
}

void CSftTree::SetGridLines(bool on) {
    m_gridLines = on;
    viewport()->update();
}

void CSftTree::SetRedraw(bool on) {
    // Only painting stops; rows are still synced to the view meanwhile, and switching it on again
    // repaints once.
    viewport()->setUpdatesEnabled(on);
    if (on) viewport()->update();
}

// ---- Sorting ---------------------------------------------------------------------------------------

void CSftTree::SortChildren(int parentRow, const CompareFn& compare, bool recursive) {
    Impl& d = *m_d;
    int begin = 0, end = int(d.rows.size());
    if (parentRow >= 0) {
        if (!d.Valid(parentRow)) return;
        begin = parentRow + 1;
        end = d.SubtreeEnd(parentRow);
    }
    // Fewer than two rows can't change order. In a recursive call the range is still walked.
    if (end - begin < 2 && !recursive) return;
    CloseEditor(false, false);
    // The caret is a row number and rows are about to move, so the row itself is marked and looked
    // up afterwards.
    if (d.Valid(d.caret)) d.rows[d.caret].marker = true;
    std::vector<Row> scratch;
    // Sorts the blocks that start in [b, e): each block is a row with its subtree.
    std::function<void(int, int)> sortRange = [&](int b, int e) {
        if (e - b < 1) return;
        std::vector<std::pair<int, int>> blocks; // (head, end)
        for (int r = b; r < e;) {
            int be = r + 1;
            // The rows of a block move together, which keeps each subtree behind its head.
            while (be < e && d.rows[be].level > d.rows[r].level)
                ++be;
            blocks.emplace_back(r, be);
            r = be;
        }
        // Deeper levels go first, while the heads of this level still have their old numbers. For
        // levels 0, 1, 1, 0 rows 1 and 2 may swap, but heads 0 and 3 stay where `compare` expects
        // them.
        if (recursive)
            for (auto& [h, be] : blocks)
                sortRange(h + 1, be);
        if (blocks.size() < 2) return;
        // `compare` gets row numbers in the store and answers below 0 when the first goes before
        // the second. It may read those rows, because none moves until the sort of the blocks is
        // finished.
        const auto before = [&](const std::pair<int, int>& x, const std::pair<int, int>& y) {
            return compare(x.first, y.first) < 0;
        };
        // Blocks already in order stay where they are.
        if (std::is_sorted(blocks.begin(), blocks.end(), before)) return;
        // Stable, so rows that compare equal keep their order and sorting by one column after
        // another works.
        std::stable_sort(blocks.begin(), blocks.end(), before);
        scratch.clear();
        scratch.reserve(e - b);
        // The blocks cover [b, e) without gaps, so exactly e - b rows go out in the new order and
        // back into the same places. One scratch vector serves all levels, as the recursion is
        // over before it is filled.
        for (auto& [h, be] : blocks)
            for (int r = h; r < be; ++r)
                scratch.push_back(std::move(d.rows[r]));
        std::move(scratch.begin(), scratch.end(), d.rows.begin() + b);
    };
    sortRange(begin, end);
    if (d.caret >= 0) {
        for (int r = 0; r < int(d.rows.size()); ++r)
            if (d.rows[r].marker) {
                d.rows[r].marker = false;
                d.caret = r;
            }
    }
    d.needsReset = true;
    ScheduleSync();
}

void CSftTree::SortRows(int parentRow, int column, bool ascending, bool recursive) {
    if (column < 0 || column >= int(m_d->columns.size())) return;
    const Impl& d = *m_d;
    // Texts by row index: a level's head rows keep their places until their level is sorted.
    std::vector<QString> texts;
    // Each text is fetched once before anything moves, so a text source isn't asked again in every
    // comparison.
    texts.reserve(d.rows.size());
    for (int r = 0; r < int(d.rows.size()); ++r)
        texts.push_back(d.Text(r, column));
    SortChildren(
        parentRow,
        [&](int a, int b) {
            // Compares by character code and with regard to case, not as numbers: "10" goes before
            // "9", and "B" before "a".
            int c = QString::compare(texts[std::size_t(a)], texts[std::size_t(b)], Qt::CaseSensitive);
            // Turning the sign round leaves equal texts equal, so they keep their order in a
            // descending sort as well.
            return ascending ? c : -c;
        },
        recursive);
}

// ---- In-place editing --------------------------------------------------------------------------------

QLineEdit* CSftTree::BeginEdit(int row, int column, const QString* text) {
    // An editor still open is committed without the cellEdited signal, and this happens even if
    // the new cell then can't be edited.
    if (m_editor) CloseEditor(true, false);
    Impl& d = *m_d;
    if (!d.Valid(row) || d.rows[row].readOnly) return nullptr;
    // Makes the row shown and scrolls to it, so that GetCellRect finds a place for the editor. A
    // bad column is ignored here and caught by the rectangle test.
    SetCurrentCell(row, column);
    QRect rect;
    if (!GetCellRect(row, column, rect)) return nullptr;
    m_editor = new QLineEdit(viewport());
    m_editRow = row;
    m_editColumn = column;
    m_editor->setFrame(true);
    m_editor->setGeometry(rect);
    m_editor->setFont(font());
    m_editor->setText(text ? *text : GetCellText(row, column));
    m_editor->selectAll();
    // The filter catches Escape and the loss of focus; Enter comes through returnPressed.
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::returnPressed, this, [this] { CloseEditor(true, true); });
    m_editor->show();
    m_editor->setFocus();
    return m_editor;
}

void CSftTree::EndEdit(bool commit) {
    CloseEditor(commit, false);
}

void CSftTree::CloseEditor(bool commit, bool user) {
    // Hiding the editor and moving the focus can send events that lead back here; the flag and the
    // cleared m_editor make such a nested call do nothing.
    if (!m_editor || m_closingEditor) return;
    m_closingEditor = true;
    QLineEdit* ed = m_editor;
    m_editor = nullptr;
    bool hadFocus = ed->hasFocus();
    QString text = ed->text();
    int row = m_editRow, column = m_editColumn;
    ed->removeEventFilter(this);
    ed->disconnect(this);
    ed->hide();
    // Deleted later and not at once, because this may run inside one of the editor's own events or
    // signals.
    ed->deleteLater();
    // The focus goes back to the grid only if the editor had it; otherwise it would be taken from
    // the widget the user went to.
    if (hadFocus) setFocus();
    m_closingEditor = false;
    // The cell is written after the editor is gone and before the signal, so a handler reads the
    // new text and may open the next editor.
    if (commit) {
        SetCellText(row, column, text);
        if (user) emit cellEdited(row, column, text);
    } else if (user) {
        emit editCancelled(row, column);
    }
}

bool CSftTree::eventFilter(QObject* watched, QEvent* event) {
    if (m_editor && watched == m_editor) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            CloseEditor(false, true);
            // Consumed, so that Escape doesn't also close a dialog around the grid.
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            auto* fe = static_cast<QFocusEvent*>(event);
            // A context menu or a switch to another window takes the focus for a while; the edit
            // goes on then. Other losses of focus commit it.
            if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::ActiveWindowFocusReason)
                CloseEditor(true, true);
        }
    }
    return QTreeView::eventFilter(watched, event);
}

// ---- User input ----------------------------------------------------------------------------------------

bool CSftTree::InButton(int row, const QPoint& viewportPos) {
    Impl& d = *m_d;
    if (!d.hasTree || row < 0 || !d.IsParent(row)) return false;
    int pos = d.PosOf(row);
    if (pos < 0) return false;
    QRect cell = visualRect(d.model->index(pos, 0, {}));
    // Matches the place used in paint: at level 2 the button area covers 32 to 47 from the cell's
    // left edge. Just x is tested, as callers found the row from the same point.
    int x = cell.left() + d.rows[row].level * kIndent;
    return viewportPos.x() >= x && viewportPos.x() < x + kIndent;
}

bool CSftTree::viewportEvent(QEvent* event) {
    // A paint can come before the queued sync, so pending changes are published first and the
    // delegate doesn't draw from stale positions.
    if (event->type() == QEvent::Paint && (m_d->needsReset || m_d->published < int(m_d->rows.size())))
        SyncShownRows(-1);
    bool r = QTreeView::viewportEvent(event);
    if (event->type() == QEvent::Wheel && !m_quiet) emit scrolledByUser();
    return r;
}

void CSftTree::mousePressEvent(QMouseEvent* event) {
    // The click has to be matched against the rows as they are now, not as last published.
    Sync();
    QPoint pos = event->position().toPoint();
    QModelIndex idx = indexAt(pos);
    int row = m_d->RowAt(idx.row());
    if (idx.isValid()) m_clickedColumn = idx.column();
    if (event->button() == Qt::LeftButton && InButton(row, pos)) {
        // Sent whether or not the control expands by itself, so a program can do the expanding
        // when m_autoExpand is off.
        emit expandButtonClicked(row, event->modifiers());
        if (m_autoExpand) {
            bool expand = !m_d->rows[row].expanded;
            // Ctrl opens all levels below; collapsing changes this row alone, so the state of the
            // rows inside is remembered.
            SetExpanded(row, expand, expand && (event->modifiers() & Qt::ControlModifier), true);
        }
        // The base class doesn't see this click, so using the button changes neither caret nor
        // selection.
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
    // Sent after the base class has handled the press, so a handler finds the selection already
    // updated. Row and column are -1 beside the rows.
    if (event->button() == Qt::RightButton)
        emit rightClicked(row, idx.isValid() ? idx.column() : -1, event->globalPosition().toPoint());
}

void CSftTree::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
}

void CSftTree::mouseDoubleClickEvent(QMouseEvent* event) {
    Sync();
    QPoint pos = event->position().toPoint();
    QModelIndex idx = indexAt(pos);
    int row = m_d->RowAt(idx.row());
    if (row < 0 || event->button() != Qt::LeftButton) return;
    // The second of two quick clicks arrives as a double click; passing it on as a press lets each
    // click on the button toggle the row.
    if (InButton(row, pos)) {
        mousePressEvent(event);
        return;
    }
    emit rowActivated(row, idx.column());
}

void CSftTree::keyPressEvent(QKeyEvent* event) {
    Sync();
    Impl& d = *m_d;
    int caret = d.caret;
    switch (event->key()) {
    case Qt::Key_F2:
        // Only asks for an edit: the receiver decides whether to call BeginEdit. F2 is consumed
        // even without a caret.
        if (caret >= 0) emit editRequested(caret, m_currentColumn);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (caret >= 0) emit rowActivated(caret, m_currentColumn);
        return;
    case Qt::Key_Left:
        if (m_autoExpand && d.hasTree && caret >= 0) {
            // The first Left collapses an open parent and the next one goes to its parent row.
            // That move isn't quiet, so OnQtCurrentChanged takes over the caret and tells the
            // program.
            if (d.IsParent(caret) && d.rows[caret].expanded) {
                SetExpanded(caret, false, false, true);
            } else {
                int p = GetParentRow(caret);
                if (p >= 0 && d.PosOf(p) >= 0)
                    setCurrentIndex(d.model->index(d.PosOf(p), m_currentColumn, {}));
            }
            // The key is used up in a tree even when there is no parent to go to; in a plain list
            // it falls through to Qt's handling.
            return;
        }
        break;
    case Qt::Key_Right:
        if (m_autoExpand && d.hasTree && caret >= 0 && d.IsParent(caret)) {
            // An expanded row stays as it is, but the key is still consumed.
            if (!d.rows[caret].expanded)
                SetExpanded(caret, true, event->modifiers() & Qt::ControlModifier, true);
            return;
        }
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

void CSftTree::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
}

void CSftTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    // The delegate draws the focus mark on the current cell; the style's whole-row frame is left out.
    QStyleOptionViewItem opt = option;
    opt.state &= ~QStyle::State_HasFocus;
    QTreeView::drawRow(painter, opt, index);
}

void CSftTree::focusInEvent(QFocusEvent* event) {
    // Qt makes the first row current when a view without one gets the focus; the caret stays ours.
    ++m_quiet;
    QTreeView::focusInEvent(event);
    --m_quiet;
    // With no caret of ours, MirrorCaret clears the current index that Qt has just chosen, so the
    // view doesn't show a caret the store doesn't have.
    if (m_d->caret < 0 && currentIndex().isValid()) MirrorCaret();
}
