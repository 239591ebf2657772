/*
 * Draws the resize frame around the dialog, finds the handle or band under a point, picks the
 * matching cursor and carries a drag from press to release on top of CObjectTracker. Between drags
 * m_rect is in view coordinates. TrackHandle moves it into client coordinates by the scroll
 * offset, so that it matches the mouse points, and EndFrameTrack moves a changed rectangle back. A
 * cancelled or unchanged drag restores the rectangle saved at the start.
 */
#include "dialogeditor/ui/dlgframetracker.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <initializer_list>

#include "platform/framework/painterdc.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBandColour = RGB(128, 128, 128); // the band on a context that is not a painter's
constexpr int kPatternSize = 8;

// The 8 by 8 diagonal-line pattern (rows 0x11, 0x22, 0x44, 0x88 repeated, leftmost pixel the top bit):
// a pixel is set where (x + y) % 4 == 3. Inverted: set pixels black on white; else the other way round.
QImage MakePattern(bool inverted) {
    QImage pattern(kPatternSize, kPatternSize, QImage::Format_RGB32);
    const QRgb set = inverted ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    const QRgb clear = inverted ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    // In row 0 the pixels x = 3 and x = 7 are set, giving 00010001 or 0x11; in row 1 they are x =
    // 2 and x = 6, giving 0x22.
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x)
            pattern.setPixel(x, y, (x + y) % 4 == 3 ? set : clear);
    return pattern;
}

// Fills a logical rectangle with the inverted pattern, aligned on the device origin.
void FillBand(CDC& dc, const CRect& logical) {
    if (logical.IsRectEmpty()) return;
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    if (!painterDC) {
        dc.FillSolidRect(logical, kBandColour);
        return;
    }
    CRect device = logical;
    dc.LPtoDP(&device);
    // The mapping to device units can flip an axis, which would leave a negative width or height
    // for the QRect below.
    device.NormalizeRect();
    QPainter& painter = painterDC->GetPainter();
    painter.save();
    // A fixed brush origin makes the pattern run on without a seam from one band to the next,
    // whatever rectangle is filled. The save and restore keep this origin from affecting later
    // drawing.
    painter.setBrushOrigin(0, 0);
    painter.fillRect(QRect(device.left, device.top, device.Width(), device.Height()),
                     QBrush(MakePattern(true)));
    painter.restore();
}

// Darkens the set pixels of the pattern inside a logical rectangle, leaving the others as they are.
void HatchInside(CDC& dc, const CRect& logical) {
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    // Without a painter nothing is drawn, not even a solid fill, because that would cover the
    // content the hatch is meant to let through.
    if (!painterDC || logical.IsRectEmpty()) return;
    CRect device = logical;
    dc.LPtoDP(&device);
    device.NormalizeRect();
    // The pattern's RGB32 format has no alpha, so it is converted first; the white pixels can then
    // be made fully transparent.
    QImage mask = MakePattern(true).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x)
            if (mask.pixel(x, y) != qRgb(0, 0, 0)) mask.setPixel(x, y, qRgba(0, 0, 0, 0));
    QPainter& painter = painterDC->GetPainter();
    painter.save();
    painter.setBrushOrigin(0, 0);
    painter.fillRect(QRect(device.left, device.top, device.Width(), device.Height()), QBrush(mask));
    painter.restore();
}
constexpr int kCursorSize = 32;
constexpr int kCursorCentre = kCursorSize / 2;
constexpr int kArrowLength = 10;
constexpr int kArrowHead = 4;

