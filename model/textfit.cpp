#include "model/textfit.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "model/codepagestring.h"
#include "model/dialogitem.h"
#include "model/projectinfo.h"
#include "platform/nls/nls.h"

namespace {

std::atomic<int> g_tolerance{0};

bool StyleHas(const std::string& style, const char* flag) {
    std::string s = style;
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s.find(flag) != std::string::npos;
}

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

} // namespace

int ScaleDialogUnits(int value, int base, int zoomPercent, int divisor) {
    long double v = static_cast<long double>(value) * base * zoomPercent / (static_cast<long double>(divisor) * 100);
    return static_cast<int>(v + 0.5L);
}

int UnscaleDialogUnits(int pixels, int base, int zoomPercent, int divisor) {
    long double d = static_cast<long double>(base) * zoomPercent;
    if (d == 0)
        return 0;
    long double v = static_cast<long double>(pixels) * divisor * 100 / d;
    return static_cast<int>(v + 0.5L);
}

std::pair<int, int> GetDialogBaseUnits(CTextMeasurer& measurer, const CFontSpec& font) {
    int width;
    if (measurer.IsVariablePitch(font))
        width = (measurer.TextExtent(font, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") / 26 + 1) / 2;
    else
        width = measurer.AverageCharWidth(font);
    return {width, measurer.TextHeight(font)};
}

int GetSizeToContentTolerance() { return g_tolerance.load(); }

void SetSizeToContentTolerance(int pixels) { g_tolerance.store(pixels); }

std::pair<int, int> MeasureControlText(CDialogItem& item, int left, int top, int right, int bottom,
                                       const CFontSpec* sourceFont, const CFontSpec* targetFont) {
    item.measureLeft = left;
    item.measureTop = top;
    item.measureRight = right;
    item.measureBottom = bottom;
    item.measuring = true;
    item.FitText(GetSizeToContentTolerance(), sourceFont, targetFont);
    item.measuring = false;
    return {item.fittedWidth, item.fittedHeight};
}

std::u16string ToMeasuredText(const std::string& text, LCID lcid) {
    if (auto wide = nls::ToWide(nls::GetLocaleAnsiCodePage(lcid), text))
        return *wide;
    // An unknown code page: one unit per character, a double-byte character counting as one.
    std::u16string out;
    const LCID language = lcid;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(language, b) && i + 1 < text.size()) {
            unsigned char t = static_cast<unsigned char>(text[++i]);
            out += static_cast<char16_t>(0x8000 | (b << 8) | t);
        } else {
            out += static_cast<char16_t>(b);
        }
    }
    return out;
}

