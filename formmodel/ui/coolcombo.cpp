/*
 * Runs a two-part button: mouse events set the hot, pressed and dropped flags, and painting
 * derives the whole look from them. Pressing the arrow opens or closes the popup; clicking the
 * face steps to the next item. Popup reports and the control's own steps both arrive as WM_NOTIFY
 * in OnNotify, which calls one virtual handler per code. The handler updates the selection or
 * flags first and then passes the code on to the owner, so the owner sees the new state.
 */
#include "formmodel/ui/coolcombo.h"

#include <QMouseEvent>
#include <QPainter>

#include "formmodel/ui/controlfaces.h"
#include "formmodel/ui/coolcombopopup.h"
#include "formmodel/ui/dropdownmetrics.h"
#include "platform/docking/barpainting.h"
#include "platform/framework/gdi/syscolor.h"

namespace {

CPoint PointOf(const QMouseEvent* event) {
    return CPoint(int(event->position().x()), int(event->position().y()));
}

} // namespace

void DitherRect(QPainter& painter, const CRect& rect, COLORREF colour) {
    const QColor c(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    painter.save();
    painter.setPen(c);
    // The start column is shifted by one when left + y is even, so that x + y is odd for each
    // point drawn. With left 0, row 0 starts at x = 1 and row 1 at x = 0.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left + ((rect.left + y + 1) & 1); x < rect.right; x += 2)
            painter.drawPoint(x, y);
    painter.restore();
}

CCoolCombo::CCoolCombo(QWidget* parent) : CWndT<QWidget>(parent) {
    // Qt does not erase the background for an opaque widget, so DrawItem has to paint it. Mouse
    // tracking delivers moves without a pressed button, which the hot look needs.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    OnMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) {
        LRESULT result = 0;
        OnNotify(*reinterpret_cast<NMHDR*>(lParam), &result);
        return result;
    });
    CalcRects();
}

CCoolCombo::~CCoolCombo() {
    // An attached popup goes with its control; a torn-off one stays and reports to nobody.
    if (!m_popup) return;
    m_popup->ForgetOwner(); // nothing reports to a control that is going
    if (!m_popup->IsTornOff()) m_popup->DestroyWindow();
}

bool CCoolCombo::LoadImages(const QImage& strip, int width, COLORREF mask) {
    CImageStrip images(strip, width, mask);
    if (images.IsEmpty()) return false;
    SetImageList(images);
    return true;
}

void CCoolCombo::SetImageList(const CImageStrip& images) {
    m_images = images;
    // The new image count overrides any count set earlier with SetItemCount.
    m_itemCount = images.GetImageCount();
    update();
}

BOOL CCoolCombo::SetFaceImage(const QImage& strip, int width, int index, COLORREF mask) {
    const CImageStrip images(strip, width, mask);
    if (images.IsEmpty() || index < 0 || index >= images.GetImageCount()) return FALSE;
    m_face = images.Extract(index);
    update();
    return TRUE;
}

void CCoolCombo::SetCurSel(int value) {
    const bool changed = value != m_selection;
    m_selection = value;
    if (changed) update();
    // An open popup is told even when the value is unchanged, so its mark follows the control.
    if (m_popup) m_popup->SetSelected(value);
}

void CCoolCombo::SetDisplayStyle(bool flat) {
    m_flat = flat;
    update();
}

void CCoolCombo::CalcRects() {
    const int w = width(), h = height();
    // The arrow takes about two thirds of the height but at most a third of the width. At 60 by 22
    // this is min(40 / 3, 58 / 3) = 13, so the button spans x 47 to 60 and the face 0 to 47.
    const int arrow = std::min((2 * h - 4) / 3, (w - 2) / 3);
    m_buttonRect = CRect(w - arrow, 0, w, h);
    m_faceRect = CRect(0, 0, w - arrow, h);
}

CSize CCoolCombo::EdgeSize() const {
    return m_flat ? CSize(1, 1) : GetDropDownMetrics().edge;
}

// Selection and images are not filled in here; DropDown adds them for its own popup.
CoolPopupArgs CCoolCombo::PopupArgs() {
    CoolPopupArgs args;
    args.screenPos = mapToGlobal(QPoint(0, height()));
    args.owner = this;
    args.count = m_itemCount;
    args.columns = m_columns;
    args.tearOff = m_tearOff;
    args.automaticText = m_automaticText;
    args.extraTexts = m_extraTexts;
    args.title = m_title;
    return args;
}

