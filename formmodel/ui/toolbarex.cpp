/*
 * Lays out and paints a flat tool bar and tracks the button under the pointer. Painting reads the
 * pointer position afresh into m_cursor and derives each button's border from it; m_hotButton
 * takes no part in painting and picks the items to invalidate. Mouse moves set the hot button and
 * restart a one-shot timer, which clears it once the pointer has gone. One ToolBarCustomDraw
 * record passes through all stages of a paint, so the answer to an earlier stage decides which
 * later ones are sent.
 */
#include "formmodel/ui/toolbarex.h"

#include <QCursor>
#include <QMargins>
#include <QPainter>

#include "formmodel/ui/dropdownmetrics.h"
#include "platform/docking/barpainting.h"
#include "platform/framework/gdi/syscolor.h"

namespace {

// The gripper's two bars and the gap after them.
constexpr int kGripperSpace = 12;
// From this inset the two bars cover 4 to 7 and 7 to 10 along the bar, inside the 12 pixels that
// OnNcCalcSize adds; the two constants must change together.
constexpr int kGripperInset = 4;

} // namespace

// The parent given here stays the receiver of the custom draw notifications, even if the bar gets
// another parent later.
CToolBarEx::CToolBarEx(QWidget* parent) : CToolBar(parent), m_parentWindow(parent) {
    OnSysColorChange();
    setFont(GetDefaultGuiFont());
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kHoverMilliseconds);
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] { OnHoverTimer(); });
    ComputeOffsets();
    RecalcLayout();
}

void CToolBarEx::SetFlat(bool flat) {
    m_flat = flat;
    if (!flat) m_hoverTimer.stop();
    // The margin for the gripper depends on m_flat, so the layout has to be computed again.
    RecalcLayout();
}

void CToolBarEx::OnSysColorChange() {
    m_face = GetSysColor(COLOR_BTNFACE);
    m_highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_shadow = GetSysColor(COLOR_BTNSHADOW);
    m_light = GetSysColor(COLOR_3DLIGHT);
    // Keeps the background of a checked button distinct where the system gives both colours the
    // same value.
    if (m_light == m_face) m_light = m_highlight;
    update();
}

bool CToolBarEx::SetSizes(CSize button, CSize image) {
    if (!CToolBar::SetSizes(button, image)) return false;
    ComputeOffsets();
    return true;
}

void CToolBarEx::ComputeOffsets() {
    m_imageX = (GetButtonSize().cx - GetBitmapSize().cx) / 2;
    // A button 22 high with an image 15 high gives (22 - 15) / 2 = 3; the odd pixel falls below
    // the image.
    m_imageY = (GetButtonSize().cy - GetBitmapSize().cy) / 2;
}

// ---- Non-client area --------------------------------------------------------------------------------------

void CToolBarEx::OnNcCalcSize(QMargins& margins) {
    CToolBar::OnNcCalcSize(margins);
    if (!m_flat) return;
    if (IsHorizontal())
        margins.setLeft(margins.left() + kGripperSpace);
    else
        margins.setTop(margins.top() + kGripperSpace);
}

void CToolBarEx::OnNcPaint(QPainter& painter) {
    CToolBar::OnNcPaint(painter);
    if (m_flat) DrawGripper(painter);
}

// Works in widget coordinates, as the gripper lies in the non-client margin.
void CToolBarEx::DrawGripper(QPainter& painter) {
    if (IsFloating()) return;
    CRect r(0, 0, width(), height());
    r.DeflateRect(kGripperInset, kGripperInset);
    for (int bar = 0; bar < 2; ++bar) {
        if (IsHorizontal())
            Draw3dRect(painter, CRect(r.left + 3 * bar, r.top, r.left + 3 * bar + 3, r.bottom), m_highlight,
                       m_shadow);
        else
            Draw3dRect(painter, CRect(r.left, r.top + 3 * bar, r.right, r.top + 3 * bar + 3), m_highlight,
                       m_shadow);
    }
}

// ---- Painting -------------------------------------------------------------------------------------------

LRESULT CToolBarEx::SendCustomDraw(ToolBarCustomDraw& draw, DWORD stage) {
    draw.nmcd.dwDrawStage = stage;
    // The target is null when no parent was given or it has been destroyed; the default answer
    // then makes the bar draw everything itself.
    return draw.target ? SendNotify(draw.target, draw.nmcd.hdr) : CDRF_DODEFAULT;
}

