#pragma once
// The text fit of dialog controls: dialog units to pixels and back, the dialog base units of a font,
// and the measurement of a control's text that the quality checks and the dialog editor's Size to
// Content command share.
#include <string>
#include <utility>

#include "model/dialogitem.h"
#include "model/runcontext.h"
#include "model/textmeasure.h"
#include "platform/core/win32types.h"

// value * base * zoom / (divisor * 100), rounded half away from zero (divisor 4 for x and widths, 8 for
// y and heights).
int ScaleDialogUnits(int value, int base, int zoomPercent, int divisor);
// pixels * divisor * 100 / (base * zoom), rounded half away from zero: for base units of at least one
// pixel per dialog unit, a value scaled and unscaled comes back unchanged, negative values too.
int UnscaleDialogUnits(int pixels, int base, int zoomPercent, int divisor);
// The average character width and the character height of the font, in pixels.
std::pair<int, int> GetDialogBaseUnits(CTextMeasurer& measurer, const CFontSpec& font);

// The size (dialog units) that would hold the item's text inside the given rectangle (dialog units),
// measured with the context's measurer and Size to Content tolerance.
std::pair<int, int> MeasureControlText(const CRunContext& context, CDialogItem& item, int left, int top,
                                       int right, int bottom, const CFontSpec* sourceFont,
                                       const CFontSpec* targetFont);

// The text of a language's code page (or of `textPage`, the page the text is kept in) as UTF-16, for
// measuring.
std::u16string ToMeasuredText(const std::string& text, LCID lcid, UINT textPage = 0);

// A control's text as it is shown and its rectangle (dialog units), as the text fit measures them.
struct CControlText {
    ControlKind kind = ControlNone;
    bool multiLine = false;
    bool leftText = false; // a check box or radio button with its box on the right
    std::string text;      // escapes resolved
    LCID language = 0;     // of the text's code page
    UINT textPage = 0;     // the page the text is kept in when it is not the language's
    const CFontSpec* font = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    int tolerance = 0; // pixels
};

// The size (dialog units) that would hold a control's text, and whether the text is truncated.
struct CControlTextFit {
    int width = 0;
    int height = 0;
    bool truncated = false;
};
CControlTextFit FitControlText(CTextMeasurer& measurer, const CControlText& control);
