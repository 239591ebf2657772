/*
 * Holds the colour, text and rectangle rules that field objects share, so that they paint alike. A
 * paint begins with StartPaint and ends with FieldTextRect.
 */
#include "dialogeditor/ui/paintedfield.h"

#include "dialogeditor/ui/paintedlayout.h"
#include "formmodel/hyperob.h"
#include "platform/framework/gdi/syscolor.h"

namespace painted {

COLORREF FieldBackColour(BOOL useColors, COLORREF backColor) {
    return (!useColors || backColor == CHyperOb::kDefaultColour) ? GetSysColor(COLOR_WINDOW) : backColor;
}

COLORREF FieldTextColour(BOOL useColors, COLORREF foreColour) {
    return useColors ? foreColour : GetSysColor(COLOR_BTNTEXT);
}

bool AcceptsFieldText(const std::string& current, const std::string& text, const std::string& name) {
    // With name "IDC_LIST", an empty field refuses "IDC_LIST", but a field holding "abc" accepts
    // it.
    return !(current.empty() && text == name);
}

PaintStart StartPaint(CHyperOb& object, bool controlRect) {
    PaintStart start{0, 0, CRect()};
    object.GetBackColor(start.background);
    object.GetForeColor(start.foreground);
    if (controlRect)
        object.GetControlRect(start.rect, nullptr);
    else
        object.GetRect(start.rect, nullptr);
    // Swaps reversed edges, so that callers can shrink the rectangle inwards from each side.
    start.rect.NormalizeRect();
    return start;
}

CRect FieldTextRect(const CControlText& font, const std::string& text, const CRect& drawing, UINT format,
                    int lineHeight) {
    if (text.empty()) return EmptyTextRect(drawing, lineHeight);
    CRect extent = font.CalcRect(text, drawing, format | DT_CALCRECT);
    // Text 65 units high in a drawing area of 40 is cut to 40.
    extent.IntersectRect(extent, drawing);
    return extent;
}

} // namespace painted