CCoolComboPopup* CCoolCombo::GetPopup() const {
    return m_popup.data();
}

void CCoolCombo::RememberPopup(CCoolComboPopup* popup) {
    m_popup = popup;
}

LRESULT CCoolCombo::Send(QObject* target, UINT code, int value) {
    // The record lives on the stack, so a receiver must not keep a pointer to it after the call.
    NMCOOLCOMBO record;
    record.hdr.hwndFrom = this;
    record.hdr.idFrom = std::uintptr_t(GetDlgCtrlID(this));
    record.hdr.code = code;
    record.sender = this;
    record.value = value;
    return SendNotify(target, record.hdr);
}

LRESULT CCoolCombo::NotifyOwner(UINT code, int value) {
    // The owner is held weakly: once it is destroyed, notifications go to the parent again, and
    // without a parent the result is 0.
    QObject* target = m_owner ? m_owner.data() : parent();
    return target ? Send(target, code, value) : 0;
}

// Goes through the WM_NOTIFY handler set in the constructor, so a step made on the face takes the
// same path as a choice in the popup.
LRESULT CCoolCombo::NotifySelf(UINT code, int value) {
    return Send(this, code, value);
}

// ---- Popup ------------------------------------------------------------------------------------------------

void CCoolCombo::DropDown() {
    // A call while a popup is remembered only closes it, so DropDown works as a toggle.
    if (m_popup) {
        ClosePopup();
        return;
    }
    CoolPopupArgs args = PopupArgs();
    args.selection = m_selection;
    args.images = m_images.IsEmpty() ? nullptr : &m_images;
    auto* popup = new CCoolComboPopup;
    // The popup is remembered before it is created, so handlers that run while it opens already
    // find it in m_popup.
    RememberPopup(popup);
    popup->InitDefaults();
    if (!popup->Create(args)) popup->DestroyWindow();
}

void CCoolCombo::ClosePopup() {
    if (m_popup) m_popup->DestroyWindow();
    m_popup = nullptr;
}

void CCoolCombo::OnFaceClick() {
    // Steps through the items and wraps at the end. With 5 items, 2 leads to 3, and 4 leads to
    // Automatic if it has a text, else to 0. Automatic leads to 0. Indeterminate, None and the
    // extra rows do nothing.
    const int s = m_selection, n = m_itemCount;
    if (s == CoolElement::Automatic)
        NotifySelf(CCN_SELECT, 0);
    else if (s >= 0 && s < n - 1)
        NotifySelf(CCN_SELECT, s + 1);
    else if (s == n - 1 && n > 0) {
        if (!m_automaticText.isEmpty())
            NotifySelf(CCN_AUTOMATIC, 0);
        else
            NotifySelf(CCN_SELECT, 0);
    }
}

bool CCoolCombo::OnNotify(const NMHDR& header, LRESULT* result) {
    // Accepts reports with the popup's id and those the control sent to itself.
    if (header.idFrom != std::uintptr_t(kCoolPopupId) && header.hwndFrom != this) return false;
    // The range check comes before the cast, which relies on the header being the first member of
    // an NMCOOLCOMBO. CPN_CUSTOMCOLOURS (1985) lies above the range and gives false here, so an
    // override has to handle it.
    if (header.code < CCN_HOTITEM || header.code > CCN_TORNOFF) return false;
    const auto& record = reinterpret_cast<const NMCOOLCOMBO&>(header);
    // Set only while a handler runs, so that OnPopupClosed can tell which popup is reporting.
    m_notifySender = record.sender;
    LRESULT r = 0;
    switch (header.code) {
    case CCN_HOTITEM:
        r = OnHotItem(record.value);
        break;
    case CCN_DROPPED:
        r = OnPopupShown();
        break;
    case CCN_CLOSED:
        r = OnPopupClosed();
        break;
    case CCN_SELECT:
        r = OnItemChosen(record.value);
        break;
    case CCN_CANCEL:
        r = OnPopupCancelled();
        break;
    case CCN_AUTOMATIC:
        r = OnAutomaticChosen();
        break;
    case CCN_EXTRA:
        r = OnExtraChosen(record.value);
        break;
    case CCN_TORNOFF:
        r = OnTornOff();
        break;
    default:
        break;
    }
    m_notifySender = nullptr;
    if (result) *result = r;
    return true;
}

