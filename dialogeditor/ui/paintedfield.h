#pragma once
// What the painted combo box, edit and list box objects share: the colours of a field (the window colour
// and the button text when the object's own colours are off), the rule that an empty field ignores its
// own name as text, the object's colours and rectangle at the start of a paint, and the text rectangle
// kept for in-place editing.
#include <string>

#include "dialogeditor/ui/paintedtext.h"

class CHyperOb;

namespace painted {

// BackColor, or the window colour when the object's colours are off or BackColor is -1.
COLORREF FieldBackColour(BOOL useColors, COLORREF backColor);
// The fore colour, or the button text colour when the object's colours are off.
COLORREF FieldTextColour(BOOL useColors, COLORREF foreColour);
// TRUE when text may replace current: not while current is empty and text is the object's name.
bool AcceptsFieldText(const std::string& current, const std::string& text, const std::string& name);

struct PaintStart {
    COLORREF background;
    COLORREF foreground;
    CRect rect; // normalized, logical units
};
// GetBackColor, GetForeColor and the object's rectangle (its control rectangle when asked).
PaintStart StartPaint(CHyperOb& object, bool controlRect = false);

// The text rectangle of a field drawn in drawing with format: without text a quarter of it wide and one
// line high; otherwise the text's extent inside it.
CRect FieldTextRect(const CControlText& font, const std::string& text, const CRect& drawing, UINT format,
                    int lineHeight);

} // namespace painted
