/*
 * Paints a trackbar from rectangles worked out at each call: GetChannelRect places the channel in
 * the object, GetThumbRect starts from that channel and adds the position, and DrawControlImage
 * draws both. Neither rectangle is kept, so a changed field shows at the next paint. Tick room is
 * set aside and marks are drawn only while AutoTicks equals kAutoTicks, whatever TickStyle says.
 * Copying and storing cover the settings but not the range.
 */
#include "dialogeditor/ui/sliderob.h"

#include <algorithm>
#include <cmath>

#include "dialogeditor/ui/formtext.h"
#include "formmodel/formdraw.h"
#include "formmodel/serialtag.h"
#include "platform/framework/gdi/syscolor.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CSliderOb, RUNTIME_CLASS(CHyperCtrl), 0)

namespace {
constexpr int kTickDistance = 14;
constexpr int kTickInset = 5;
constexpr int kMarkSize = 2;
} // namespace

void DrawGroove(CDC& dc, const CRect& rect, UINT state, COLORREF highlight, COLORREF shadow,
                BOOL innerOnTop) {
    CRect r = rect;
    // The outer frame uses up one unit on each side, so the groove moves inward by one.
    if (state & kFrameDefault) {
        FrameRect(dc, r, GetSysColor(COLOR_BTNTEXT));
        r.DeflateRect(1, 1);
    }
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    DrawLine(dc, {r.left, r.top}, {r.right - 1, r.top}, shadow);
    DrawLine(dc, {r.left, r.top}, {r.left, r.bottom - 1}, shadow);
    if (innerOnTop)
        DrawLine(dc, {r.left + 1, r.top + 1}, {r.right - 1, r.top + 1}, text);
    else
        DrawLine(dc, {r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 1}, text);
    // Drawn after the shadow lines, so the highlight owns the top right and bottom left corners.
    DrawLine(dc, {r.left, r.bottom - 1}, {r.right, r.bottom - 1}, highlight);
    DrawLine(dc, {r.right - 1, r.top}, {r.right - 1, r.bottom}, highlight);
}

std::string CSliderOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_SLIDER_OBJECT_TYPE);
}

BOOL CSliderOb::CreateControl() {
    // The base result is dropped: FALSE is returned whatever the base reports, as this object has
    // no live window.
    CHyperCtrl::CreateControl();
    return FALSE;
}

void CSliderOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperCtrl::CopyFrom(other);
    const auto* slider = dynamic_cast<const CSliderOb*>(&other);
    if (!slider) return;
    Accelerator = slider->Accelerator;
    Orientation = slider->Orientation;
    TickStyle = slider->TickStyle;
    Value = slider->Value;
    AutoTicks = slider->AutoTicks;
    TickFrequency = slider->TickFrequency;
}

void CSliderOb::Serialize(CArchive& archive) {
    CHyperCtrl::Serialize(archive);
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << DWORD(BackColor) << Orientation << TickStyle << LONG(Value) << AutoTicks
                << LONG(TickFrequency) << LONG(Accelerator);
        return;
    }
    tag.Read();
    // These locals have the widths that were written, and the reading order must match the writing
    // branch field by field.
    DWORD back = 0;
    LONG value = 0, frequency = 0, accelerator = 0;
    archive >> back >> Orientation >> TickStyle >> value >> AutoTicks >> frequency >> accelerator;
    BackColor = back;
    Value = value;
    TickFrequency = frequency;
    Accelerator = accelerator;
}

// Tick room comes off first, so the channel is centred in what is left. It is 4 units thick for an
// even extent and 5 for an odd one. A horizontal object of 100 by 40 without ticks gives 8 to 92
// across and, with 40 / 2 - 2 = 18, 18 to 22 down. With marks above only, the top starts at 8 and
// the channel lies at 22 to 26.
CRect CSliderOb::GetChannelRect() const {
    CRect r;
    GetRect(r, nullptr);
    if (AutoTicks == kAutoTicks) {
        if (IsVertical()) {
            if (TickStyle == kTicksTopLeft)
                r.left += kTickRoom;
            else if (TickStyle == kTicksBottomRight)
                r.right -= kTickRoom;
            else
                r.DeflateRect(kTickRoom, 0);
        } else {
            if (TickStyle == kTicksTopLeft)
                r.top += kTickRoom;
            else if (TickStyle == kTicksBottomRight)
                r.bottom -= kTickRoom;
            else
                r.DeflateRect(0, kTickRoom);
        }
    }
    if (IsVertical())
        r.DeflateRect(r.Width() / 2 - 2, kTickRoom);
    else
        r.DeflateRect(kTickRoom, r.Height() / 2 - 2);
    return r;
}

