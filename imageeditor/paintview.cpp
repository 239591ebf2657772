// The paint control's view side: coordinates, zoom steps, fit to window, scroll bars, painting, cursors.
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <array>
#include <cmath>

#include "imageeditor/paintctrl.h"
#include "imageeditor/paintcursors.h"
#include "imageeditor/paintmodes.h"
#include "platform/framework/qtgeometry.h"

namespace {
// Maps between image and client pixels and paints the control from that mapping. ImageToClient and
// ClientToImage combine the zoom scale, the view offset and the scroll position, and painting, hit
// testing and cursors go through them, so what is drawn and what is hit agree. A change of zoom or
// size runs UpdateScrollBars, which sets the ranges that HorzPos and VertPos depend on. StepZoom
// walks this table in both directions and needs it in ascending order.
constexpr std::array<int, 8> kZoomSteps = {10, 50, 100, 200, 300, 400, 500, 600};
// The grid needs at least this zoom, even if m_gridMinimumZoom is set lower.
constexpr int kGridFloorPercent = 200;
constexpr int kWholeHundred = 100;
constexpr int kHandleSize = 5;
const QColor kWorkspace(128, 128, 128); // COLOR_APPWORKSPACE
const QColor kButtonFace(192, 192, 192);
const QColor kButtonShadow(128, 128, 128);
const QColor kFrameBlue(0, 0, 255);

// A grid line of `length` pixels starting at (x, y), dotted in the two grid colours as a one-pixel
// checkerboard laid over the whole client area would colour it.
QImage GridLine(int x, int y, int length, bool vertical) {
    QImage line(vertical ? 1 : length, vertical ? length : 1, QImage::Format_RGB32);
    auto* pixel = reinterpret_cast<QRgb*>(line.bits()); // one row or one column: contiguous either way
    for (int i = 0; i < length; ++i)
        pixel[i] = ((x + y + i) % 2 == 0 ? kButtonFace : kButtonShadow).rgb();
    return line;
}
} // namespace

// A range of 0 means that the axis has no scroll bar, and its value is then not used.
int CPntCtrl::HorzPos() const {
    return m_horzRange > 0 ? horizontalScrollBar()->value() : 0;
}
int CPntCtrl::VertPos() const {
    return m_vertRange > 0 ? verticalScrollBar()->value() : 0;
}

// Scales first and truncates, then adds the offset and takes off the scroll position. At scale 3
// with offset 4 and scroll 6, image x 10 lands on 30 + 4 - 6 = 28.
CPoint CPntCtrl::ImageToClient(CPoint p) const {
    return CPoint(int(p.x * m_zoomScale) + m_viewOffset.x - HorzPos(),
                  int(p.y * m_zoomScale) + m_viewOffset.y - VertPos());
}

CRect CPntCtrl::ImageToClient(const CRect& r) const {
    return CRect(ImageToClient(r.TopLeft()), ImageToClient(r.BottomRight()));
}

CPoint CPntCtrl::ClientToImage(CPoint p) const {
    // Avoids dividing by a scale of 0; the image origin is returned instead.
    if (m_zoomScale <= 0) return CPoint();
    // The inverse mapping: with scale 3, offset 4 and scroll 6, the client columns 28 to 30 give
    // image x 10. The cast truncates towards 0.
    return CPoint(int((p.x + HorzPos() - m_viewOffset.x) / m_zoomScale),
                  int((p.y + VertPos() - m_viewOffset.y) / m_zoomScale));
}

// The scaled image plus the margin on both sides: 100 pixels at scale 2 with a margin of 8 give
// 216.
CSize CPntCtrl::GetDisplaySize() const {
    return CSize(int(m_image.GetWidth() * m_zoomScale) + 2 * m_margin.cx,
                 int(m_image.GetHeight() * m_zoomScale) + 2 * m_margin.cy);
}

void CPntCtrl::SetZoom(UINT percent) {
    m_zoomScale = percent * 0.01;
    UpdateScrollBars();
    emit magnificationChanged();
    Redraw();
}

// Truncated as the zoom percent is, but without losing a whole percent to the binary fraction of
// percent x 0.01 (29 % would read back as 28).
int CPntCtrl::GetZoom() const {
    return int(m_zoomScale * 100 + 1e-9);
}

