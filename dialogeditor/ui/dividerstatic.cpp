/*
 * Paints the divider from the current size, style and text, the line first and the text box over
 * it.
 */
#include "dialogeditor/ui/dividerstatic.h"

#include <QPainter>

#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"

void CDividerStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW));
    const QColor highlight = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    if (height() > width()) {
        // A width of 10 puts the shadow in column 4 and the highlight in column 5. A square window
        // is not taller than wide and gets the horizontal line.
        const int x = width() / 2 - 1;
        painter.fillRect(x, 0, 1, height(), shadow);
        painter.fillRect(x + 1, 0, 1, height(), highlight);
        return;
    }
    const int y = height() / 2 - 1;
    painter.fillRect(0, y, width(), 1, shadow);
    painter.fillRect(0, y + 1, width(), 1, highlight);
    if (m_text.empty()) return;
    const QString shown = QStringLiteral("  ") + QString::fromStdString(m_text) + QStringLiteral("  ");
    // The cap at the window's width keeps left from going negative for a long text.
    const int textWidth = std::min(painter.fontMetrics().horizontalAdvance(shown), width());
    int left = 0;
    // SS_RIGHT is tested first and wins when both bits are set. In a window 100 wide, a text of 40
    // starts at 60 when right-aligned and at 30 when centred.
    if (m_style & SS_RIGHT)
        left = width() - textWidth;
    else if (m_style & SS_CENTER)
        left = (width() - textWidth) / 2;
    const QRect box(left, 0, textWidth, height());
    painter.fillRect(box, ToQColor(GetSysColor(COLOR_BTNFACE)));
    painter.setPen(ToQColor(GetSysColor(COLOR_BTNTEXT)));
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}
