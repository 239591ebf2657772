// The dialog editor view's drawing: every paint renders into a back buffer (the grid dots invert what is
// under them, which needs a raster image) and copies it to the viewport; the live control windows are
// child windows of the viewport and so lie on top. Also the focus flags, the highlight frame shown for
// the text grid's row while the view has no focus, and the scrolling that brings it into sight.
#include <QFocusEvent>
#include <QImage>
#include <QPaintEvent>
#include <algorithm>

#include "dialogeditor/ui/dlgeditview.h"
#include "dialogeditor/ui/dlgframetracker.h"
#include "dialogeditor/ui/dlgitemsheet.h"
#include "dialogeditor/ui/paintedtext.h"
#include "editors/dlgtexteditor.h"
#include "formmodel/hyperob.h"
#include "formmodel/viewob.h"
#include "model/dialogresource.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "platform/nls/nls.h"

namespace {

// The caption bar's gradient, from its left end to its right end.
constexpr COLORREF kCaptionStart = RGB(0x00, 0x00, 0x80);
constexpr COLORREF kCaptionEnd = RGB(0x10, 0x84, 0xD0);
constexpr int kCaptionTextIndent = 4;
constexpr int kSmallestGridStep = 5;
constexpr int kGridEndInset = 2;
// Scrolling a rectangle into sight.
constexpr int kSightMargin = 30;
constexpr int kSightSlack = 10;
// The highlight frame: the band around an object, and around the dialog (inside its frame).
constexpr int kHighlightBand = 2;
constexpr int kDialogHighlightInset = 2;
constexpr int kDialogHighlightBand = 3;
constexpr int kPatternSize = 8;

// Bitmap 3050: the 8 x 8 pattern of the highlight frame (a fine checker), as the bands paint it
// inverted on an opaque background.
QImage HighlightPattern() {
    static const unsigned char rows[kPatternSize] = {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33};
    QImage pattern(kPatternSize, kPatternSize, QImage::Format_RGB32);
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            const bool bit = (rows[y] >> (kPatternSize - 1 - x)) & 1;
            // Inverted: a set bit takes the background colour (white), a clear one the text colour.
            pattern.setPixel(x, y, bit ? 0xFFFFFFFF : 0xFF000000);
        }
    return pattern;
}

// One axis of scrolling into sight: the new scroll position for a span [low, high) and the visible
// span [visibleLow, visibleHigh).
int SightPosition(int position, int low, int high, int visibleLow, int visibleHigh) {
    if (low < visibleLow) return std::max(0, low - kSightMargin);
    if (high > visibleHigh) {
        int step = high - visibleHigh + kSightMargin;
        const int room = low - visibleLow;
        const int limit = room < kSightSlack + 1 ? room / 2 : room - kSightSlack;
        step = std::min(step, limit);
        return position + std::max(0, step);
    }
    return position;
}

QRect ToQRect(const CRect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

} // namespace

// ---- The paint ------------------------------------------------------------------------------------

bool CDlgEditView::ViewportEvent(QEvent* event) {
    if (event->type() != QEvent::Paint) return CZedavUvez::ViewportEvent(event);
    const QImage canvas = PaintCanvas();
    QPainter painter(GetViewportWidget());
    painter.drawImage(0, 0, canvas);
    return true;
}

QImage CDlgEditView::PaintCanvas() {
    const CRect client = GetClientRect();
    QImage canvas(std::max(1, client.Width()), std::max(1, client.Height()), QImage::Format_RGB32);
    QPainter painter(&canvas);
    CPainterDC dc(painter);
    EraseBackground(dc, client);
    OnPrepareDC(dc);
    OnDraw(dc);
    return canvas;
}

void CDlgEditView::EraseBackground(CDC& dc, const CRect& clip) {
    m_frameTrackerDrawn = false;
    if (!GetViewObject()) return;
    dc.FillSolidRect(clip, GetSysColor(COLOR_WINDOW));
    const CPoint scroll = GetDeviceScrollPos();
    const CPoint origin = dc.SetViewportOrg(-scroll.x, -scroll.y);
    DrawDialogFrame(dc);
    CDlgFrameTracker* tracker = m_layout ? GetFrameTracker() : nullptr;
    if (tracker && IsViewActive() && !GetCurrentObject() && hasFocus()) {
        tracker->Draw(dc);
        m_frameTrackerDrawn = true;
    }
    dc.SetViewportOrg(origin.x, origin.y);
}