// Arrows from the centre towards each direction (unit steps on each axis), black outlined in white.
QCursor ArrowsCursor(std::initializer_list<QPoint> directions) {
    QPixmap picture(kCursorSize, kCursorSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QPainterPath path;
    const QPointF centre(kCursorCentre, kCursorCentre);
    for (const QPoint& d : directions) {
        // Dividing by the length makes diagonal arrows as long as straight ones: {1, 1} becomes
        // about (0.71, 0.71), so its tip lies 10 pixels from the centre too.
        const QPointF unit = QPointF(d) / std::hypot(double(d.x()), double(d.y()));
        const QPointF tip = centre + unit * kArrowLength;
        const QPointF normal(-unit.y(), unit.x());
        path.moveTo(centre);
        path.lineTo(tip);
        // For direction {1, 0} the tip is (26, 16), and the head runs from (22, 20) to the tip and
        // on to (22, 12).
        path.moveTo(tip - unit * kArrowHead + normal * kArrowHead);
        path.lineTo(tip);
        path.lineTo(tip - unit * kArrowHead - normal * kArrowHead);
    }
    // The wide white stroke goes first; the thin black one on top leaves a white rim that keeps
    // the arrows visible on dark ground.
    painter.strokePath(path, QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.strokePath(path, QPen(Qt::black, 1));
    painter.end();
    return QCursor(picture, kCursorCentre, kCursorCentre);
}

// A pointer over a small hatched square: the band around the dialog's frame.
QCursor BorderCursor() {
    QPixmap picture(kCursorSize, kCursorSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRect square(8, 14, 12, 12);
    painter.fillRect(square, QBrush(MakePattern(true)));
    painter.setPen(Qt::black);
    painter.drawRect(square);
    const QPolygon pointer({{0, 0}, {0, 12}, {3, 9}, {6, 14}, {8, 13}, {5, 8}, {9, 8}});
    painter.setBrush(Qt::black);
    painter.setPen(Qt::white);
    painter.drawPolygon(pointer);
    painter.end();
    // The hot spot is 0, 0, the tip of the pointer, and not the centre as for the arrows.
    return QCursor(picture, 0, 0);
}
} // namespace

CDlgFrameTracker::CDlgFrameTracker() {
    m_nStyle = kFrameStyle;
}

void CDlgFrameTracker::Draw(CDC& dc) {
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (m_nStyle & (solidLine | dottedLine)) {
        const DCPen oldPen = dc.SelectPen({(m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 0, kBlack});
        // The null brush keeps Rectangle from filling the inside and wiping out the dialog drawn
        // there.
        const DCBrush oldBrush = dc.SelectBrush({BS_NULL, 0, 0});
        CRect outline = rect;
        outline.InflateRect(1, 1);
        dc.Rectangle(outline);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
    }
    if (m_nStyle & hatchInside) HatchInside(dc, CRect(rect.left + 1, rect.top + 1, rect.right, rect.bottom));
    if (m_nStyle & hatchedBorder) {
        CRect outer;
        GetTrueRect(&outer);
        // The top and bottom bands take the full outer width, corners included, so the side bands
        // cover just the height between them and no part is painted twice.
        FillBand(dc, CRect(outer.left, outer.top, outer.right, rect.top));
        FillBand(dc, CRect(outer.left, rect.bottom, outer.right, outer.bottom));
        FillBand(dc, CRect(outer.left, rect.top, rect.left, rect.bottom));
        FillBand(dc, CRect(rect.right, rect.top, outer.right, rect.bottom));
    }
    // Returning false keeps the search going, so every shown handle is painted. They come last to
    // lie on top of the band.
    FindShownHandle([&dc](int, const CRect& box) {
        dc.FillSolidRect(box, kBlack);
        return false;
    });
}

int CDlgFrameTracker::HitTestFrame(CPoint viewPoint) const {
    // Handles are tested before the outer rectangle, which would otherwise claim their points as
    // hitMiddle. Here the search stops at the first box containing the point.
    const int handle =
        FindShownHandle([viewPoint](int, const CRect& box) { return bool(box.PtInRect(viewPoint)); });
    if (handle != hitNothing) return NormalizeHit(handle);
    CRect outer;
    GetTrueRect(&outer);
    return outer.PtInRect(viewPoint) ? hitMiddle : hitNothing;
}

UINT CDlgFrameTracker::GetCursorId(CPoint viewPoint) const {
    switch (HitTestFrame(viewPoint)) {
    case hitTopLeft:
    case hitBottomRight:
        return kCursorTopLeftBottomRight;
    case hitTopRight:
    case hitBottomLeft:
        return kCursorTopRightBottomLeft;
    case hitTop:
    case hitBottom:
        return kCursorTopBottom;
    case hitLeft:
    case hitRight:
        return kCursorLeftRight;
    case hitMiddle: {
        CRect rect = m_rect;
        rect.NormalizeRect();
        // hitMiddle covers both the band and the inside, so the point is checked against m_rect
        // itself: outside it, the point must be on the band.
        const bool onBand = (m_nStyle & hatchedBorder) && !rect.PtInRect(viewPoint);
        return onBand ? kCursorBorder : kCursorInside;
    }
    default:
        return kCursorNone;
    }
}

BOOL CDlgFrameTracker::SetCursor(QWidget& view, CPoint clientPoint, CPoint scroll, BOOL overClient) const {
    if (!overClient) return FALSE;
    // The scroll offset turns the client point into a view point: (10, 5) scrolled by (0, 100) is
    // tested at (10, 105).
    const UINT id = GetCursorId(CPoint(clientPoint.x + scroll.x, clientPoint.y + scroll.y));
    if (id == kCursorNone) return FALSE;
    view.setCursor(MakeCursor(id));
    return TRUE;
}

QCursor CDlgFrameTracker::MakeCursor(UINT cursorId) {
    switch (cursorId) {
    case kCursorTopLeftBottomRight:
        return ArrowsCursor({{-1, -1}, {1, 1}});
    case kCursorTopRightBottomLeft:
        return ArrowsCursor({{1, -1}, {-1, 1}});
    case kCursorTopBottom:
        return ArrowsCursor({{0, -1}, {0, 1}});
    case kCursorLeftRight:
        return ArrowsCursor({{-1, 0}, {1, 0}});
    case kCursorInside:
        return ArrowsCursor({{-1, 0}, {1, 0}, {0, -1}, {0, 1}});
    case kCursorBorder:
        return BorderCursor();
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

BOOL CDlgFrameTracker::TrackHandle(ITrackWindow& window, CPoint clientPoint, CPoint scroll,
                                   BOOL allowInvert) {
    // A second start is refused during a drag; it would overwrite the saved rectangle and scroll
    // offset that the running drag still needs.
    if (IsTracking()) return FALSE;
    const int handle = HitTestFrame(CPoint(clientPoint.x + scroll.x, clientPoint.y + scroll.y));
    if (handle == hitNothing) return FALSE;
    m_trackStart = m_rect;
    m_trackScroll = scroll;
    // The hit test above needs view coordinates, so the shift comes after it. With a scroll of
    // 100, a top edge at 150 becomes 50 for the drag.
    m_rect.OffsetRect(-scroll.x, -scroll.y);
    m_bAllowInvert = allowInvert;
    if (!CObjectTracker::TrackHandle(handle, window, clientPoint)) {
        m_rect = m_trackStart;
        return FALSE;
    }
    return TRUE;
}

void CDlgFrameTracker::TrackFrameTo(CPoint clientPoint, TrackKeys keys) {
    TrackTo(clientPoint, keys);
}

BOOL CDlgFrameTracker::EndFrameTrack(CPoint clientPoint, TrackKeys keys) {
    if (!IsTracking()) return FALSE;
    const BOOL changed = EndTrack(clientPoint, keys);
    // The offset saved at the start is used, not the current one, so it undoes exactly the shift
    // made in TrackHandle.
    if (changed)
        m_rect.OffsetRect(m_trackScroll.x, m_trackScroll.y);
    else
        m_rect = m_trackStart;
    return changed;
}

void CDlgFrameTracker::CancelFrameTrack() {
    // Without a running drag m_trackStart may be left from an earlier one, and restoring it would
    // bring back an outdated rectangle.
    if (!IsTracking()) return;
    CancelTrack();
    m_rect = m_trackStart;
}
