/*
 * Turns the stored bytes of a control's text into display text and measures or draws it with Qt
 * under Win32 format words. The font's character set selects the code page, and CControlText keeps
 * that page together with the QFont made from the same LOGFONT. Measuring and drawing share
 * NormalizeBreaks and QtFlags, so both break lines and treat ampersands alike. Drawing needs a
 * CPainterDC; its painter state is saved before and restored after each call.
 */
#include "dialogeditor/ui/paintedtext.h"

#include <QFontMetrics>
#include <algorithm>

#include "formmodel/hyperob.h"
#include "platform/framework/classicstyle.h"
#include "platform/framework/painterdc.h"
#include "platform/nls/nls.h"

namespace painted {

namespace {

struct CharSetPage {
    BYTE charSet;
    UINT codePage;
};

constexpr CharSetPage kCharSetPages[] = {
    {128, 932},  {129, 949},  {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258},
    {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
};

// CR LF and a lone CR become LF.
QString NormalizeBreaks(QString text) {
    // Pairs go first; replacing lone CRs first would turn each CR LF into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

QRect ToQRect(const CRect& rect) {
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

} // namespace

UINT CodePageOfCharSet(BYTE charSet) {
    for (const CharSetPage& entry : kCharSetPages)
        if (entry.charSet == charSet) return entry.codePage;
    // A character set not in the table falls back to the page that 0 resolves to.
    return nls::ResolveCodePage(0);
}

UINT CodePageOfObject(const CHyperOb& object) {
    LOGFONT logFont;
    object.GetFont(logFont, TRUE);
    return CodePageOfCharSet(logFont.lfCharSet);
}

QString DisplayText(const std::string& bytes, UINT codePage) {
    const std::optional<std::u16string> wide = nls::ToWide(codePage, bytes);
    // Bytes that cannot be converted are shown as Latin-1, which has a character for each byte
    // value, so the text still appears.
    if (!wide) return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return QString::fromStdU16String(*wide);
}

CControlText::CControlText(const LOGFONT& logFont)
    : m_font(FontFromLogFont(logFont)), m_codePage(CodePageOfCharSet(logFont.lfCharSet)) {}

int CControlText::GetHeight() const {
    // One line as the text layout places it (whole pixels), which can be a pixel more than the metrics.
    constexpr int kUnbounded = 0x3FFFFFFF;
    return QFontMetrics(m_font)
        .boundingRect(QRect(0, 0, kUnbounded, kUnbounded), Qt::AlignTop, QStringLiteral("X"))
        .height();
}

int CControlText::GetWidth(const QString& text) const {
    return QFontMetrics(m_font).horizontalAdvance(text);
}

int CControlText::QtFlags(UINT format) const {
    int flags = 0;
    // Centre wins when both DT_CENTER and DT_RIGHT are set.
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER)
            flags |= Qt::AlignVCenter;
        else if (format & DT_BOTTOM)
            flags |= Qt::AlignBottom;
        else
            flags |= Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    return flags;
}

CRect CControlText::CalcRect(const std::string& text, const CRect& rect, UINT format) const {
    const QString shown = NormalizeBreaks(ToDisplay(text));
    // Alignment is dropped because only the size matters here; the result is anchored at the
    // top-left corner of rect.
    const int flags = QtFlags(format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM));
    // Without DT_WORDBREAK the width of rect plays no part. With it, a rectangle of zero or
    // negative width is measured as 1 pixel wide.
    const int width = (format & DT_WORDBREAK) ? std::max(rect.Width(), 1) : 0x3FFFFFFF;
    const QRect bounds = QFontMetrics(m_font).boundingRect(QRect(0, 0, width, 0x3FFFFFFF), flags, shown);
    // Empty text still counts as one line high, though its width comes from the empty bounds.
    const int height = shown.isEmpty() ? GetHeight() : bounds.height();
    return CRect(rect.left, rect.top, rect.left + bounds.width(), rect.top + height);
}

int CControlText::DrawText(CDC& dc, const std::string& text, CRect& rect, UINT format,
                           COLORREF colour) const {
    if (format & DT_CALCRECT) {
        rect = CalcRect(text, rect, format);
        return rect.Height();
    }
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    // The height is that of the whole text, even where drawing clips it, and it is returned
    // without a painter too.
    const int height = CalcRect(text, rect, format).Height();
    if (!painterDC) return height;
    QPainter& painter = painterDC->GetPainter();
    painter.save();
    // The mapping is combined with the painter's transform before the clip is set, so the clip
    // rectangle is read in logical units. IntersectClip keeps any clip the caller already had.
    painter.setTransform(painterDC->MappingTransform(), true);
    painter.setClipRect(ToQRect(rect), Qt::IntersectClip);
    painter.setFont(m_font);
    painter.setPen(ToQColor(colour));
    painter.drawText(ToQRect(rect), QtFlags(format), NormalizeBreaks(ToDisplay(text)));
    painter.restore();
    return height;
}

void CControlText::TextOut(CDC& dc, int x, int y, const std::string& text, COLORREF colour) const {
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    if (!painterDC) return;
    QPainter& painter = painterDC->GetPainter();
    painter.save();
    painter.setTransform(painterDC->MappingTransform(), true);
    painter.setFont(m_font);
    painter.setPen(ToQColor(colour));
    // Qt places text by its baseline, so the ascent is added to y: a top of 10 with an ascent of
    // 12 draws at 22. Line breaks are not normalized and nothing is clipped here.
    painter.drawText(QPoint(x, y + QFontMetrics(m_font).ascent()), ToDisplay(text));
    painter.restore();
}

} // namespace painted