bool CDialogItem::FitText(int tolerance, const CFontSpec* sourceFont, const CFontSpec* targetFont) {
    const ControlKind kind = GetControlKind();
    if (kind == ControlNone)
        return false;
    const bool multiLine = IsMultiLine();

    // The text shown: the translation when there is one.
    std::string text = IsTranslated() ? text_.GetTarget().GetSymbolOrText() : text_.GetSymbolOrText();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (text.empty())
        return false;

    const bool useTarget = IsTranslated() && !IsSourceEqualsTarget();
    const CProjectInfo* project = GetOpenProjectInfo();
    LCID language = 0;
    if (project)
        language = useTarget ? project->GetTargetLcid() : project->GetSourceLcid();
    const bool singleLineButton = !multiLine && kind != ControlStatic;
    UnescapeText(text, language, singleLineButton ? 1 : 0);

    static const CFontSpec defaultFont{"MS Sans Serif", 8};
    const CFontSpec* chosen = useTarget ? targetFont : sourceFont;
    const CFontSpec& font = chosen ? *chosen : defaultFont;
    CTextMeasurer& measurer = GetTextMeasurer();

    // The control's rectangle in dialog units.
    int x, y, w, h;
    if (measuring) {
        x = measureLeft;
        y = measureTop;
        w = measureRight - measureLeft;
        h = measureBottom - measureTop;
    } else {
        const CCoordinates& c = coords_.GetTranslated().IsZero() ? coords_.GetSource() : coords_.GetTranslated();
        x = c.GetXValue();
        y = c.GetYValue();
        w = c.GetWidthValue();
        h = c.GetHeightValue();
    }

    const auto [baseWidth, baseHeight] = GetDialogBaseUnits(measurer, font);
    PixelRect rect;
    rect.left = ScaleDialogUnits(x, baseWidth, 100, 4);
    rect.top = ScaleDialogUnits(y, baseHeight, 100, 8);
    rect.right = rect.left + ScaleDialogUnits(w, baseWidth, 100, 4);
    rect.bottom = rect.top + ScaleDialogUnits(h, baseHeight, 100, 8);
    const int lineHeight = measurer.TextHeight(font);

    // The area the text may use.
    PixelRect area = rect;
    if (kind == ControlCheckRadio) {
        const int box = 13;
        int boxLeft = StyleHas(style_.GetText(), "BS_LEFTTEXT") ? rect.right - box : rect.left;
        if (text.empty())
            boxLeft += (rect.Width() - box) / 2;
        if (StyleHas(style_.GetText(), "BS_LEFTTEXT")) {
            area.left = rect.left + 2;
            area.right = boxLeft - 6 + 1;
        } else {
            area.left = boxLeft + box + 6;
            area.right = rect.right - 2 + 1;
        }
        if (!multiLine) {
            area.bottom = rect.bottom - (rect.bottom - rect.top - lineHeight) / 2 - 1;
            area.top = area.bottom - lineHeight;
        }
    }

    // Measure.
    const std::u16string shown = ToMeasuredText(text, language);
    CTextSize size;
    if (!multiLine) {
        size = measurer.MeasureText(font, shown, true, 0);
    } else if (kind == ControlStatic || kind == ControlCheckRadio) {
        const CTextSize wrapped = measurer.MeasureText(font, shown, false, area.Width());
        const CTextSize unwrapped = measurer.MeasureText(font, shown, false, 0);
        auto fits = [&](const CTextSize& s) { return s.cx <= area.Width() && s.cy <= area.Height(); };
        if (fits(unwrapped)) {
            size = unwrapped;
        } else if (fits(wrapped)) {
            size = wrapped;
        } else {
            const double aw = double(area.Width()) + tolerance;
            const double ah = double(area.Height()) + tolerance;
            auto deviation = [](double v, double a) { return a == 0 ? 0.0 : std::fabs(v / a - 1.0); };
            const double rw = deviation(wrapped.cx, aw), rh = deviation(wrapped.cy, ah);
            const double uw = deviation(unwrapped.cx, aw), uh = deviation(unwrapped.cy, ah);
            size = (rw * rh >= uw * uh) ? unwrapped : wrapped;
        }
    } else if (kind == ControlPushButton) {
        size = measurer.MeasureText(font, shown, false, 0);
    } else {
        size = measurer.MeasureText(font, shown, false, area.Width());
    }

    // The size that would hold the text.
    const int availableWidth = area.Width() + tolerance;
    const int availableHeight = area.Height() + tolerance;
    int fitWidth, fitHeight;
    if (kind == ControlCheckRadio) {
        fitWidth = w + (size.cx > availableWidth ? UnscaleDialogUnits(size.cx - availableWidth, baseWidth, 100, 4) : 0);
        fitHeight = h + (size.cy > availableHeight ? UnscaleDialogUnits(size.cy - availableHeight, baseHeight, 100, 8) : 0);
    } else {
        fitWidth = UnscaleDialogUnits(size.cx, baseWidth, 100, 4);
        fitHeight = UnscaleDialogUnits(size.cy, baseHeight, 100, 8);
    }

    // Truncation, and the margins buttons and group boxes need.
    bool truncated = false;
    const int availableWidthDu = UnscaleDialogUnits(availableWidth, baseWidth, 100, 4);
    const int availableHeightDu = UnscaleDialogUnits(availableHeight, baseHeight, 100, 8);
    const bool margins = kind == ControlPushButton || kind == ControlGroupBox;
    if (kind == ControlGroupBox && availableWidthDu < fitWidth + 9) {
        fitWidth += 15;
        truncated = true;
    } else if (kind == ControlPushButton && availableWidthDu < fitWidth + 3) {
        fitWidth += 6;
        truncated = true;
    } else if (size.cx > availableWidth) {
        truncated = true;
        if (margins)
            fitWidth += 6;
    }
    if (kind == ControlPushButton && availableHeightDu < fitHeight + 3) {
        fitHeight += 6;
        truncated = true;
    } else if (size.cy > availableHeight) {
        truncated = true;
        if (margins)
            fitHeight += 6;
    }

    fittedWidth = fitWidth;
    fittedHeight = fitHeight;
    return truncated;
}
