/*
 * Paints a block of bytes as lines of text and scrolls over them in pixels. SetData and resizing
 * recompute the scroll ranges from the line count and the font's measures; painting then turns the
 * scroll bar values back into a first line and an offset. Keys only trigger scroll bar actions,
 * and each scroll repaints the viewport. The bytes stay the caller's and are read again at every
 * paint, so they must outlive their display or be replaced through SetData first.
 */
#include "editors/hexarea.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "editors/hexline.h"
#include "host/languagefonts.h"
#include "platform/nls/nls.h"

namespace {

// Where the text without data stands, in character widths and line heights.
constexpr int NO_DATA_COLUMN = 60;
constexpr int NO_DATA_LINE = 20;
// Lines below the last one, so that the last line can scroll up from the bottom edge.
constexpr int EXTRA_LINES = 10;

} // namespace

CHexArea::CHexArea(QWidget* parent) : QAbstractScrollArea(parent) {
    m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_font.setPixelSize(LanguageFontPixelHeight() * 5 / 4);
    m_font.setStyleHint(QFont::Monospace);
    m_font.setFixedPitch(true);
    const QFontMetrics metrics(m_font);
    // At least 1, because FirstVisibleLine divides by the line height.
    m_lineHeight = std::max(1, metrics.lineSpacing());
    m_charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    viewport()->setFont(m_font);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    m_codePage = nls::GetSystemCodePage();
    UpdateScrollBars();
}

void CHexArea::SetData(const BYTE* data, std::uint32_t length) {
    m_data = data;
    // Null data forces the length to 0, so the line count and scroll ranges agree with what is
    // painted.
    m_length = data ? length : 0;
    UpdateScrollBars();
    viewport()->update();
}

void CHexArea::SetCodePage(UINT codePage) {
    m_codePage = codePage;
    viewport()->update();
}

std::uint64_t CHexArea::LineCount() const {
    // Rounds up, so a partly filled last line counts: at 16 bytes a line, 33 bytes would make 3
    // lines. The sum is taken in 64 bits because a length near the 32-bit limit would wrap.
    return (std::uint64_t(m_length) + HEX_BYTES_PER_LINE - 1) / HEX_BYTES_PER_LINE;
}

std::uint64_t CHexArea::FirstVisibleLine() const {
    return std::uint64_t(verticalScrollBar()->value()) / std::uint64_t(m_lineHeight);
}

void CHexArea::UpdateScrollBars() {
    const QSize size = viewport()->size();
    const std::uint64_t lines = m_length ? LineCount() + EXTRA_LINES : 0;
    const std::uint64_t height = lines * std::uint64_t(m_lineHeight);
    const int maxInt = std::numeric_limits<int>::max();
    // Scroll bars take int values, so the 64-bit height is capped before the conversion.
    const int total = int(std::min<std::uint64_t>(height, std::uint64_t(maxInt)));
    verticalScrollBar()->setRange(0, std::max(0, total - size.height()));
    // One line less than the viewport, so a page scroll keeps one line of the previous page in
    // sight; a very low viewport still moves by a whole line.
    verticalScrollBar()->setPageStep(std::max(m_lineHeight, size.height() - m_lineHeight));
    verticalScrollBar()->setSingleStep(m_lineHeight);
    const int width = m_length ? (HEX_LINE_COLUMNS + 1) * m_charWidth : 0;
    horizontalScrollBar()->setRange(0, std::max(0, width - size.width()));
    horizontalScrollBar()->setPageStep(std::max(m_charWidth, size.width()));
    horizontalScrollBar()->setSingleStep(m_charWidth);
}

void CHexArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges are the content size less the viewport size, so they change with every resize.
    UpdateScrollBars();
}

void CHexArea::scrollContentsBy(int, int) {
    // Nothing is shifted on screen; the next paint reads both scroll bars and draws the visible
    // lines at their new places.
    viewport()->update();
}

void CHexArea::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(m_font);
    painter.setPen(palette().color(QPalette::Text));
    const int ascent = QFontMetrics(m_font).ascent();
    const int dx = -horizontalScrollBar()->value();
    if (!m_data || m_length == 0) {
        painter.drawText(NO_DATA_COLUMN * m_charWidth + dx, NO_DATA_LINE * m_lineHeight + ascent,
                         QStringLiteral("No Data Available"));
        return;
    }
    const int value = verticalScrollBar()->value();
    const std::uint64_t first = FirstVisibleLine();
    // Zero or negative: the part of the first line already scrolled out. With a line height of 20
    // and a scroll value of 50, the first line is 2 and top is 40 - 50 = -10.
    const int top = int(first * std::uint64_t(m_lineHeight)) - value;
    const int height = viewport()->height();
    // Ends at the last line or at the first one starting below the viewport, so the cost of a
    // paint follows the window's height, not the block's length.
    for (std::uint64_t line = first, y = 0; line < LineCount() && top + int(y) < height;
         ++line, y += std::uint64_t(m_lineHeight)) {
        const std::uint64_t offset = line * HEX_BYTES_PER_LINE;
        // The last line may hold fewer bytes; without the minimum the span would run past the end
        // of the block.
        const std::size_t count = std::size_t(std::min<std::uint64_t>(HEX_BYTES_PER_LINE, m_length - offset));
        for (const HexPiece& piece :
             hexLine(offset, std::span<const BYTE>(m_data + offset, count), m_codePage))
            painter.drawText(piece.column * m_charWidth + dx, top + int(y) + ascent,
                             QString::fromUtf8(piece.text.data(), qsizetype(piece.text.size())));
    }
}

void CHexArea::keyPressEvent(QKeyEvent* event) {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp:
        v->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        v->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Qt::Key_End:
        v->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case Qt::Key_Home:
        v->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_Left:
        h->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Up:
        v->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Down:
        v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        // Returns before the accept below, leaving it to the base class whether a key not handled
        // here goes on to the parent.
        return;
    }
    event->accept();
}
