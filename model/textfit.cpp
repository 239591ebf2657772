/*
 * Measures whether a control's text fits its rectangle and what size would hold it.
 * `FitControlText` turns the rectangle from dialog units into pixels with the font's base units,
 * narrows it to the part the text may use, measures the text there and converts the result back to
 * dialog units. Pixels are used for measuring and dialog units for the margins and the returned
 * size, so the same base units must serve both directions. `MeasureControlText` instead lets a
 * dialog item do the fitting and picks up its result.
 */
#include "model/textfit.h"

#include <cmath>
#include <cstdlib>

#include "model/codepagestring.h"
#include "model/textunicode.h"
#include "platform/nls/nls.h"

namespace {

// The right and bottom edges lie just outside the rectangle, so a width is a plain difference with
// no 1 added.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

} // namespace

// Rounds half away from zero, so that a negative value scales as its positive counterpart does and comes
// back unchanged (adding the half and truncating toward zero would let negative values drift).
static int RoundedDialogValue(long double v) {
    return static_cast<int>(std::llround(v));
}

int ScaleDialogUnits(int value, int base, int zoomPercent, int divisor) {
    // The first factor is widened before the multiplication, so large values cannot overflow an
    // `int`. With a base of 6 and a divisor of 4, 7 units give 10.5 and thus 11 pixels; unscaling
    // 11 gives 7.33 and so 7 again.
    long double v =
        static_cast<long double>(value) * base * zoomPercent / (static_cast<long double>(divisor) * 100);
    return RoundedDialogValue(v);
}

int UnscaleDialogUnits(int pixels, int base, int zoomPercent, int divisor) {
    long double d = static_cast<long double>(base) * zoomPercent;
    // A base or zoom of 0 yields 0 instead of a division by zero.
    if (d == 0) return 0;
    long double v = static_cast<long double>(pixels) * divisor * 100 / d;
    return RoundedDialogValue(v);
}

