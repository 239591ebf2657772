/*
 * Shows a drop-down window whose parts share one integer code: grid cells count from 0, text rows
 * count from CoolElement::FirstExtra, and None and Automatic lie outside both ranges. InitDefaults
 * must run first, then Create, which stores the arguments, checks the selection, lays out the
 * window and shows it. Mouse and key handlers turn input into an element and pass it to SetHot; a
 * release, Enter or Escape goes to EndPopup, which reports through the On... methods and Notify to
 * the owner. Painting and hit testing read the same rectangles, which CalcLayout computes, so what
 * is drawn and what is hit stay in step. A handful of flags guard the closing path, because hiding
 * the window or reporting to the owner can lead back into it.
 */
#include "formmodel/ui/coolcombopopup.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWindow>

#include "formmodel/ui/controlfaces.h"
#include "formmodel/ui/dropdownmetrics.h"
#include "platform/docking/barpainting.h"
#include "platform/framework/gdi/syscolor.h"

namespace {

// Rounds down instead of towards zero, so a position of -0.4 becomes -1 and stays outside the
// window; truncation would make it 0, a point inside.
CPoint PointOf(const QMouseEvent* event) {
    return CPoint(int(std::floor(event->position().x())), int(std::floor(event->position().y())));
}

// Passes width and height because the right and bottom of a CRect lie just past its last pixel,
// while QRect::right() and bottom() name the last pixel itself.
QRect ToRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

CCoolComboPopup::CCoolComboPopup() : CWndT<QWidget>(nullptr, Qt::Popup) {
    // The press that closes the popup is not replayed to the widget below it. Otherwise a click on
    // the owner's button could close the popup and open it again at once.
    setAttribute(Qt::WA_NoMouseReplay);
    // Without tracking, move events arrive only while a button is held, and the hot element would
    // not follow a free mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void CCoolComboPopup::InitDefaults() {
    m_cellCount = m_columns = m_rows = 0;
    const DropDownMetrics& metrics = GetDropDownMetrics();
    m_edge = metrics.edge;
    m_hot = m_selected = CoolElement::None;
    m_tearOff = m_tearOffPressed = m_recreating = m_ending = m_tornOff = m_dialogOpen = false;
    m_font = metrics.messageFont;
    m_tearOffTip = tr("Drag to make this menu float");
}

// Overwrites what InitDefaults set. At least one column is enforced because CalcLayout, RowOf and
// ColumnOf divide by m_columns.
void CCoolComboPopup::StoreArgs(const CoolPopupArgs& args) {
    m_owner = args.owner;
    m_tearOff = args.tearOff;
    m_columns = std::max(1, args.columns);
    m_cellCount = std::max(0, args.count);
    m_id = args.id;
    // None means that no selection was asked for, so the one already held stays.
    if (args.selection != CoolElement::None) m_selected = args.selection;
    m_automaticText = args.automaticText;
    m_extraTexts = args.extraTexts;
    if (args.images) {
        m_images = *args.images;
        // With an image strip its image count replaces args.count, so the grid has one cell for
        // each image.
        m_cellCount = m_images.GetImageCount();
    }
    m_cellNames = args.cellNames;
    m_title = args.title;
}

bool CCoolComboPopup::Create(const CoolPopupArgs& args) {
    StoreArgs(args);
    return Open(args);
}

bool CCoolComboPopup::Open(const CoolPopupArgs& args) {
    // Only an element the popup has may be selected.
    const int s = m_selected;
    // Checks against the texts and the cell count that StoreArgs has just set. With 20 cells and
    // two extra texts, 19 and FirstExtra + 1 pass, while 20 and FirstExtra + 2 fall back to None.
    const bool valid =
        (s == CoolElement::Automatic && !m_automaticText.isEmpty()) ||
        (s >= CoolElement::FirstExtra && s - CoolElement::FirstExtra < int(m_extraTexts.size())) ||
        (s >= 0 && s < m_cellCount);
    if (!valid) m_selected = CoolElement::None;
    // One pixel more on each side of the picture leaves room for the edge that DrawElement puts
    // round a hot or selected cell: 16 x 16 becomes 18 x 18.
    m_cellSize = GetCellSize() + CSize(2, 2);
    setWindowTitle(m_title);
    setFont(m_font);
    // CalcLayout reads only the top left corner of this rectangle and replaces it with the final
    // one, so the size of 1 x 1 does not matter.
    m_windowRect = CRect(CPoint(args.screenPos.x(), args.screenPos.y()), CSize(1, 1));
    CalcLayout();
    show();
    // Reported after show(), so the window already has its final place when the owner hears of
    // CCN_DROPPED.
    OnShown();
    return true;
}

CSize CCoolComboPopup::GetCellSize() const {
    return m_images.IsEmpty() ? CSize(16, 16) : m_images.GetImageSize();
}

bool CCoolComboPopup::IsItemEnabled(int cell) const {
    return cell >= 0 && cell < m_cellCount;
}

void CCoolComboPopup::CalcLayout() {
    // Builds the window from top to bottom: the grid is placed as if it were alone, then moved
    // down for the bar and for the Automatic button, and the extra rows go below it. Needs
    // m_columns, m_cellSize and m_edge to be set.
    const DropDownMetrics& metrics = GetDropDownMetrics();
    const int ex = m_edge.cx, ey = m_edge.cy;
    const int line = metrics.MeasureTextHeight() + 4 * ey + 1;
    // Rounds up: 20 cells in 8 columns give 2 + 1 = 3 rows.
    m_rows = m_cellCount / m_columns + (m_cellCount % m_columns ? 1 : 0);
    // With an edge of 2, 8 columns, 3 rows and cells of 18 x 18 this is left 6, top 3, right 150,
    // bottom 59. The height of 56 is one edge more than the 54 of the rows, so the lowest strip
    // holds no cell.
    m_gridRect =
        CRect(3 * ex, ey + 1, 3 * ex + m_columns * m_cellSize.cx, m_rows * m_cellSize.cy + 2 * ey + 1);
    int barHeight = 0;
    m_barRect = CRect();
    if (m_tearOff) {
        m_barRect = CRect(m_gridRect.left, ey, m_gridRect.right, ey + metrics.smallCaptionHeight / 2 - 1);
        barHeight = m_barRect.Height();
        m_gridRect.OffsetRect(0, barHeight + ey);
    }
    m_automaticRect = CRect();
    if (!m_automaticText.isEmpty()) {
        // With an edge of 2, no bar and a line of 22, the button runs from 5 to 28 and the grid
        // moves from 3 to 30, which leaves a gap of one edge between them.
        const int top = barHeight + 2 * ey + 1;
        m_automaticRect = CRect(m_gridRect.left, top, m_gridRect.right, top + line + 1);
        m_gridRect.OffsetRect(0, line + 1 + 2 * ey);
    }
    // The left margin is repeated on the right: 150 + 6 gives a width of 156.
    int w = m_gridRect.right + m_gridRect.left, h = m_gridRect.bottom;
    m_separatorRect = m_extraRect = CRect();
    if (!m_extraTexts.isEmpty()) {
        m_separatorRect =
            CRect(m_gridRect.left, m_gridRect.bottom + ey, m_gridRect.right, m_gridRect.bottom + ey + 2);
        h += ey + 2;
        // Going on with a grid bottom of 59, the separator takes 61 to 63 and one row of 22 takes
        // 65 to 87. The height becomes 59 + 4 + 26 = 89, one edge below the last row.
        m_extraRect = CRect(m_gridRect.left, m_separatorRect.bottom + ey, m_gridRect.right,
                            m_separatorRect.bottom + ey + line * int(m_extraTexts.size()));
        h += m_extraRect.Height() + 2 * ey;
    }
    CRect r(m_windowRect.TopLeft(), CSize(w, h));
    const QRect area = metrics.WorkAreaAt(QPoint(r.left, r.top));
    if (!area.isEmpty()) {
        // Computed from x and width because QRect::right() would be one pixel short.
        const int areaRight = area.x() + area.width(), areaBottom = area.y() + area.height();
        if (r.right > areaRight) r.OffsetRect(areaRight - r.right, 0);
        // Tested after the right side, so a popup wider than the work area keeps its left edge
        // visible.
        if (r.left < area.x()) r.OffsetRect(area.x() - r.left, 0);
        if (r.bottom > areaBottom) {
            // A popup that would run over the bottom goes above the owner instead, with its lower
            // edge at the owner's top. With no owner it ends at the bottom of the work area.
            const int ownerTop = m_owner ? m_owner->mapToGlobal(QPoint(0, 0)).y() : areaBottom;
            r.OffsetRect(0, ownerTop - r.bottom);
        }
    }
    m_windowRect = r;
    setFixedSize(w, h);
    setGeometry(r.left, r.top, w, h);
}

// ---- Elements -------------------------------------------------------------------------------------------

int CCoolComboPopup::CellIndex(int row, int column) const {
    // The special elements stand for both their own row and their own column, so the results of
    // RowOf and ColumnOf can be passed back here. For extra rows the column is ignored.
    if (row == CoolElement::None || column == CoolElement::None) return CoolElement::None;
    if (row == CoolElement::Automatic || column == CoolElement::Automatic) return row;
    if (row >= CoolElement::FirstExtra)
        return row - CoolElement::FirstExtra < int(m_extraTexts.size()) ? row : CoolElement::None;
    if (row < 0 || column < 0 || row >= m_rows || column >= m_columns) return CoolElement::None;
    // The last row may be partly filled. With 20 cells in 8 columns, row 2 and column 3 give cell
    // 19, but column 4 gives 20, which does not exist, hence None.
    const int cell = row * m_columns + column;
    return cell < m_cellCount ? cell : CoolElement::None;
}

// Inverse of CellIndex: with 8 columns, cell 19 is row 2 and column 3. Special elements come back
// unchanged from both RowOf and ColumnOf.
int CCoolComboPopup::RowOf(int element) const {
    return element < 0 || element >= CoolElement::FirstExtra ? element : element / m_columns;
}

int CCoolComboPopup::ColumnOf(int element) const {
    return element < 0 || element >= CoolElement::FirstExtra ? element : element % m_columns;
}

// Gives an empty rectangle for an element the popup does not have. DrawElement relies on that to
// skip it.
CRect CCoolComboPopup::GetElementRect(int element) const {
    if (element == CoolElement::Automatic) return m_automaticRect;
    if (element >= CoolElement::FirstExtra) {
        const int k = element - CoolElement::FirstExtra, n = int(m_extraTexts.size());
        if (k >= n) return {};
        // CalcLayout made the height a multiple of the number of texts, so this division gives
        // back the exact line height.
        const int rowHeight = m_extraRect.Height() / n;
        return CRect(m_extraRect.left, m_extraRect.top + k * rowHeight, m_extraRect.right,
                     m_extraRect.top + (k + 1) * rowHeight);
    }
    if (element < 0 || element >= m_cellCount) return {};
    const CPoint at(m_gridRect.left + ColumnOf(element) * m_cellSize.cx,
                    m_gridRect.top + RowOf(element) * m_cellSize.cy);
    return CRect(at, m_cellSize);
}

int CCoolComboPopup::ElementAt(CPoint p) const {
    if (!m_automaticText.isEmpty() && m_automaticRect.PtInRect(p)) return CoolElement::Automatic;
    if (m_gridRect.PtInRect(p)) {
        const int cell =
            CellIndex((p.y - m_gridRect.top) / m_cellSize.cy, (p.x - m_gridRect.left) / m_cellSize.cx);
        // The grid rectangle includes empty places, the end of a short last row and the strip
        // below the rows; a point there falls through to None.
        if (cell != CoolElement::None) return cell;
    }
    for (int k = 0; k < int(m_extraTexts.size()); ++k)
        if (GetElementRect(CoolElement::FirstExtra + k).PtInRect(p)) return CoolElement::FirstExtra + k;
    return CoolElement::None;
}

void CCoolComboPopup::SetSelected(int element) {
    if (element == m_selected) return;
    m_selected = element;
    update();
}

// Repaints and reports only on a change, so mouse moves inside one cell do not flood the owner.
// CCN_HOTITEM is sent for cells only; the Automatic button and the extra rows just light up.
void CCoolComboPopup::SetHot(int element) {
    if (element == m_hot) return;
    m_hot = element;
    update();
    if (element >= 0 && element < m_cellCount) OnHot(element);
}

// ---- Notifications --------------------------------------------------------------------------------------

LRESULT CCoolComboPopup::Notify(UINT code, int value) {
    // The owner is null once it has been destroyed or ForgetOwner was called. The popup then goes
    // on working and reports get 0 as their answer.
    if (!m_owner) return 0;
    NMCOOLCOMBO record;
    record.hdr.hwndFrom = this;
    record.hdr.idFrom = std::uintptr_t(m_id);
    record.hdr.code = code;
    record.sender = this;
    record.value = value;
    return SendNotify(m_owner.data(), record.hdr);
}

LRESULT CCoolComboPopup::OnShown() {
    return Notify(CCN_DROPPED, 0);
}
LRESULT CCoolComboPopup::OnClosed() {
    return Notify(CCN_CLOSED, 0);
}
LRESULT CCoolComboPopup::OnAutomatic() {
    return Notify(CCN_AUTOMATIC, 0);
}
LRESULT CCoolComboPopup::OnExtra(int index) {
    return Notify(CCN_EXTRA, index);
}
LRESULT CCoolComboPopup::OnCancel() {
    return Notify(CCN_CANCEL, 0);
}
LRESULT CCoolComboPopup::OnHot(int cell) {
    return Notify(CCN_HOTITEM, cell);
}
LRESULT CCoolComboPopup::OnChoose(int cell) {
    // A disabled cell reports nothing, yet EndPopup still closes an attached popup after this
    // call.
    return IsItemEnabled(cell) ? Notify(CCN_SELECT, cell) : 0;
}

// ---- Ending ---------------------------------------------------------------------------------------------

void CCoolComboPopup::EndPopup(UINT code) {
    if (m_destroyed) return;
    // An attached popup ends once. Its own report may take the focus away, and LoseFocus would
    // then come back here and add a cancel to the choice. A torn-off popup stays open, so it may
    // pass many times.
    if (!m_tornOff && m_ending) return;
    m_ending = true;
    // A handler of the owner may delete the popup during the report, so members may be read
    // afterwards only if this pointer is still set.
    QPointer<CCoolComboPopup> self(this);
    // A choice with nothing hot, such as a release on the separator, counts as a cancel.
    if (code == CCN_CANCEL || m_hot == CoolElement::None) {
        OnCancel();
    } else {
        const int hot = m_hot;
        SetSelected(hot);
        if (hot == CoolElement::Automatic)
            OnAutomatic();
        else if (hot >= CoolElement::FirstExtra)
            OnExtra(hot - CoolElement::FirstExtra);
        else
            OnChoose(hot);
    }
    if (self && !m_tornOff) DestroyWindow();
}

void CCoolComboPopup::DestroyWindow() {
    if (m_destroyed) return;
    // Set before the report and hide(), since both can lead back to LoseFocus or closeEvent, which
    // then do nothing.
    m_destroyed = true;
    if (!m_recreating) OnClosed();
    hide();
    // Deletion waits for the event loop because this is reached from the popup's own event
    // handlers, which still have to return.
    deleteLater();
}

void CCoolComboPopup::TearOff() {
    // Hiding the window can deactivate it. With this flag set, LoseFocus and closeEvent ignore
    // that instead of ending the popup.
    m_recreating = true;
    const QPoint at = pos();
    hide();
    // Cleared before CalcLayout, so the floating window is laid out without the bar and becomes
    // shorter by it.
    m_tearOff = false;
    m_tornOff = true;
    m_tearOffPressed = false;
    m_pressSeen = false; // the drag's release belongs to the move, not to the popup
    m_hot = CoolElement::None;
    // Changing the window flags hides the widget and may give it a new native window, so the
    // show() below is required, and windowHandle() is asked for only after it.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(m_title);
    m_windowRect = CRect(CPoint(at.x(), at.y()), CSize(1, 1));
    CalcLayout();
    show();
    // Where the window system cannot move windows for us, the window stays where it is.
    if (QWindow* window = windowHandle()) window->startSystemMove();
    m_recreating = false;
    Notify(CCN_TORNOFF, 0);
}

void CCoolComboPopup::LoseFocus() {
    // Focus may be lost without ending a popup that floats, is changing its window, runs a dialog
    // or is already closing.
    if (m_tornOff || m_recreating || m_dialogOpen || m_destroyed) return;
    EndPopup(CCN_CANCEL);
}

void CCoolComboPopup::closeEvent(QCloseEvent* event) {
    if (m_recreating || m_destroyed) return;
    if (m_dialogOpen) {
        event->ignore();
        return;
    }
    // EndPopup leaves a torn-off popup open, so closing its window has to go straight to
    // DestroyWindow.
    if (m_tornOff)
        DestroyWindow();
    else
        EndPopup(CCN_CANCEL);
}

bool CCoolComboPopup::event(QEvent* e) {
    // Still handed on to the base class below, unlike the tooltip request, which is fully answered
    // here.
    if (e->type() == QEvent::WindowDeactivate) LoseFocus();
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = TipAt(CPoint(help->pos().x(), help->pos().y()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return CWndT<QWidget>::event(e);
}

QString CCoolComboPopup::TipAt(CPoint p) const {
    if (m_tearOff && m_barRect.PtInRect(p)) return m_tearOffTip;
    const int element = ElementAt(p);
    if (element == CoolElement::Automatic) return m_automaticText;
    // QStringList::value gives an empty string for an index out of range, so a cell without a name
    // shows no tip.
    if (element >= CoolElement::FirstExtra) return m_extraTexts.value(element - CoolElement::FirstExtra);
    if (element >= 0) return m_cellNames.value(element);
    return {};
}

// ---- Mouse and keys -------------------------------------------------------------------------------------

void CCoolComboPopup::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // From here on a release belongs to a press made in this popup, and mouseReleaseEvent may act
    // on it even when nothing is hot.
    m_pressSeen = true;
    const CPoint p = PointOf(event);
    if (m_tearOff && m_barRect.PtInRect(p)) m_tearOffPressed = true;
    // An open Qt popup also receives presses made outside it, and such a press cancels. A torn-off
    // window is no longer a popup and ignores them.
    if (!rect().contains(event->position().toPoint()) && !m_tornOff) EndPopup(CCN_CANCEL);
}

void CCoolComboPopup::mouseMoveEvent(QMouseEvent* event) {
    const CPoint p = PointOf(event);
    // The drag starts when the held mouse leaves the bar, not at the press, so a slight movement
    // inside the bar does not tear the popup off.
    if (m_tearOffPressed && !m_barRect.PtInRect(p)) {
        m_tearOffPressed = false;
        TearOff();
        return;
    }
    SetHot(ElementAt(p));
}

void CCoolComboPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_tearOffPressed = false;
    const CPoint p = PointOf(event);
    const bool inside = rect().contains(event->position().toPoint());
    // Brings the hot element up to date with the release point, because EndPopup chooses m_hot and
    // not a position.
    if (inside) SetHot(ElementAt(p));
    // The release of the press that opened the popup ends nothing until the mouse reached an element.
    if (!m_pressSeen && m_hot == CoolElement::None) return;
    EndPopup(inside ? CCN_SELECT : CCN_CANCEL);
}

int CCoolComboPopup::NextExtra(int hot) const {
    // Extra rows are numbered in sequence, so the next row is hot + 1; column 0 is a filler that
    // CellIndex ignores here.
    if (hot < LastExtra()) return CellIndex(hot + 1, 0);
    return m_automaticText.isEmpty() ? CellIndex(0, 0) : CoolElement::Automatic;
}

int CCoolComboPopup::NextDown(int hot) const {
    // Runs in a ring: Automatic, the cells of a column, the extra rows, and back. With 20 cells in
    // 8 columns, cell 13 has nothing below it (21 does not exist), so the first extra row follows.
    const bool automatic = !m_automaticText.isEmpty();
    const int n = int(m_extraTexts.size());
    if (hot == CoolElement::None || hot == CoolElement::Automatic) return CellIndex(0, 0);
    if (hot >= CoolElement::FirstExtra) return NextExtra(hot);
    const int below = CellIndex(RowOf(hot) + 1, ColumnOf(hot));
    if (below != CoolElement::None) return below;
    if (n > 0) return CellIndex(CoolElement::FirstExtra, 0);
    return automatic ? CoolElement::Automatic : CellIndex(0, 0);
}

int CCoolComboPopup::NextUp(int hot) const {
    // Goes round the other way. Entering the grid from below lands on the first cell of its last
    // row, 16 for 20 cells in 8 columns. With no cells the result is None.
    const bool automatic = !m_automaticText.isEmpty();
    const int n = int(m_extraTexts.size());
    if (hot == CoolElement::None || hot == CoolElement::Automatic)
        return n > 0 ? CellIndex(LastExtra(), 0) : CellIndex(m_rows - 1, 0);
    if (hot >= CoolElement::FirstExtra)
        return hot > CoolElement::FirstExtra ? CellIndex(hot - 1, 0) : CellIndex(m_rows - 1, 0);
    if (RowOf(hot) > 0) return CellIndex(RowOf(hot) - 1, ColumnOf(hot));
    if (automatic) return CoolElement::Automatic;
    return n > 0 ? CellIndex(LastExtra(), 0) : CellIndex(m_rows - 1, 0);
}

int CCoolComboPopup::NextRight(int hot) const {
    const bool automatic = !m_automaticText.isEmpty();
    const int n = int(m_extraTexts.size());
    if (hot == CoolElement::None || hot == CoolElement::Automatic) return CellIndex(0, 0);
    if (hot >= CoolElement::FirstExtra) return NextExtra(hot);
    const int r = RowOf(hot), c = ColumnOf(hot);
    const bool lastColumn = c == m_columns - 1;
    // Reads the grid like text: with 8 columns, cell 7 is followed by cell 8, the first of the
    // next row.
    const int next = lastColumn ? CellIndex(r + 1, 0) : CellIndex(r, c + 1);
    if (next != CoolElement::None) return next;
    if (n > 0) return CellIndex(CoolElement::FirstExtra, 0);
    if (automatic) return CoolElement::Automatic;
    // Reached with neither extra rows nor an Automatic button. A full last row wraps to cell 0,
    // while a short one wraps within itself: with 20 cells in 8 columns, 19 leads to 16.
    return lastColumn ? CellIndex(0, 0) : CellIndex(r, 0);
}

int CCoolComboPopup::NextLeft(int hot) const {
    const bool automatic = !m_automaticText.isEmpty();
    const int n = int(m_extraTexts.size());
    const int lastCell = m_cellCount - 1;
    // Checks the cell on the way: in an empty grid lastCell is -1, which comes out as None.
    auto cellOf = [this](int cell) { return CellIndex(RowOf(cell), ColumnOf(cell)); };
    if (hot == CoolElement::None || hot == CoolElement::Automatic)
        return n > 0 ? CellIndex(LastExtra(), 0) : cellOf(lastCell);
    if (hot >= CoolElement::FirstExtra)
        return hot > CoolElement::FirstExtra ? CellIndex(hot - 1, 0) : cellOf(lastCell);
    const int r = RowOf(hot), c = ColumnOf(hot);
    if (c > 0) return CellIndex(r, c - 1);
    // Rows above the last are full, so their last column exists: with 8 columns, 16 leads to 15.
    if (r > 0) return CellIndex(r - 1, m_columns - 1);
    if (automatic) return CoolElement::Automatic;
    return n > 0 ? CellIndex(LastExtra(), 0) : cellOf(lastCell);
}

void CCoolComboPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
        SetHot(NextDown(m_hot));
        break;
    case Qt::Key_Up:
        SetHot(NextUp(m_hot));
        break;
    case Qt::Key_Right:
        SetHot(NextRight(m_hot));
        break;
    case Qt::Key_Left:
        SetHot(NextLeft(m_hot));
        break;
    case Qt::Key_Escape:
        // On a torn-off popup this reports the cancel but leaves the window open.
        EndPopup(CCN_CANCEL);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndPopup(CCN_SELECT);
        break;
    default:
        CWndT<QWidget>::keyPressEvent(event);
        break;
    }
}

