#pragma once
// The text of the painted control objects: Win32 DrawText and TextOut on a device context that draws on
// a QPainter, in logical units (the painter takes the context's mapping, so a zoomed view scales the
// font with the object), and the measurements they rest on.
//
// DrawText's format words: DT_CALCRECT measures with QFontMetrics::boundingRect (the rectangle keeps its
// top-left corner), DT_WORDBREAK wraps at words (Qt::TextWordWrap), a mnemonic ampersand underlines the
// next character unless DT_NOPREFIX; DT_VCENTER and DT_BOTTOM act only with DT_SINGLELINE, as in Win32.
// Line breaks: CR LF, a lone CR and a lone LF each end a line. The text is clipped to its rectangle.
#include <QFont>
#include <QString>
#include <string>

#include "platform/core/logfont.h"
#include "platform/framework/gdi/dc.h"

class CHyperOb;

namespace painted {

enum DrawTextFormat : UINT {
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
};

// The ANSI code page of a font's character set; the system code page for ANSI_CHARSET and the unknown.
UINT CodePageOfCharSet(BYTE charSet);
// The code page of an object's text: that of its font's character set (its own, else the view's).
UINT CodePageOfObject(const CHyperOb& object);
// The text's bytes in codePage as display text.
QString DisplayText(const std::string& bytes, UINT codePage);

// The font of one object, made from its LOGFONT, with DrawText and TextOut.
class CControlText {
public:
    explicit CControlText(const LOGFONT& logFont);

    const QFont& GetFont() const { return m_font; }
    UINT GetCodePage() const { return m_codePage; }
    // The font's line pitch (tmHeight): the height of one line as DrawText lays lines out.
    int GetHeight() const;
    // The width of one line of display text, without mnemonic processing.
    int GetWidth(const QString& text) const;
    QString ToDisplay(const std::string& bytes) const { return DisplayText(bytes, m_codePage); }

    // With DT_CALCRECT rect becomes the text's extent and nothing is drawn; otherwise the text is drawn
    // in colour (nothing on a device context without a painter). Returns the text's height.
    int DrawText(CDC& dc, const std::string& text, CRect& rect, UINT format, COLORREF colour) const;
    // The extent DrawText would give with DT_CALCRECT.
    CRect CalcRect(const std::string& text, const CRect& rect, UINT format) const;
    // One line with its top-left corner at (x, y), mnemonics not processed.
    void TextOut(CDC& dc, int x, int y, const std::string& text, COLORREF colour) const;

private:
    int QtFlags(UINT format) const;

    QFont m_font;
    UINT m_codePage;
};

} // namespace painted
