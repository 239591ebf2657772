/*
 * Keeps the buttons as a list of records and derives from it a parallel list of rectangles, which
 * painting, hit testing and invalidation all read. Changes that move buttons go through
 * RecalcLayout, which also refreshes the margins and the size hint; other state changes repaint
 * one item. A left press marks a button, moves show or lift it, and the release runs its command
 * through the router of the command actions. The update handlers then set the enabled and checked
 * bits again.
 */
#include "platform/docking/toolbar.h"

#include <QMargins>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/docking/barpainting.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/menus.h"

CToolBar::CToolBar(QWidget* parent) : CWndT<QWidget>(parent) {
    // Without tracking, Qt sends moves only while a button is held, and OnBarMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    // Qt no longer clears the background, so OnNcPaint and OnPaintButtons together have to cover
    // the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // During construction the virtual OnNcCalcSize resolves to this class's version; margins of a
    // derived bar take effect only at a later RecalcLayout.
    RecalcLayout();
}

// Separators take no image number: ids {100, 0, 101} give image 0, a gap 6 pixels wide and image
// 1.
void CToolBar::SetButtons(const std::vector<UINT>& ids) {
    m_buttons.clear();
    int image = 0;
    for (UINT id : ids) {
        TBBUTTON b;
        b.idCommand = id;
        if (id == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            b.iBitmap = kDefaultSeparatorWidth;
        } else {
            b.iBitmap = image++;
        }
        m_buttons.push_back(b);
    }
    RecalcLayout();
}

// An index out of range gives a default record, with id 0 and the enabled state, so callers that
// must tell the difference check the index first.
TBBUTTON CToolBar::GetButton(int index) const {
    return index >= 0 && index < GetCount() ? m_buttons[size_t(index)] : TBBUTTON{};
}

UINT CToolBar::GetItemID(int index) const {
    return GetButton(index).idCommand;
}

// The first match wins, and since separators carry id 0, looking for 0 finds the first separator.
int CToolBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[size_t(i)].idCommand == id) return i;
    return -1;
}

bool CToolBar::SetButtonInfo(int index, UINT id, BYTE style, int image) {
    if (index < 0 || index >= GetCount()) return false;
    TBBUTTON& b = m_buttons[size_t(index)];
    b.idCommand = id;
    b.fsStyle = style;
    b.iBitmap = image;
    RecalcLayout();
    return true;
}

BYTE CToolBar::GetButtonState(int index) const {
    return GetButton(index).fsState;
}

bool CToolBar::SetButtonState(int index, BYTE state) {
    if (index < 0 || index >= GetCount()) return false;
    const BYTE old = m_buttons[size_t(index)].fsState;
    m_buttons[size_t(index)].fsState = state;
    // The exclusive or leaves just the bits that changed. Hiding or wrapping moves other buttons
    // and needs a new layout, while a change from 0x04 to 0x06 (pressed) repaints this item alone.
    if ((old ^ state) & (TBSTATE_HIDDEN | TBSTATE_WRAP))
        RecalcLayout();
    else if (old != state)
        InvalidateItem(index);
    return true;
}

bool CToolBar::IsButtonEnabled(int index) const {
    return (GetButtonState(index) & TBSTATE_ENABLED) != 0;
}

bool CToolBar::SetSizes(CSize button, CSize image) {
    if (button.cx <= 0 || button.cy <= 0 || image.cx <= 0 || image.cy <= 0) return false;
    m_buttonSize = button;
    m_imageSize = image;
    RecalcLayout();
    return true;
}

bool CToolBar::SetBitmap(const QImage& strip, COLORREF mask) {
    // The strip is cut by the image width in force now, so SetSizes has to come before SetBitmap.
    // A strip that yields no images leaves the old ones in place.
    CImageStrip images(strip, m_imageSize.cx, mask);
    if (images.IsEmpty()) return false;
    m_images = images;
    update();
    return true;
}

CRect CToolBar::GetItemRect(int index) const {
    return index >= 0 && index < int(m_rects.size()) ? m_rects[size_t(index)] : CRect();
}

// Separators count as hits, so callers that want buttons only must test the style; hidden items
// have empty rectangles and are passed over.
int CToolBar::HitTest(CPoint client) const {
    for (int i = 0; i < int(m_rects.size()); ++i)
        if (m_rects[size_t(i)].PtInRect(client)) return i;
    return -1;
}