// ---- Painting -------------------------------------------------------------------------------------------

void CCoolComboPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background goes first and the raised edge last, so neither the bar nor an element can
    // cover the window's border.
    FillSolidRect(painter, CRect(0, 0, width(), height()), GetSysColor(COLOR_BTNFACE));
    if (m_tearOff) FillSolidRect(painter, m_barRect, GetSysColor(COLOR_HIGHLIGHT));
    if (!m_automaticText.isEmpty()) DrawElement(painter, CoolElement::Automatic);
    for (int i = 0; i < m_cellCount; ++i)
        DrawElement(painter, i);
    if (!m_extraTexts.isEmpty()) {
        const CRect& s = m_separatorRect;
        // A dark line directly above a light one looks like an engraved groove; the separator is 2
        // pixels high for these two.
        FillSolidRect(painter, CRect(s.left, s.top, s.right, s.top + 1), GetSysColor(COLOR_BTNSHADOW));
        FillSolidRect(painter, CRect(s.left, s.top + 1, s.right, s.top + 2), GetSysColor(COLOR_BTNHIGHLIGHT));
        for (int k = 0; k < int(m_extraTexts.size()); ++k)
            DrawElement(painter, CoolElement::FirstExtra + k);
    }
    DrawEdge(painter, CRect(0, 0, width(), height()), EdgeKind::Raised);
}

