#pragma once
// Text of the painted form objects: the class library's DrawText rules on a QPainter (alignment, word
// wrap, mnemonic underlines, the computed block of DT_CALCRECT, clipping to the rectangle), the text
// extent of a font, the object's font as a QFont, and the lines and frames the objects draw in logical
// units. Form texts are drawn without anti-aliasing, as the classic dialog fonts are.
#include <QFont>
#include <QPainter>
#include <string>

#include "platform/core/logfont.h"
#include "platform/framework/gdi/dc.h"

class CHyperOb;
class IFormView;

enum DrawTextFormat : UINT {
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_CALCRECT = 0x0400,
};

// The QFont of a LOGFONT, anti-aliasing off.
QFont FormTextFont(const LOGFONT& logFont);
// The object's font (its own LOGFONT, else the view's, else the form default) as FormTextFont.
QFont ObjectTextFont(const CHyperOb& object);
// GetTextExtentPoint32: the advance of the whole text (ampersands counted) and the font's height.
CSize TextExtent(const QFont& font, const std::string& text);
// DT_CALCRECT: rect keeps its top-left and takes the size of the block the text makes with format
// (wrapped at word breaks to the rectangle's width with DT_WORDBREAK).
void CalcTextRect(const QFont& font, const std::string& text, CRect& rect, UINT format);
// DrawText in rect (the painter's coordinates) with format, clipped to rect; "&x" underlines x.
void DrawFormText(QPainter& painter, const QFont& font, const std::string& text, const CRect& rect,
                  UINT format, COLORREF colour);

// Lines and frames in logical units on any device context.
void DrawLine(CDC& dc, CPoint from, CPoint to, COLORREF colour);
// Rectangle in a solid pen of width (no fill); a width of 1 below 100 percent zoom is one pixel.
void DrawPenRectangle(CDC& dc, const CRect& rect, int width, COLORREF colour, const IFormView* view);
// How many nested one-unit frames of requested (a stored value: any number) can be seen in rect: at
// most half its smaller side plus one, never below 0.
int VisibleFrameCount(long long requested, const CRect& rect);
// A frame one logical unit wide just inside rect (FrameRect).
void FrameRect(CDC& dc, const CRect& rect, COLORREF colour);