LRESULT CCoolCombo::OnHotItem(int value) {
    return NotifyOwner(CCN_HOTITEM, value);
}

LRESULT CCoolCombo::OnPopupShown() {
    return NotifyOwner(CCN_DROPPED, 0);
}

LRESULT CCoolCombo::OnPopupClosed() {
    // Only the remembered popup's closing forgets it (an older one may report late).
    if (!m_popup || m_notifySender == m_popup.data()) m_popup = nullptr;
    m_dropped = false;
    m_hot = false;
    update();
    return NotifyOwner(CCN_CLOSED, 0);
}

LRESULT CCoolCombo::OnItemChosen(int index) {
    // A negative index changes nothing and is not passed on to the owner.
    if (index < 0) return 0;
    SetCurSel(index);
    return NotifyOwner(CCN_SELECT, index);
}

LRESULT CCoolCombo::OnPopupCancelled() {
    return NotifyOwner(CCN_CANCEL, 0);
}

LRESULT CCoolCombo::OnAutomaticChosen() {
    SetCurSel(CoolElement::Automatic);
    return NotifyOwner(CCN_AUTOMATIC, 0);
}

LRESULT CCoolCombo::OnExtraChosen(int index) {
    // Row 2 is stored as selection 1002, while the owner receives the plain 2.
    SetCurSel(CoolElement::FirstExtra + index);
    return NotifyOwner(CCN_EXTRA, index);
}

// Ends the dropped look but keeps m_popup, so the next press on the arrow closes the torn-off
// popup instead of opening a second one.
LRESULT CCoolCombo::OnTornOff() {
    m_dropped = false;
    m_hot = false;
    update();
    return NotifyOwner(CCN_TORNOFF, 0);
}

// ---- Mouse ----------------------------------------------------------------------------------------------

void CCoolCombo::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled() || event->button() != Qt::LeftButton) return;
    const CPoint p = PointOf(event);
    if (m_popup && m_buttonRect.PtInRect(p)) {
        // Closing waits for the release; returning here keeps this press from reaching DropDown.
        m_closeOnRelease = true;
        return;
    }
    if (m_faceRect.PtInRect(p)) {
        m_facePressed = m_facePressedInside = true;
        repaint();
    } else if (m_buttonRect.PtInRect(p)) {
        m_dropped = m_hot = true;
        // Paints at once, so the arrow looks pressed before the popup opens.
        repaint();
        DropDown();
    }
}

void CCoolCombo::mouseMoveEvent(QMouseEvent* event) {
    const CPoint p = PointOf(event);
    // While the face is held, only the pressed look follows the pointer; the hot flag stays as it
    // is.
    if (m_facePressed) {
        const bool inside = m_faceRect.PtInRect(p);
        if (inside != m_facePressedInside) {
            m_facePressedInside = inside;
            repaint();
        }
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    // The hot flag is frozen while the popup is down, so the control stays highlighted when the
    // pointer moves into the popup.
    if (inside != m_hot && !m_dropped) {
        m_hot = inside;
        if (m_flat) update();
    }
}

void CCoolCombo::enterEvent(QEnterEvent* event) {
    CWndT<QWidget>::enterEvent(event);
    if (!m_hot && !m_facePressed) {
        m_hot = true;
        if (m_flat) update();
    }
}

void CCoolCombo::leaveEvent(QEvent* event) {
    CWndT<QWidget>::leaveEvent(event);
    if (m_hot && !m_dropped && !m_facePressed) {
        m_hot = false;
        if (m_flat) update();
    }
}

void CCoolCombo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (m_closeOnRelease) {
        ClosePopup();
        m_closeOnRelease = false;
    }
    // A click counts only if press and release both fall on the face. It is worked out before the
    // flags are cleared, and the step runs last, after the released look is painted.
    const bool click = m_facePressed && m_faceRect.PtInRect(PointOf(event));
    m_facePressed = m_facePressedInside = false;
    m_hot = false;
    repaint();
    if (click) OnFaceClick();
}

// ---- Painting -------------------------------------------------------------------------------------------