void CToolBarEx::OnPaintButtons(QPainter& painter, const QRegion& update) {
    if (!m_flat || GetImageList().IsEmpty()) {
        CToolBar::OnPaintButtons(painter, update);
        return;
    }
    FillSolidRect(painter, CRect(0, 0, width(), height()), m_face);
    // The pointer may have moved since the last mouse event, and DrawButton tests its item against
    // this position.
    m_cursor = CursorClient();
    painter.setFont(font());
    ToolBarCustomDraw draw;
    draw.target = m_parentWindow.data();
    draw.nmcd.hdr.hwndFrom = this;
    draw.nmcd.hdr.idFrom = std::uintptr_t(GetDlgCtrlID(this));
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    draw.nmcd.hdc = &painter;
    draw.nmcd.rc = CRect(0, 0, width(), height());
    draw.prePaintAnswer = SendCustomDraw(draw, CDDS_PREPAINT);
    for (int i = 0; i < GetCount(); ++i) {
        const TBBUTTON b = GetButton(i);
        const CRect r = GetItemRect(i);
        if ((b.fsState & TBSTATE_HIDDEN) || r.IsRectEmpty()) continue;
        if (b.fsStyle & TBSTYLE_SEP) {
            if (!((b.fsState & TBSTATE_WRAP) && IsFloating())) DrawSeparator(painter, r);
            continue;
        }
        if (update.intersects(QRect(r.left, r.top, r.Width(), r.Height()))) DrawButton(painter, i, draw);
    }
    // DrawButton leaves the last item's rectangle, id and state in the shared record; the closing
    // stage stands for the whole bar again.
    draw.nmcd.rc = CRect(0, 0, width(), height());
    draw.nmcd.dwItemId = 0;
    draw.nmcd.uItemState = 0;
    if (draw.prePaintAnswer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(draw, CDDS_POSTPAINT);
}

void CToolBarEx::DrawButton(QPainter& painter, int index, ToolBarCustomDraw& draw) {
    const TBBUTTON b = GetButton(index);
    const CRect r = GetItemRect(index);
    const bool pressed = (b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
    const bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    const bool hover = r.PtInRect(m_cursor);
    // Taken from the item's own width, which may differ from the button size. An item 23 wide with
    // an image 16 wide gives 3, and the one-pixel shift of a pressed button makes it 4.
    const int xOffset = (r.Width() - GetBitmapSize().cx) / 2;
    const COLORREF background = pressed && !hover ? m_light : m_face;
    // The record still holds the previous button's answer, which could otherwise cause a
    // post-paint stage that was not requested for this one.
    draw.itemAnswer = CDRF_DODEFAULT;
    if (draw.prePaintAnswer & CDRF_NOTIFYITEMDRAW) {
        draw.nmcd.rc = r;
        draw.nmcd.dwItemId = b.idCommand;
        draw.nmcd.uItemState = (enabled ? 0 : CDIS_DISABLED) | (pressed ? CDIS_CHECKED : 0);
        draw.itemAnswer = SendCustomDraw(draw, CDDS_ITEMPREPAINT);
        // Leaving here skips the item's post-paint stage too.
        if (draw.itemAnswer & CDRF_SKIPDEFAULT) return;
    }
    FillSolidRect(painter, r, background);
    if (pressed) {
        Draw3dRect(painter, r, m_shadow, m_highlight);
        if (!hover) {
            CRect inner = r;
            inner.DeflateRect(1, 1);
            FrameRect(painter, inner, m_face);
        }
    } else if (hover && enabled) {
        Draw3dRect(painter, r, m_highlight, m_shadow);
    } else if (enabled) {
        FrameRect(painter, r, m_face);
    }
    const int p = pressed ? 1 : 0;
    const int x = r.left + xOffset + p, y = r.top + m_imageY + p;
    if (enabled)
        GetImageList().Draw(painter, b.iBitmap, CPoint(x, y));
    else
        DrawDisabledImage(painter, GetImageList(), b.iBitmap, x, y, m_highlight, m_shadow);
    if (draw.itemAnswer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(draw, CDDS_ITEMPOSTPAINT);
}

void CToolBarEx::DrawSeparator(QPainter& painter, const CRect& rect) {
    if (IsHorizontal()) {
        if (rect.Width() > kWidestEtchedSeparator) return;
        // The line is two pixels thick, shadow then highlight: an item from 100 to 108 has its
        // centre at 104 and its line from 103 to 105.
        const int centre = rect.left + rect.Width() / 2;
        Draw3dRect(painter, CRect(centre - 1, rect.top, centre + 1, rect.bottom), m_shadow, m_highlight);
    } else {
        if (rect.Height() > kWidestEtchedSeparator) return;
        const int centre = rect.top + rect.Height() / 2;
        Draw3dRect(painter, CRect(rect.left, centre - 1, rect.right, centre + 1), m_shadow, m_highlight);
    }
}

// ---- Hot tracking -----------------------------------------------------------------------------------------

void CToolBarEx::OnBarMouseMove(CPoint client) {
    m_cursor = client;
    if (!m_flat) return;
    for (int i = 0; i < GetCount(); ++i) {
        const TBBUTTON b = GetButton(i);
        if ((b.fsStyle & TBSTYLE_SEP) || !(b.fsState & TBSTATE_ENABLED)) continue;
        const bool inside = GetItemRect(i).PtInRect(client);
        if (inside && m_hotButton != i) {
            const int old = m_hotButton;
            m_hotButton = i;
            InvalidateItem(i);
            if (old >= 0) InvalidateItem(old);
        } else if (!inside && m_hotButton == i) {
            // The index stays until OnHoverTimer clears it or another button replaces it; the
            // repaint alone drops the border, because DrawButton goes by the pointer.
            InvalidateItem(i);
        }
    }
    // Starting a running timer restarts it, so it fires 250 ms after the last move and notices a
    // pointer that left the bar without another mouse event.
    m_hoverTimer.start();
}

CPoint CToolBarEx::CursorClient() const {
    const QPoint p = mapFromGlobal(QCursor::pos());
    const CPoint o = ClientOrigin();
    // The test covers the whole widget, margins included, before the client origin is taken off.
    // Over the gripper a coordinate can be negative: 5 with an origin of 12 gives -7.
    return rect().contains(p) ? CPoint(p.x() - o.x, p.y() - o.y) : CPoint(-1, -1);
}

void CToolBarEx::OnHoverTimer() {
    m_cursor = CursorClient();
    if (m_hotButton >= 0 && !GetItemRect(m_hotButton).PtInRect(m_cursor)) {
        InvalidateItem(m_hotButton);
        m_hotButton = -1;
    }
}