// A negative percent stands for the current zoom. Values between steps move to the next one in the
// given direction: 150 goes up to 200 or down to 100. From 600 up or from 10 down the result is
// -1.
int CPntCtrl::StepZoom(int percent, bool up) const {
    if (percent < 0) percent = GetZoom();
    if (up) {
        for (int step : kZoomSteps)
            if (step > percent) return step;
        return -1;
    }
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < percent) return *it;
    return -1;
}

// The area inside the frame with no scroll bars taken off, so that deciding on the bars doesn't
// depend on which ones are showing.
QSize CPntCtrl::FullClientSize() const {
    return contentsRect().size();
}

BOOL CPntCtrl::FitToWindow() {
    Redraw();
    if (HasImage()) {
        const QSize client = FullClientSize();
        // The extra 1 keeps the display just below the client size, as a bar appears on equality.
        // A client width of 417 with a margin of 8 leaves 400; for an image 100 wide that is scale
        // 4 and a display of 416.
        const double sx = double(client.width() - (2 * m_margin.cx + 1)) / m_image.GetWidth();
        const double sy = double(client.height() - (2 * m_margin.cy + 1)) / m_image.GetHeight();
        // The smaller scale lets both directions fit and keeps the proportions.
        m_zoomScale = std::min(sx, sy);
    }
    UpdateScrollBars();
    emit magnificationChanged();
    return TRUE;
}

void CPntCtrl::UpdateScrollBars() {
    // Changing the policies and ranges below can resize the viewport and lead back here through
    // resizeEvent; the flag stops that recursion.
    if (m_updatingBars) return;
    m_updatingBars = true;
    m_horzRange = m_vertRange = 0;
    if (HasImage()) {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const QSize full = FullClientSize();
        int clientWidth = full.width(), clientHeight = full.height();
        const CSize display = GetDisplaySize();
        // Each bar takes room from the other direction. With a 200 x 200 client, 16-pixel bars and
        // a display of 190 x 200, the vertical bar comes on and leaves 184 columns, so the
        // horizontal one is needed too.
        if (display.cy >= clientHeight) {
            m_vertRange = display.cy;
            clientWidth -= bar;
        }
        if (display.cx >= clientWidth) {
            m_horzRange = display.cx;
            // If the horizontal bar came on alone, the lower height may now be too small, so the
            // vertical test is repeated.
            if (m_vertRange == 0) {
                clientHeight -= bar;
                if (display.cy >= clientHeight) m_vertRange = display.cy;
            }
        }
    }
    setHorizontalScrollBarPolicy(m_horzRange > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(m_vertRange > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The position runs from 0 to the range less the page plus one, as with a Windows scroll bar.
    const QSize page = viewport()->size();
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setPageStep(page.height());
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 10));
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 10));
    // A display of 300 with a page of 200 scrolls from 0 to 101. Without a bar the difference is
    // not positive and the range becomes 0.
    horizontalScrollBar()->setRange(0, std::max(0, m_horzRange - page.width() + 1));
    verticalScrollBar()->setRange(0, std::max(0, m_vertRange - page.height() + 1));
    m_updatingBars = false;
}

void CPntCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// Repaints in full instead of shifting pixels; the new position is read from the scroll bars while
// painting.
void CPntCtrl::scrollContentsBy(int dx, int dy) {
    (void)dx, (void)dy;
    Redraw();
}

void CPntCtrl::Redraw() {
    viewport()->update();
}

// Gives one more line than there are pixels in each direction, for the closing edge. When it
// returns true neither list is empty, which DrawGrid relies on for front and back.
bool CPntCtrl::GetGridLines(std::vector<int>& xs, std::vector<int>& ys) const {
    xs.clear(), ys.clear();
    const int zoom = GetZoom();
    if (!HasImage() || !m_gridShown || zoom < m_gridMinimumZoom || zoom < kGridFloorPercent) return false;
    if (m_gridWholeHundreds && zoom % kWholeHundred != 0) return false;
    const CPoint tl = ImageToClient(CPoint(0, 0));
    for (int i = 0; i <= m_image.GetWidth(); ++i)
        xs.push_back(tl.x + int(std::int64_t(i) * zoom / 100));
    for (int j = 0; j <= m_image.GetHeight(); ++j)
        ys.push_back(tl.y + int(std::int64_t(j) * zoom / 100));
    return true;
}

void CPntCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), kWorkspace);
    if (!HasImage()) return;
    // DrawImage and DrawGrid ask the painter for its clip box to limit their work, so the clip has
    // to be set before them.
    painter.setClipRect(event->rect());
    DrawImage(painter);
    // In the selection and text modes the selection's own frame is drawn instead.
    if (m_mode != paintmode::kSelect && m_mode != paintmode::kText)
        DrawFrame(painter, m_image.GetBounds(), false);
    if (m_selectionShown) DrawFrame(painter, m_selection, true);
}

void CPntCtrl::DrawImage(QPainter& painter) {
    OnDrawBackground(painter);
    const CPoint tl = ImageToClient(CPoint(0, 0));
    const CPoint br = ImageToClient(CPoint(m_image.GetWidth(), m_image.GetHeight()));
    const bool transparent = m_transparencyEnabled && m_transparentColour != graphic::kNoColour;
    // GetZoom truncates, so a fitted scale of 1.005 also reads as 100; the second test sends it to
    // the scaled drawing.
    if (GetZoom() == 100 && std::abs(m_zoomScale - 1.0) < 1e-12) {
        if (transparent)
            m_image.DrawTransparent(painter, tl.x, tl.y, m_transparentColour);
        else
            m_image.Draw(painter, tl.x, tl.y);
    } else if (transparent) {
        m_image.StretchDrawTransparent(painter, tl.x, tl.y, br.x - tl.x, br.y - tl.y, m_transparentColour);
    } else {
        // Only the image pixels under the clip box are scaled, each onto exactly the client pixels that
        // the coordinate model gives it.
        const QRect clip = painter.clipBoundingRect().toAlignedRect();
        const CPoint from = ClientToImage(FromQPoint(clip.topLeft()));
        const CPoint to = ClientToImage(FromQPoint(clip.bottomRight()));
        // The right and bottom edges are exclusive, hence the + 1. At scale 4 without offset or
        // scrolling, client columns 0 to 99 cover image columns 0 to 24, so the part ends at 25.
        CRect part(std::max(0, from.x), std::max(0, from.y), std::min(m_image.GetWidth(), to.x + 1),
                   std::min(m_image.GetHeight(), to.y + 1));
        if (!part.IsRectEmpty()) {
            const CRect target = ImageToClient(part);
            painter.drawImage(ToQRect(target), m_image.GetImage(), ToQRect(part));
        }
    }
    // Comes after the image, so that the grid lies on top of it.
    OnDrawOverlay(painter);
}

void CPntCtrl::OnDrawOverlay(QPainter& painter) {
    DrawGrid(painter);
}

void CPntCtrl::DrawGrid(QPainter& painter) {
    std::vector<int> xs, ys;
    if (!GetGridLines(xs, ys)) return;
    const int top = ys.front(), bottom = ys.back(), left = xs.front(), right = xs.back();
    const QRect clip = painter.clipBoundingRect().toAlignedRect();
    // Each line is one of two pictures (by the parity of its start); only the clip box is copied.
    QImage columns[2], rows[2];
    for (int parity = 0; parity < 2; ++parity) {
        columns[parity] = GridLine(parity, top, bottom - top + 1, true);
        rows[parity] = GridLine(left, parity, right - left + 1, false);
    }
    for (int x : xs)
        if (x >= clip.left() && x <= clip.right())
            painter.drawImage(QPoint(x, top), columns[(x % 2 + 2) % 2]);
    for (int y : ys)
        if (y >= clip.top() && y <= clip.bottom()) painter.drawImage(QPoint(left, y), rows[(y % 2 + 2) % 2]);
}

