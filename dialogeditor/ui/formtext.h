#pragma once
// Text of the painted form objects: the class library's DrawText rules on a QPainter (alignment, word
// wrap, mnemonic underlines, the computed block of DT_CALCRECT, clipping to the rectangle), the text
// extent of a font, the object's font as a QFont, and the lines and frames the objects draw in logical
// units. Form texts are drawn without anti-aliasing, as the classic dialog fonts are.
#include <QFont>
#include <QPainter>
#include <string>

#include "dialogeditor/ui/paintedtext.h"
#include "platform/core/logfont.h"
#include "platform/framework/gdi/dc.h"

class CHyperOb;
class IFormView;

// DrawText's format words are the painted controls' ones.
using painted::DT_CALCRECT;
using painted::DT_CENTER;
using painted::DT_LEFT;
using painted::DT_RIGHT;
using painted::DT_SINGLELINE;
using painted::DT_VCENTER;
using painted::DT_WORDBREAK;

// The QFont of a LOGFONT, anti-aliasing off.
QFont FormTextFont(const LOGFONT& logFont);
// The object's font (its own LOGFONT, else the view's, else the form default) as FormTextFont.
QFont ObjectTextFont(const CHyperOb& object);
// The code page an object's text bytes are in (that of its font's character set).
UINT ObjectTextCodePage(const CHyperOb& object);
// GetTextExtentPoint32: the advance of the whole text (ampersands counted) and the font's height; the
// text is bytes in codePage.
CSize TextExtent(const QFont& font, const std::string& text, UINT codePage);
// DT_CALCRECT: rect keeps its top-left and takes the size of the block the text makes with format
// (wrapped at word breaks to the rectangle's width with DT_WORDBREAK).
void CalcTextRect(const QFont& font, const std::string& text, CRect& rect, UINT format, UINT codePage);
// DrawText in rect (the painter's coordinates) with format, clipped to rect; "&x" underlines x.
void DrawFormText(QPainter& painter, const QFont& font, const std::string& text, const CRect& rect,
                  UINT format, COLORREF colour, UINT codePage);

// Lines and frames in logical units on any device context.
void DrawLine(CDC& dc, CPoint from, CPoint to, COLORREF colour);
// Rectangle in a solid pen of width (no fill); a width of 1 below 100 percent zoom is one pixel.
void DrawPenRectangle(CDC& dc, const CRect& rect, int width, COLORREF colour, const IFormView* view);
// How many nested one-unit frames of requested (a stored value: any number) can be seen in rect: at
// most half its smaller side plus one, never below 0.
int VisibleFrameCount(long long requested, const CRect& rect);
// A frame one logical unit wide just inside rect (FrameRect).
void FrameRect(CDC& dc, const CRect& rect, COLORREF colour);