std::pair<int, int> GetDialogBaseUnits(CTextMeasurer& measurer, const CFontSpec& font) {
    int width;
    // A proportional font is averaged over the 52 letters. Dividing by 26, adding 1 and halving
    // rounds that average: an extent of 338 gives 13, then 14, then 7, where the exact average is
    // 6.5.
    if (measurer.IsVariablePitch(font))
        width =
            (measurer.TextExtent(font, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") / 26 + 1) / 2;
    else
        width = measurer.AverageCharWidth(font);
    return {width, measurer.TextHeight(font)};
}

std::pair<int, int> MeasureControlText(const CRunContext& context, CDialogItem& item, int left, int top,
                                       int right, int bottom, const CFontSpec* sourceFont,
                                       const CFontSpec* targetFont) {
    const CDialogItem::CUnitRect rect{left, top, right, bottom};
    // `FitTextIn` leaves its result in the item, so the item is changed by this call and the two
    // fields must be read after it.
    item.FitTextIn(&rect, context.Project(), context.Measurer(), context.SizeToContentTolerance(), sourceFont,
                   targetFont);
    return {item.fittedWidth, item.fittedHeight};
}

std::u16string ToMeasuredText(const std::string& text, LCID lcid, UINT textPage) {
    if (textPage != 0) return TextToUnicode(text, lcid, textPage);
    if (auto wide = nls::ToWide(nls::GetLocaleAnsiCodePage(lcid), text)) return *wide;
    // An unknown code page: one unit per character, a double-byte character counting as one.
    std::u16string out;
    const LCID language = lcid;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end has no partner and falls to the other branch as a character
        // of its own.
        if (IsLeadByte(language, b) && i + 1 < text.size()) {
            unsigned char t = static_cast<unsigned char>(text[++i]);
            // Packs both bytes into one unit, 0x82 and 0xA0 into 0x82A0, so the pair is measured
            // as one character. The value is a placeholder, not the character's real UTF-16 code.
            out += static_cast<char16_t>(0x8000 | (b << 8) | t);
        } else {
            out += static_cast<char16_t>(b);
        }
    }
    return out;
}

namespace {

// The area inside a check box or radio button that its text may use.
PixelRect CheckRadioTextArea(const PixelRect& rect, bool leftText, bool emptyText, bool multiLine,
                             int lineHeight) {
    PixelRect area = rect;
    const int box = 13;
    // The 13-pixel box sits at one end and the text gets the rest, less the gaps. In a rectangle
    // from 0 to 100 with text, the area runs from 19 to 99 with the box on the left and from 2 to
    // 82 with it on the right, 80 pixels either way.
    int boxLeft = leftText ? rect.right - box : rect.left;
    if (emptyText) boxLeft += (rect.Width() - box) / 2;
    if (leftText) {
        area.left = rect.left + 2;
        area.right = boxLeft - 6 + 1;
    } else {
        area.left = boxLeft + box + 6;
        area.right = rect.right - 2 + 1;
    }
    // A single line is centred and its area is exactly one line high: with a height of 20 and a
    // line height of 13 it runs from 3 to 16. Multi-line text keeps the full height.
    if (!multiLine) {
        area.bottom = rect.bottom - (rect.bottom - rect.top - lineHeight) / 2 - 1;
        area.top = area.bottom - lineHeight;
    }
    return area;
}

// The text's size in pixels, wrapped or not as the control shows it.
CTextSize MeasureShownText(CTextMeasurer& measurer, const CFontSpec& font, const std::u16string& shown,
                           const CControlText& control, const PixelRect& area) {
    if (!control.multiLine) return measurer.MeasureText(font, shown, true, 0);
    if (control.kind == ControlPushButton) return measurer.MeasureText(font, shown, false, 0);
    if (control.kind != ControlStatic && control.kind != ControlCheckRadio)
        return measurer.MeasureText(font, shown, false, area.Width());
    // Static texts and check or radio texts are measured both ways. The unwrapped size wins if it
    // fits, then the wrapped one; the tolerance plays no part in these two tests.
    const CTextSize wrapped = measurer.MeasureText(font, shown, false, area.Width());
    const CTextSize unwrapped = measurer.MeasureText(font, shown, false, 0);
    auto fits = [&](const CTextSize& s) { return s.cx <= area.Width() && s.cy <= area.Height(); };
    if (fits(unwrapped)) return unwrapped;
    if (fits(wrapped)) return wrapped;
    const double aw = double(area.Width()) + control.tolerance;
    const double ah = double(area.Height()) + control.tolerance;
    auto deviation = [](double v, double a) { return a == 0 ? 0.0 : std::fabs(v / a - 1.0); };
    const double rw = deviation(wrapped.cx, aw), rh = deviation(wrapped.cy, ah);
    const double uw = deviation(unwrapped.cx, aw), uh = deviation(unwrapped.cy, ah);
    // When neither fits, the size with the smaller product of relative deviations is taken, and a
    // tie goes to the unwrapped one. For an area of 100 by 20 without tolerance, a wrapped 90 by
    // 39 scores 0.1 * 0.95 = 0.095 and an unwrapped 180 by 13 scores 0.8 * 0.35 = 0.28, so the
    // wrapped size is returned.
    return (rw * rh >= uw * uh) ? unwrapped : wrapped;
}

} // namespace

CControlTextFit FitControlText(CTextMeasurer& measurer, const CControlText& control) {
    const ControlKind kind = control.kind;
    // The font is dereferenced without a test, and the field defaults to null, so the caller must
    // set it.
    const CFontSpec& font = *control.font;
    const int x = control.x, y = control.y, w = control.width, h = control.height;
    const int tolerance = control.tolerance;

    const auto [baseWidth, baseHeight] = GetDialogBaseUnits(measurer, font);
    PixelRect rect;
    rect.left = ScaleDialogUnits(x, baseWidth, 100, 4);
    rect.top = ScaleDialogUnits(y, baseHeight, 100, 8);
    // The width is scaled by itself and then added, so its rounding does not depend on the
    // position. With a base of 6, x = 1 and w = 1 both become 2 pixels; scaling x + w instead
    // would leave a width of 1.
    rect.right = rect.left + ScaleDialogUnits(w, baseWidth, 100, 4);
    rect.bottom = rect.top + ScaleDialogUnits(h, baseHeight, 100, 8);
    const int lineHeight = measurer.TextHeight(font);

    // The area the text may use.
    const PixelRect area =
        kind == ControlCheckRadio
            ? CheckRadioTextArea(rect, control.leftText, control.text.empty(), control.multiLine, lineHeight)
            : rect;

    // Measure.
    const CTextSize size = MeasureShownText(
        measurer, font, ToMeasuredText(control.text, control.language, control.textPage), control, area);

    // The size that would hold the text.
    const int availableWidth = area.Width() + tolerance;
    const int availableHeight = area.Height() + tolerance;
    int fitWidth, fitHeight;
    // The text area is smaller than the control, so the control's own size is kept and only the
    // overflow added. With a base width of 6, a width of 60 and text 12 pixels too wide, the
    // result is 60 + 8 = 68. Other kinds return the text's own size, which may be smaller than the
    // control.
    if (kind == ControlCheckRadio) {
        fitWidth =
            w +
            (size.cx > availableWidth ? UnscaleDialogUnits(size.cx - availableWidth, baseWidth, 100, 4) : 0);
        fitHeight =
            h + (size.cy > availableHeight ? UnscaleDialogUnits(size.cy - availableHeight, baseHeight, 100, 8)
                                           : 0);
    } else {
        fitWidth = UnscaleDialogUnits(size.cx, baseWidth, 100, 4);
        fitHeight = UnscaleDialogUnits(size.cy, baseHeight, 100, 8);
    }

    // Truncation, and the margins buttons and group boxes need.
    bool truncated = false;
    const int availableWidthDu = UnscaleDialogUnits(availableWidth, baseWidth, 100, 4);
    const int availableHeightDu = UnscaleDialogUnits(availableHeight, baseHeight, 100, 8);
    const bool margins = kind == ControlPushButton || kind == ControlGroupBox;
    // The margin is tested in dialog units, so a text can count as truncated although its bare
    // width fits. A group box with 60 units available and a text of 52 fails, since 61 are needed,
    // and reports 67. A push button needs 3 spare units and gets 6 added.
    if (kind == ControlGroupBox && availableWidthDu < fitWidth + 9) {
        fitWidth += 15;
        truncated = true;
    } else if (kind == ControlPushButton && availableWidthDu < fitWidth + 3) {
        fitWidth += 6;
        truncated = true;
    } else if (size.cx > availableWidth) {
        truncated = true;
        if (margins) fitWidth += 6;
    }
    // Only a push button needs spare height. A group box has to overflow before its height grows,
    // by the margin added in the next branch.
    if (kind == ControlPushButton && availableHeightDu < fitHeight + 3) {
        fitHeight += 6;
        truncated = true;
    } else if (size.cy > availableHeight) {
        truncated = true;
        if (margins) fitHeight += 6;
    }
    return {fitWidth, fitHeight, truncated};
}