std::array<CRect, 8> CPntCtrl::FrameHandles(const CRect& frame) {
    // Outside the frame: top-left, top-right, bottom-right, bottom-left, then the middles of the top,
    // right, bottom and left edges (the tracker's hit codes 0 to 7).
    const int left = frame.left - kHandleSize, right = frame.right, top = frame.top - kHandleSize,
              bottom = frame.bottom;
    // Centres the handle on the edge: a frame from 10 to 50 gives (60 - 5) / 2 = 27, so the handle
    // covers 27 to 31.
    const int midX = (frame.left + frame.right - kHandleSize) / 2,
              midY = (frame.top + frame.bottom - kHandleSize) / 2;
    const CSize size(kHandleSize, kHandleSize);
    return {CRect(CPoint(left, top), size),     CRect(CPoint(right, top), size),
            CRect(CPoint(right, bottom), size), CRect(CPoint(left, bottom), size),
            CRect(CPoint(midX, top), size),     CRect(CPoint(right, midY), size),
            CRect(CPoint(midX, bottom), size),  CRect(CPoint(left, midY), size)};
}

// Grown by one pixel on each side so that the frame runs around the selected pixels and not over
// them. Drawing and hit testing share this rectangle.
CRect CPntCtrl::ClientFrame(const CRect& imageRect) const {
    CRect r = ImageToClient(imageRect);
    r.NormalizeRect();
    r.InflateRect(1, 1);
    return r;
}

// Returns 0 to 7 for a handle, in the order of FrameHandles, or else inside or nothing. The
// handles are tested first.
int CPntCtrl::HitSelection(CPoint client) const {
    if (m_selection == m_image.GetBounds()) return kHitNothing; // the whole image counts as outside
    const CRect frame = ClientFrame(m_selection);
    const std::array<CRect, 8> handles = FrameHandles(frame);
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (handles[i].PtInRect(client)) return int(i);
    return frame.PtInRect(client) ? kHitInside : kHitNothing;
}

void CPntCtrl::DrawFrame(QPainter& painter, const CRect& imageRect, bool handles) {
    const CRect r = ClientFrame(imageRect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kFrameBlue, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the given size, so 1 is taken off:
    // a handle of 5 is passed as 4 and covers 5 pixels.
    painter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
    if (handles) {
        painter.setPen(Qt::white);
        painter.setBrush(Qt::black);
        for (const CRect& handle : FrameHandles(r))
            painter.drawRect(QRect(handle.left, handle.top, handle.Width() - 1, handle.Height() - 1));
    }
    painter.restore();
}

QCursor CPntCtrl::CursorAt(CPoint client) const {
    using namespace paintmode;
    // Picking a hotspot takes precedence over the cursor of the current tool.
    if (m_hotspotPick) return paintcursor::Load(paintcursor::kCrosshair);
    switch (m_mode) {
    case kSelect:
    case kMoveSelection:
    case kText: {
        // The selection cursors also apply in the margin around the image; beyond it, or with no
        // selection showing, the plain arrow is used.
        CRect reach = ImageToClient(m_image.GetBounds());
        reach.InflateRect(m_margin.cx, m_margin.cy);
        if (!m_selectionShown || !HasImage() || !reach.PtInRect(client)) return QCursor(Qt::ArrowCursor);
        // Indexed by the hit code, so the order must match FrameHandles: four corners, then top,
        // right, bottom and left.
        static constexpr std::array<Qt::CursorShape, 8> kSizing = {
            Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
            Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor};
        const int hit = HitSelection(client);
        // Has to be settled before the table is used, as this code is not a handle index.
        if (hit == kHitNothing) return paintcursor::Load(paintcursor::kCrosshair);
        return QCursor(hit == kHitInside ? Qt::SizeAllCursor : kSizing[std::size_t(hit)]);
    }
    case kMagnify:
        return paintcursor::Load(paintcursor::kMagnifier);
    case kFill:
        return paintcursor::Load(paintcursor::kPaintBucket);
    case kPen:
        return paintcursor::Load(paintcursor::kPencil);
    case kEraser:
        return paintcursor::Load(paintcursor::kEraser);
    case kColourPicker:
        return paintcursor::Load(paintcursor::kDropper);
    case kAirbrush:
        return paintcursor::Load(paintcursor::kSprayCan);
    case kNone:
        return QCursor(Qt::ArrowCursor);
    default:
        return paintcursor::Load(paintcursor::kCrosshair);
    }
}