CRect CSliderOb::GetThumbRect() const {
    CRect t = GetChannelRect();
    // An empty range counts as 1, because the offset is divided by it below.
    const double range = Maximum == Minimum ? 1.0 : double(Maximum - Minimum);
    // A trackbar keeps its position inside its range (a stored value may lie anywhere).
    const int value = std::clamp(Value, std::min(Minimum, Maximum), std::max(Minimum, Maximum));
    if (!IsVertical()) {
        // Taking the thumb's length off the travel lets the thumb end exactly at the channel's end
        // at Maximum. A channel of 8 to 92 by 18 to 22 leaves 73 units; value 50 of 0 to 100 gives
        // 8 + floor(36.5 + 0.5) = 45, so the thumb covers 45 to 56. Growing by (22 - 4) / 2 = 9 on
        // both sides makes it 9 to 31 down.
        t.right -= kThumbLength;
        const int grow = (kThumbWidth + t.top - t.bottom) / 2;
        t.InflateRect(0, grow);
        const int x = t.left + int(std::floor((value - Minimum) * double(t.right - t.left) / range + 0.5));
        return {x, t.top, x + kThumbLength, t.bottom};
    }
    t.bottom -= kThumbLength;
    const int grow = (kThumbWidth + t.left - t.right) / 2;
    t.InflateRect(grow, 0);
    const int position = Orientation == kSliderVertical ? Maximum - Minimum - value : value;
    const int y = t.top + int(std::floor((position - Minimum) * double(t.bottom - t.top) / range + 0.5));
    return {t.left, y, t.right, y + kThumbLength};
}

void CSliderOb::DrawControlImage(CDC& dc) {
    CRect r;
    GetRect(r, nullptr);
    dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
    const CRect channel = GetChannelRect();
    DrawGroove(dc, channel, kFrameNoOuter, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW),
               !IsVertical());
    if (AutoTicks == kAutoTicks) DrawTicks(dc, channel);
    const CRect thumb = GetThumbRect();
    dc.FillSolidRect(thumb, GetSysColor(COLOR_BTNFACE));
    Draw3DFrame(dc, thumb, kFrameNoOuter, 1, GetSysColor(COLOR_BTNHIGHLIGHT), 1,
                GetSysColor(COLOR_BTNSHADOW));
    // With marks on both sides the thumb points nowhere and gets no pointer mark.
    if (TickStyle & kTicksBoth) return;
    const BOOL top = (TickStyle & kTicksTopLeft) != 0;
    const COLORREF mark = GetSysColor(COLOR_BTNTEXT);
    if (!IsVertical()) {
        const int y = thumb.top + (top ? 3 : 16);
        dc.FillSolidRect(CRect(thumb.left + 4, y, thumb.left + 4 + kMarkSize, y + kMarkSize), mark);
    } else {
        const int x = thumb.left + (top ? 3 : 16);
        dc.FillSolidRect(CRect(x, thumb.top + 4, x + kMarkSize, thumb.top + 4 + kMarkSize), mark);
    }
}

void CSliderOb::DrawTicks(CDC& dc, CRect channel) const {
    // A frequency below 1 (only a damaged file holds one) draws no marks.
    if (TickFrequency < 1) return;
    // The inset of 5 puts the end marks at the middle of an 11 unit thumb standing at either
    // limit. The shift of 14 clears the thumb: beside a channel at 18 to 22 the strips lie at 4 to
    // 8 and 32 to 36, around a thumb at 9 to 31.
    CRect first = channel;
    CRect second = channel;
    if (IsVertical()) {
        channel.DeflateRect(0, kTickInset);
        first = channel;
        first.OffsetRect(-kTickDistance, 0);
        second = channel;
        second.OffsetRect(kTickDistance, 0);
    } else {
        channel.DeflateRect(kTickInset, 0);
        first = channel;
        first.OffsetRect(0, -kTickDistance);
        second = channel;
        second.OffsetRect(0, kTickDistance);
    }
    if (TickStyle == kTicksBoth || TickStyle == kTicksTopLeft) DrawTickMarks(dc, first, FALSE);
    if (TickStyle == kTicksBoth || TickStyle == kTicksBottomRight) DrawTickMarks(dc, second, TRUE);
}

void CSliderOb::DrawTickMarks(CDC& dc, const CRect& strip, BOOL flag) const {
    // A stored frequency is any number: more marks than the strip has units fall on the same units.
    const int n = std::min(TickFrequency, std::max(std::max(strip.Width(), strip.Height()), 1));
    const COLORREF black = RGB(0, 0, 0);
    const bool horizontal = strip.Width() >= strip.Height();
    // n counts the gaps, so n + 1 marks are drawn; DrawTicks has already ruled out an n below 1,
    // by which the loop divides.
    for (int i = 0; i <= n; ++i) {
        const bool inner = i > 0 && i < n;
        if (horizontal) {
            // The - 1 keeps the last mark inside the exclusive right edge: for 13 to 87 and n =
            // 10, i = 0 gives 13, i = 1 gives 20 and i = 10 gives 86.
            const int x = strip.left + (i * (strip.right - strip.left) - 1) / n;
            int top = strip.top;
            int bottom = strip.bottom;
            // Inner marks lose one unit at the end away from the channel, so the two end marks
            // stand out.
            if (inner && flag) bottom = strip.bottom - 1;
            if (inner && !flag) top = strip.top + 1;
            dc.FillSolidRect(CRect(x, top, x + 1, bottom), black);
        } else {
            const int y = strip.top + (i * (strip.bottom - strip.top) - 1) / n;
            int left = strip.left;
            int right = strip.right;
            if (inner && flag) right = strip.right - 1;
            if (inner && !flag) left = strip.left + 1;
            dc.FillSolidRect(CRect(left, y, right, y + 1), black);
        }
    }
}