void CDlgEditView::DrawDialogFrame(CDC& dc) {
    if (!m_layout) return;
    CRect outer = m_layout->GetOuterRect();
    dc.FillSolidRect(outer, GetSysColor(COLOR_BTNFACE));
    dc.DrawEdge(&outer, EDGE_RAISED, BF_RECT);
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    if (HasCaption() && painterDC) {
        bool target = false;
        const std::string caption = CaptionText(true, &target);
        const CLanguageFonts& fonts = target ? m_targetFonts : m_sourceFonts;
        CRect bar = m_layout->GetCaptionRect();
        dc.LPtoDP(&bar);
        QPainter& painter = painterDC->GetPainter();
        painter.save();
        QLinearGradient gradient(bar.left, 0, bar.right, 0);
        gradient.setColorAt(0, ToQColor(kCaptionStart));
        gradient.setColorAt(1, ToQColor(kCaptionEnd));
        painter.fillRect(ToQRect(bar), gradient);
        // The view has no text and no icon of its own: the bar carries only the dialog's caption.
        const QFont font = fonts.BoldFont ? *fonts.BoldFont : painter.font();
        const int logHeight = -(font.pixelSize() > 0 ? font.pixelSize() : LanguageFontPixelHeight());
        const int x = bar.left + kCaptionTextIndent;
        const int y = bar.top + (m_layout->GetMetrics().captionHeight + logHeight) / 2;
        painter.setFont(font);
        painter.setPen(ToQColor(GetSysColor(COLOR_CAPTIONTEXT)));
        painter.setClipRect(ToQRect(bar));
        const QString text =
            painted::DisplayText(caption, nls::GetLocaleAnsiCodePage(target ? m_targetLcid : m_sourceLcid));
        painter.drawText(QRect(x, y, std::max(0, bar.right - x), bar.bottom - y + font.pixelSize()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        painter.restore();
    }
    if (IsGridShown()) DrawGrid(dc);
}

void CDlgEditView::DrawGrid(CDC& dc) {
    const int stepX = GetGridX();
    const int stepY = GetGridY();
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    if (!m_layout || !painterDC || stepX < kSmallestGridStep || stepY < kSmallestGridStep) return;
    const CRect client = m_layout->GetClientRect();
    QPainter& painter = painterDC->GetPainter();
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(Qt::black);
    for (int y = client.top; y < client.bottom - kGridEndInset; y += stepY)
        for (int x = client.left; x < client.right - kGridEndInset; x += stepX) {
            CPoint point(x, y);
            dc.LPtoDP(&point);
            painter.drawPoint(point.x, point.y);
        }
    painter.restore();
}

void CDlgEditView::OnDraw(CDC& dc) {
    if (m_sheet && m_sheet->IsCreated()) {
        m_sheet->UpdatePage();
        m_sheet->repaint();
    }
    if (hasFocus()) HandOverToTextGrid();
    CZedavUvez::OnDraw(dc);
    if (!hasFocus() && !dc.IsPrinting()) DrawHighlightFrame(dc, HighlightRect());
}

// ---- The highlight for the text grid ---------------------------------------------------------------

CRect CDlgEditView::HighlightRect() {
    CRect rect;
    if (m_dialogSelected) {
        if (CDlgFrameTracker* tracker = GetFrameTracker()) tracker->GetTrueRect(&rect);
    } else if (m_highlighted && FindObjectIndex(m_highlighted) >= 0) {
        m_highlighted->GetRect(rect, nullptr);
    }
    return rect;
}

void CDlgEditView::DrawHighlightFrame(CDC& dc, const CRect& rect) {
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    if (!painterDC || (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0)) return;
    CRect inner = rect;
    inner.NormalizeRect();
    dc.LPtoDP(&inner);
    if (m_dialogSelected) inner.DeflateRect(kDialogHighlightInset, kDialogHighlightInset);
    CRect outer = inner;
    const int band = m_dialogSelected ? kDialogHighlightBand : kHighlightBand;
    outer.InflateRect(band, band);
    const QBrush brush(HighlightPattern());
    QPainter& painter = painterDC->GetPainter();
    painter.fillRect(QRect(outer.left, outer.top, outer.Width(), inner.top - outer.top), brush);
    painter.fillRect(QRect(outer.left, inner.bottom, outer.Width(), outer.bottom - inner.bottom), brush);
    painter.fillRect(QRect(outer.left, inner.top, inner.left - outer.left, inner.Height()), brush);
    painter.fillRect(QRect(inner.right, inner.top, outer.right - inner.right, inner.Height()), brush);
}

void CDlgEditView::ScrollRectIntoSight(const CRect& rect) {
    const CPoint scroll = GetDeviceScrollPos();
    CRect visible = GetClientRect();
    visible.OffsetRect(scroll.x, scroll.y);
    CPoint position;
    if (!(rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0)) {
        position.x = SightPosition(scroll.x, rect.left, rect.right, visible.left, visible.right);
        position.y = SightPosition(scroll.y, rect.top, rect.bottom, visible.top, visible.bottom);
    }
    const bool outside = rect.left < visible.left || rect.right > visible.right || rect.top < visible.top ||
                         rect.bottom > visible.bottom;
    ScrollToPosition(position);
    const CPoint now = GetDeviceScrollPos();
    m_scrollNeeded = (outside && now != m_lastScroll) || visible != m_lastVisible;
    if (m_scrollNeeded) {
        m_lastScroll = now;
        m_lastVisible = visible;
    }
}

// ---- Focus and activation -------------------------------------------------------------------------

void CDlgEditView::focusInEvent(QFocusEvent* event) {
    m_focusLost = false;
    m_highlighted = nullptr;
    m_dialogSelected = false;
    m_lastHandedOver = nullptr;
    CZedavUvez::focusInEvent(event);
    InvalidateAll();
}

void CDlgEditView::focusOutEvent(QFocusEvent* event) {
    CZedavUvez::focusOutEvent(event);
    m_focusLost = true;
    InvalidateAll();
}

void CDlgEditView::OnActivateView(bool activate) {
    InvalidateAll();
    if (m_sheet) {
        // Deactivated for the other pane of the same frame: the sheet stays.
        auto* frame = GetParentFrame();
        const QWidget* other = !activate && frame ? frame->GetActiveView() : nullptr;
        m_sheet->OnViewActivation(activate, other);
    }
    CZedavUvez::OnActivateView(activate);
}

// ---- The hand-over to the text grid ---------------------------------------------------------------

void CDlgEditView::HandOverToTextGrid() {
    CDlgTextEditor* editor = GetTextEditor();
    if (!editor || !m_dialog) return;
    int selected = 0;
    CHyperOb* object = GetCurrentItemObject(&selected);
    if (selected > 1) return;
    CDialogItem* item = object ? ItemOf(object) : nullptr;
    const void* key = item ? static_cast<const void*>(item) : static_cast<const void*>(m_dialog);
    if (key == m_lastHandedOver) return;
    m_lastHandedOver = key;
    editor->SuppressViewSync(true);
    editor->SelectItem(item);
}