void CCoolComboPopup::DrawElement(QPainter& painter, int element) {
    const CRect r = GetElementRect(element);
    if (r.IsRectEmpty()) return;
    const bool isCell = element >= 0 && element < CoolElement::FirstExtra;
    // A disabled cell shows neither as hot nor as selected, even when its index is stored as such.
    const bool choosable = !isCell || IsItemEnabled(element);
    const bool selected = element == m_selected && choosable;
    const bool hot = element == m_hot && choosable;
    // The lighter face marks a selection the mouse is not on. When an element is both selected and
    // hot, the plain face is used and the sunken edge wins over the raised one.
    FillSolidRect(painter, r, GetSysColor(selected && !hot ? COLOR_3DLIGHT : COLOR_BTNFACE));
    if (selected)
        DrawEdge(painter, r, EdgeKind::ThinSunken);
    else if (hot)
        DrawEdge(painter, r, EdgeKind::ThinRaised);
    if (isCell) {
        CRect inner = r;
        // Keeps the picture off the one-pixel edge just drawn.
        inner.DeflateRect(1, 1);
        DrawCell(painter, element, inner);
        return;
    }
    const QString text = element == CoolElement::Automatic
                             ? m_automaticText
                             : m_extraTexts.value(element - CoolElement::FirstExtra);
    painter.setFont(m_font);
    painter.setPen(QColor(ToRgb(GetSysColor(COLOR_BTNTEXT))));
    painter.drawText(ToRect(r), Qt::AlignCenter | Qt::TextSingleLine, text);
    if (element == CoolElement::Automatic) {
        CRect frame = r;
        frame.DeflateRect(m_edge.cx + 1, m_edge.cy + 1);
        FrameRect(painter, frame, GetSysColor(COLOR_BTNSHADOW));
    }
}

void CCoolComboPopup::DrawCell(QPainter& painter, int cell, const CRect& rect) {
    // The cell count can come from CoolPopupArgs::count or SetCellCount, so a cell may have no
    // image; it then stays blank.
    if (cell >= m_images.GetImageCount()) return;
    const CSize size = m_images.GetImageSize();
    const int x = rect.left + 1, y = rect.top + (rect.Height() - size.cy) / 2;
    if (IsItemEnabled(cell))
        m_images.Draw(painter, cell, CPoint(x, y));
    else
        DrawDisabledImage(painter, m_images, cell, x, y, GetSysColor(COLOR_BTNHIGHLIGHT),
                          GetSysColor(COLOR_BTNSHADOW));
}
