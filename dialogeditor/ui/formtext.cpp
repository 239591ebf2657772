/*
 * Measures and paints form text through Qt, and draws lines and frames on a device context.
 * CalcTextRect and DrawFormText turn the DT_ words into Qt flags by the same function and convert
 * the bytes the same way, so a block measured with one format fits the text painted with it. The
 * pen and brush helpers select their own tools and put the former ones back, so the caller's
 * selection survives.
 */
#include "dialogeditor/ui/formtext.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>

#include "formmodel/hyperob.h"
#include "platform/framework/classicstyle.h"
#include "platform/framework/painterdc.h"

namespace {
int QtFlags(UINT format) {
    int flags = Qt::TextShowMnemonic | Qt::AlignTop;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // DT_SINGLELINE wins over DT_WORDBREAK: with both set the text is not wrapped.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) flags |= Qt::TextWordWrap;
    if (format & DT_SINGLELINE) flags |= Qt::TextSingleLine;
    return flags;
}
} // namespace

QFont FormTextFont(const LOGFONT& logFont) {
    QFont font = FontFromLogFont(logFont);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QFont ObjectTextFont(const CHyperOb& object) {
    LOGFONT logFont{};
    object.GetFont(logFont, TRUE);
    return FormTextFont(logFont);
}

UINT ObjectTextCodePage(const CHyperOb& object) {
    return painted::CodePageOfObject(object);
}

CSize TextExtent(const QFont& font, const std::string& text, UINT codePage) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(painted::DisplayText(text, codePage)), metrics.height()};
}

void CalcTextRect(const QFont& font, const std::string& text, CRect& rect, UINT format, UINT codePage) {
    const QFontMetrics metrics(font);
    // Without DT_WORDBREAK the layout gets 1048576 units, so the width sets no practical limit.
    // With it, an empty or inverted rectangle still gives a width of 1. Only the block's size is
    // used below, so the offset that centring adds in this wide area does not matter.
    const int width = (format & DT_WORDBREAK) ? std::max(rect.Width(), 1) : 1 << 20;
    const QRect block = metrics.boundingRect(QRect(0, 0, width, 1 << 20), QtFlags(format),
                                             painted::DisplayText(text, codePage));
    rect.right = rect.left + block.width();
    // Empty text makes an empty block; the height then falls back to that of the font.
    rect.bottom = rect.top + std::max(block.height(), metrics.height());
}

void DrawFormText(QPainter& painter, const QFont& font, const std::string& text, const CRect& rect,
                  UINT format, COLORREF colour, UINT codePage) {
    painter.save();
    painter.setFont(font);
    painter.setPen(ToQColor(colour));
    const QRect area(rect.left, rect.top, rect.Width(), rect.Height());
    // Intersecting keeps a clip the caller has already set.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.drawText(area, QtFlags(format), painted::DisplayText(text, codePage));
    painter.restore();
}

void DrawLine(CDC& dc, CPoint from, CPoint to, COLORREF colour) {
    const DCPen previous = dc.SelectPen(DCPen{PS_SOLID, 1, colour});
    const CPoint points[2] = {from, to};
    dc.Polyline(points, 2);
    dc.SelectPen(previous);
}

void DrawPenRectangle(CDC& dc, const CRect& rect, int width, COLORREF colour, const IFormView* view) {
    constexpr int kZoomActualSize = 100;
    // A pen of width 0 is one device pixel at any scale, while one unit at 50 percent would be
    // half a pixel.
    if (width == 1 && view && view->GetZoom() < kZoomActualSize) width = 0;
    const DCPen pen = dc.SelectPen(DCPen{PS_SOLID, width, colour});
    const DCBrush brush = dc.SelectBrush(DCBrush{BS_NULL});
    dc.Rectangle(rect);
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
}

int VisibleFrameCount(long long requested, const CRect& rect) {
    // For a rectangle of 10 by 6 the limit is 6 / 2 + 1 = 4, so a request for 50 gives 4 and one
    // for -3 gives 0. Clamping comes before the cast, so a huge request cannot overflow the int.
    const long long most = std::min<long long>(std::abs(rect.Width()), std::abs(rect.Height())) / 2 + 1;
    return int(std::clamp<long long>(requested, 0, most));
}

void FrameRect(CDC& dc, const CRect& rect, COLORREF colour) {
    if (rect.IsRectEmpty()) return;
    dc.FillSolidRect(CRect(rect.left, rect.top, rect.right, rect.top + 1), colour);
    dc.FillSolidRect(CRect(rect.left, rect.bottom - 1, rect.right, rect.bottom), colour);
    dc.FillSolidRect(CRect(rect.left, rect.top, rect.left + 1, rect.bottom), colour);
    dc.FillSolidRect(CRect(rect.right - 1, rect.top, rect.right, rect.bottom), colour);
}
