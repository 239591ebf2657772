/*
 * Computes ticks, labels and the pointer mark from plain numbers and keeps nothing between calls.
 * Layout walks the strip one major unit at a time; Strip::AddTick turns distances along the axis
 * into lines, and the caller's function supplies text sizes. PointerMark depends only on the
 * client rectangle and the edge constants, not on the scale.
 */
#include "formviews/rulerdraw.h"

#include <cmath>
#include <cstdio>

namespace ruler {

namespace {

constexpr int kInchSteps = 10;         // minor steps of an inch
constexpr int kCentimetreSteps = 4;    // minor steps of a centimetre
constexpr double kMinTickStep = 7.0;   // minor steps at or below this get no ticks of their own
constexpr double kMinLabelUnit = 14.0; // major units below this label only every fifth unit
constexpr int kLabelEvery = 5;

struct Strip {
    const Scale& scale;
    const CRect& area;
    Picture& picture;

    void AddTick(double p, bool medium) const {
        if (p < 0) return;
        Tick tick;
        tick.medium = medium;
        if (scale.horizontal) {
            // Ticks are centred across the strip: with a height of 12 a medium tick is 6 long and
            // starts 3 below the top, a small one is 3 long and starts 4 below.
            const int length = medium ? area.Height() / 2 : area.Height() / 4;
            const int x = int(std::floor(area.left + p));
            const int y = area.top + (area.Height() - length) / 2;
            tick.from = {x, y};
            tick.to = {x, y + length};
        } else {
            const int length = medium ? area.Width() / 2 : area.Width() / 4;
            const int x = area.left + (area.Width() - length) / 2;
            const int y = int(std::floor(area.top + p));
            tick.from = {x, y};
            tick.to = {x + length, y};
        }
        if (area.PtInRect(tick.from) && area.PtInRect(tick.to)) picture.ticks.push_back(tick);
    }
};

std::string LabelText(long unit, bool everyUnit) {
    char text[16];
    // Only the last digits are shown: unit 12 reads 2 when each unit is labelled, and unit 115
    // reads 15 when only every fifth is.
    std::snprintf(text, sizeof text, "%ld", everyUnit ? unit % 10 : unit % 100);
    return text;
}

} // namespace

unsigned ValidUnits(unsigned units) {
    return units == kCentimetres ? kCentimetres : kInches;
}

Picture Layout(const Scale& scale, const CRect& area, const TextExtent& extent) {
    Picture picture;
    const Strip strip{scale, area, picture};
    const unsigned units = ValidUnits(scale.units);
    const double z = scale.zoom * 0.1;
    const int n = units == kInches ? kInchSteps : kCentimetreSteps;
    const double major = scale.zoom * 100.0 / units;
    const double minor = major / n;
    // Zoom 0 ends here, before the division by major and a loop that would never advance.
    if (major <= 0) return picture;
    const double length = scale.horizontal ? area.Width() : area.Height();
    const double end = length + 2 * z + major;
    const double start = n - (z > 0 ? std::fmod(double(scale.origin), z) : 0.0);
    long unit = long(scale.origin / major);
    // The start cancels out in u, which begins at the last major line at or before the strip's
    // start. For inches at zoom 100, origin 250 gives unit 2 at u = -50 and unit 3 at u = 50.
    const double offset = -std::fmod(double(scale.origin), major) - start;
    const bool everyUnit = major >= kMinLabelUnit;
    int labelEnd = 0;
    for (double pos = start; pos < end; pos += major, ++unit) {
        const double u = pos + offset;
        if (minor > kMinTickStep) {
            // The major line itself gets no tick, since its number stands there. The medium tick
            // is step 5 of an inch or step 2 of a centimetre.
            for (int i = 1; i < n; ++i)
                strip.AddTick(u + 0.5 + i * minor, i == n / 2);
        } else if (everyUnit) {
            strip.AddTick(u + 0.5 + n * minor / 2, true);
        }
        if (unit == 0 || !(everyUnit || unit % kLabelEvery == 0)) continue;
        Label label;
        label.text = LabelText(unit, everyUnit);
        const CSize size = extent(label.text);
        const int halfHeight = size.cy / 2;
        if (scale.horizontal) {
            label.at.x = int(std::floor(area.left + u + 0.5 - size.cx / 2.0));
            label.at.y = area.top - (area.Height() - halfHeight) / 2;
            // A label starting at or before the end of the last kept one is skipped, and labelEnd
            // stays with the kept one.
            if (label.at.x <= labelEnd) continue;
            labelEnd = label.at.x + size.cx;
        } else {
            label.at.x = area.left - (area.Width() - halfHeight) / 2 + 1;
            // The text runs upward from this point, so half its width is added to centre it on the
            // line.
            label.at.y = int(std::floor(area.top + u + 0.5 + size.cx / 2.0));
            if (label.at.y <= labelEnd) continue;
            labelEnd = label.at.y + halfHeight;
        }
        picture.labels.push_back(std::move(label));
    }
    return picture;
}

std::optional<CRect> PointerMark(const CRect& client, bool horizontal, int position, int width) {
    CRect mark = client;
    if (horizontal) {
        mark.top += kHorzTopGap;
        mark.DeflateRect(0, kEdge);
        // The view's x counts from the drawing area, so position 50 with width 1 covers 68 to 69
        // in the control.
        mark.left = position + kHorzStart;
        if (mark.left < 0 || mark.left >= client.right) return std::nullopt;
        mark.right = mark.left + width;
    } else {
        mark.DeflateRect(kEdge, 0);
        mark.top = position + kEdge;
        if (mark.top < 0 || mark.top >= client.bottom) return std::nullopt;
        mark.bottom = mark.top + width;
    }
    mark.NormalizeRect();
    return mark;
}

} // namespace ruler