void CCoolCombo::resizeEvent(QResizeEvent* event) {
    CWndT<QWidget>::resizeEvent(event);
    CalcRects();
}

void CCoolCombo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawItem(painter);
}

void CCoolCombo::DrawItem(QPainter& painter) {
    const CSize e = EdgeSize();
    const bool enabled = isEnabled();
    CRect button = m_buttonRect;
    // The flat button is drawn one pixel larger on each side and clipped to its real rectangle,
    // which cuts off the outer pixel of the arrow's frame. The thin edge below is then drawn in
    // its place.
    if (m_flat) button.InflateRect(e.cx, e.cy);
    painter.save();
    painter.setClipRect(
        QRect(m_buttonRect.left, m_buttonRect.top, m_buttonRect.Width(), m_buttonRect.Height()));
    DrawScrollDownArrow(painter, button, {m_dropped, m_flat && !m_dropped, !enabled});
    painter.restore();
    if (m_flat) {
        if (m_dropped)
            DrawEdge(painter, m_buttonRect, EdgeKind::ThinSunken);
        else if (m_hot)
            DrawEdge(painter, m_buttonRect, EdgeKind::ThinRaised);
        else
            FrameRect(painter, m_buttonRect, GetSysColor(COLOR_BTNFACE));
    }
    DrawFaceEdge(painter, e);
    CRect face = m_faceRect;
    face.DeflateRect(e.cx, e.cy);
    const bool indeterminate = m_selection == CoolElement::Indeterminate && enabled;
    FillSolidRect(painter, face, GetSysColor(indeterminate ? COLOR_3DLIGHT : COLOR_BTNFACE));
    DrawFace(painter, face);
}

void CCoolCombo::DrawFaceEdge(QPainter& painter, const CSize& edge) {
    const bool enabled = isEnabled();
    const bool pressed = m_facePressedInside && enabled;
    // A flat face is raised when hot, when dropped, or when held with the pointer dragged off it;
    // otherwise a frame in the face colour wipes out the earlier edge.
    const bool raised = m_flat ? (m_hot || m_dropped || (m_facePressed && !m_facePressedInside)) : true;
    if (!enabled || (!pressed && !raised)) {
        if (m_flat) FrameRect(painter, m_faceRect, GetSysColor(COLOR_BTNFACE));
        return;
    }
    (void)edge;
    if (m_flat)
        DrawEdge(painter, m_faceRect, pressed ? EdgeKind::ThinSunken : EdgeKind::ThinRaised);
    else
        DrawEdge(painter, m_faceRect, pressed ? EdgeKind::Sunken : EdgeKind::Raised);
}

void CCoolCombo::DrawFace(QPainter& painter, const CRect& rect) {
    const CSize e = GetDropDownMetrics().edge;
    CRect clip = rect;
    clip.DeflateRect(e.cx, e.cy);
    painter.save();
    painter.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
    const bool enabled = isEnabled();
    const CImageStrip* images = nullptr;
    int index = 0;
    // The selected item's image is used only when enabled and in range, so extra rows, Automatic
    // and a disabled control fall back to the face image, which is a strip of one at index 0.
    if (m_showSelection && enabled && m_selection >= 0 && m_selection < m_images.GetImageCount()) {
        images = &m_images;
        index = m_selection;
    } else if (!m_face.IsEmpty()) {
        images = &m_face;
    }
    if (images) {
        const CSize size = images->GetImageSize();
        // Centres the image in rect, so a 16 wide image in a 40 wide rect starts 12 from its left.
        // A larger image gets a negative offset and is cut by the clip on both sides.
        const int x = rect.left + (rect.Width() - size.cx) / 2, y = rect.top + (rect.Height() - size.cy) / 2;
        if (enabled)
            images->Draw(painter, index, CPoint(x, y));
        else
            DrawDisabledImage(painter, *images, index, x, y, GetSysColor(COLOR_BTNHIGHLIGHT),
                              GetSysColor(COLOR_BTNSHADOW));
    }
    painter.restore();
    // The dither comes after the restore because it has to cover the whole rect, image included,
    // and not just the clipped inner part.
    if (m_selection == CoolElement::Indeterminate && enabled)
        DitherRect(painter, rect, GetSysColor(COLOR_3DLIGHT));
}