CPoint CToolBar::ClientOrigin() const {
    const QMargins m = contentsMargins();
    return CPoint(m.left(), m.top());
}

void CToolBar::SetHorizontal(bool horizontal) {
    m_horizontal = horizontal;
    RecalcLayout();
}

void CToolBar::SetFloating(bool floating) {
    if (m_floating == floating) return;
    m_floating = floating;
    // Changing the window flag makes Qt hide the widget, so its visibility is read beforehand and
    // restored at the end.
    const bool shown = isVisible();
    setWindowFlag(Qt::Tool, floating);
    RecalcLayout();
    if (shown) show();
}

QSize CToolBar::sizeHint() const {
    const QMargins m = contentsMargins();
    return QSize(m_extent.cx + m.left() + m.right(), m_extent.cy + m.top() + m.bottom());
}

// Lays the items out from (0, 2). With 23 by 22 buttons in a horizontal bar and the wrap bit on
// the second of three, they start at (0, 2), (23, 2) and (0, 24), and the extent is 46 by 48 with
// the bottom border.
void CToolBar::RecalcLayout() {
    m_rects.assign(m_buttons.size(), CRect());
    int x = 0, y = kTopBorder, rowBottom = y, right = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const TBBUTTON& b = m_buttons[i];
        // A hidden item keeps its empty rectangle, which holds the indexes parallel to m_buttons;
        // its wrap bit has no effect.
        if (b.fsState & TBSTATE_HIDDEN) continue;
        const bool sep = (b.fsStyle & TBSTYLE_SEP) != 0;
        CRect r;
        if (m_horizontal)
            r = CRect(x, y, x + (sep ? b.iBitmap : m_buttonSize.cx), y + m_buttonSize.cy);
        else
            r = CRect(0, y, m_buttonSize.cx, y + (sep ? b.iBitmap : m_buttonSize.cy));
        m_rects[i] = r;
        right = std::max(right, r.right);
        rowBottom = std::max(rowBottom, r.bottom);
        // The wrap bit belongs to the last item of a row. A vertical bar starts a new row after
        // each visible item.
        if (m_horizontal && !(b.fsState & TBSTATE_WRAP)) {
            x = r.right;
        } else {
            x = 0;
            y = rowBottom;
        }
    }
    m_extent = CSize(right, rowBottom + kBottomBorder);
    QMargins margins;
    OnNcCalcSize(margins);
    // The margins are set before the geometry update because sizeHint adds them to the extent. The
    // explicit updateGeometry is needed when the extent changed but the margins did not.
    setContentsMargins(margins);
    updateGeometry();
    update();
}

void CToolBar::InvalidateItem(int index) {
    const CRect r = GetItemRect(index);
    const CPoint o = ClientOrigin();
    if (!r.IsRectEmpty()) update(QRect(r.left + o.x, r.top + o.y, r.Width(), r.Height()));
}

void CToolBar::OnUpdateCmdUI(CCommandActions& actions) {
    CCmdTarget* router = actions.GetRouter();
    if (!router) return;
    for (int i = 0; i < GetCount(); ++i) {
        const TBBUTTON& b = m_buttons[size_t(i)];
        if (b.fsStyle & TBSTYLE_SEP) continue;
        const CCmdUI ui = router->UpdateCommand(b.idCommand);
        // Only the two bits the update handlers decide are cleared, so a refresh during a press
        // keeps the pressed, hidden and wrap bits.
        BYTE state = b.fsState & BYTE(~(TBSTATE_ENABLED | TBSTATE_CHECKED));
        if (ui.enabled) state |= TBSTATE_ENABLED;
        if (ui.checked.value_or(false)) state |= TBSTATE_CHECKED;
        SetButtonState(i, state);
    }
}

void CToolBar::UpdateCommands() {
    if (m_actions) OnUpdateCmdUI(*m_actions);
}

void CToolBar::OnNcCalcSize(QMargins& margins) {
    margins = QMargins();
}

void CToolBar::OnNcPaint(QPainter& painter) {
    const QMargins m = contentsMargins();
    const QRect all = rect();
    const QRect client = all.marginsRemoved(m);
    const QRegion frame = QRegion(all).subtracted(QRegion(client));
    for (const QRect& r : frame)
        painter.fillRect(r, QColor(ToRgb(GetSysColor(COLOR_BTNFACE))));
}

void CToolBar::OnPaintButtons(QPainter& painter, const QRegion& update) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The origin is already shifted to the client area here, so this fill can reach past it; the
    // clip set in paintEvent protects the margins.
    FillSolidRect(painter, CRect(0, 0, width(), height()), face);
    for (int i = 0; i < GetCount(); ++i) {
        const TBBUTTON& b = m_buttons[size_t(i)];
        const CRect r = GetItemRect(i);
        if (r.IsRectEmpty() || !update.intersects(QRect(r.left, r.top, r.Width(), r.Height()))) continue;
        if (b.fsStyle & TBSTYLE_SEP) continue;
        const bool down = (b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
        if (down)
            Draw3dRect(painter, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        else
            Draw3dRect(painter, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        // A 16 by 15 image in a 23 by 22 button sits 3 pixels in from the left and top, and 4 when
        // the button is down.
        const int p = down ? 1 : 0;
        const int x = r.left + (r.Width() - m_imageSize.cx) / 2 + p;
        const int y = r.top + (r.Height() - m_imageSize.cy) / 2 + p;
        if (b.fsState & TBSTATE_ENABLED)
            m_images.Draw(painter, b.iBitmap, CPoint(x, y));
        else
            DrawDisabledImage(painter, m_images, b.iBitmap, x, y, GetSysColor(COLOR_BTNHIGHLIGHT),
                              GetSysColor(COLOR_BTNSHADOW));
    }
}

void CToolBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    OnNcPaint(painter);
    const CPoint o = ClientOrigin();
    // The order matters: the margins are painted unclipped in widget coordinates, the clip is set
    // in those same coordinates, and only then does the origin move. The update region is shifted
    // the other way to match.
    painter.setClipRect(contentsRect());
    painter.translate(o.x, o.y);
    OnPaintButtons(painter, event->region().translated(-o.x, -o.y));
}

CPoint CToolBar::ToClient(const QPointF& widgetPoint) const {
    const CPoint o = ClientOrigin();
    return CPoint(int(widgetPoint.x()) - o.x, int(widgetPoint.y()) - o.y);
}

void CToolBar::mousePressEvent(QMouseEvent* event) {
    const int hit = HitTest(ToClient(event->position()));
    if (event->button() != Qt::LeftButton || hit < 0) return;
    const TBBUTTON& b = m_buttons[size_t(hit)];
    if ((b.fsStyle & TBSTYLE_SEP) || !(b.fsState & TBSTATE_ENABLED)) return;
    m_pressedButton = hit;
    SetButtonState(hit, b.fsState | TBSTATE_PRESSED);
}

void CToolBar::mouseMoveEvent(QMouseEvent* event) {
    const CPoint client = ToClient(event->position());
    // Qt keeps sending moves to the pressed widget while the button is held, so dragging off the
    // item lifts it and dragging back presses it again.
    if (m_pressedButton >= 0) {
        const BYTE state = GetButtonState(m_pressedButton);
        const bool inside = GetItemRect(m_pressedButton).PtInRect(client);
        SetButtonState(m_pressedButton,
                       inside ? BYTE(state | TBSTATE_PRESSED) : BYTE(state & ~TBSTATE_PRESSED));
    }
    OnBarMouseMove(client);
}

void CToolBar::OnBarMouseMove(CPoint client) {
    (void)client;
}

void CToolBar::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = m_pressedButton;
    // The press is ended and the button lifted before the command runs, so a handler that opens a
    // dialog or changes the bar finds no press pending.
    m_pressedButton = -1;
    if (pressed < 0) return;
    SetButtonState(pressed, GetButtonState(pressed) & BYTE(~TBSTATE_PRESSED));
    if (GetItemRect(pressed).PtInRect(ToClient(event->position()))) Execute(GetItemID(pressed));
}

void CToolBar::Execute(UINT id) {
    if (!m_actions || !m_actions->GetRouter()) return;
    m_actions->GetRouter()->ExecuteCommand(id);
    // The command may have changed what is enabled or checked, so the buttons are refreshed at
    // once.
    UpdateCommands();
}
