/*
 * Paints a framed and filled rectangle and stores its style fields. DrawBorderAndFill sets the
 * order: DrawBorder draws the frame and shrinks the rectangle, DrawShadow adds strips outside the
 * object, and the fill covers what the frame left. A plain pen outline comes last, and only when
 * no border style bit is set. The disabled bit suppresses all of these.
 */
#include "dialogeditor/ui/borderob.h"

#include "dialogeditor/ui/formtext.h"
#include "formmodel/serialtag.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"

IMPLEMENT_SERIAL(CBorderOb, RUNTIME_CLASS(CHyperDrawOb), 0)

namespace {
constexpr DWORD kLowWord = 0xFFFF;
} // namespace

void CBorderOb::Serialize(CArchive& archive) {
    CHyperOb::Serialize(archive);
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        // Two values share one word: hatch 3 with shadow 2 is stored as 0x00020003. The mask keeps
        // the hatch value from spilling into the shadow half.
        const DWORD hatchAndShadow = (DWORD(HatchStyle) & kLowWord) | (DWORD(ShadowStyle) << 16);
        archive << DWORD(BackColor) << DWORD(ForeColor) << LONG(PenWidth) << LONG(PenStyle) << hatchAndShadow
                << BorderStyle << DWORD(HiliteColor);
        return;
    }
    // On this early return the fields keep the values they had before the load.
    if (!tag.Read() || tag.GetSchema() < kSchema) {
        // Untagged data was given back by Read; an older tagged level gives its tag word back here.
        if (tag.IsTagged()) tag.RewindTag();
        return;
    }
    DWORD back = 0, fore = 0, hatchAndShadow = 0, hilite = 0;
    LONG penWidth = 0, penStyle = 0;
    archive >> back >> fore >> penWidth >> penStyle >> hatchAndShadow >> BorderStyle >> hilite;
    BackColor = back;
    ForeColor = fore;
    PenWidth = penWidth;
    PenStyle = penStyle;
    HatchStyle = int(hatchAndShadow & kLowWord);
    ShadowStyle = int(hatchAndShadow >> 16);
    HiliteColor = hilite;
}

void CBorderOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperDrawOb::CopyFrom(other);
    if (const auto* border = dynamic_cast<const CBorderOb*>(&other)) {
        HiliteColor = border->HiliteColor;
        BorderStyle = border->BorderStyle;
    }
}

CHyperOb* CBorderOb::Clone() const {
    auto* copy = static_cast<CHyperOb*>(GetRuntimeClass()->CreateObject());
    copy->CopyFrom(*this);
    return copy;
}

BOOL CBorderOb::GetHatchStyle(int* style) const {
    if (style) *style = HatchStyle;
    return TRUE;
}

BOOL CBorderOb::GetShadowStyle(int* style) const {
    // The style is filled in even when the result is FALSE for a rotated object, so callers must
    // test the result as well.
    if (style) *style = ShadowStyle;
    return !IsRotated();
}

void CBorderOb::DrawObject(CDC& dc) {
    DrawBorderAndFill(dc);
}

void CBorderOb::DrawBorderAndFill(CDC& dc) {
    CRect rect;
    GetRect(rect, nullptr);
    // Kept because DrawBorder shrinks rect, while the shadow must follow the full object.
    const CRect objectRect = rect;
    const BOOL disabled = (BorderStyle & kBorderDisabled) != 0;
    if (!disabled) {
        DrawBorder(dc, rect, objectRect);
        DrawShadow(dc, objectRect);
    }
    COLORREF back = 0, fore = 0;
    GetBackColor(back);
    GetForeColor(fore);
    int hatch = kNoHatch;
    GetHatchStyle(&hatch);
    // A hatched brush draws its lines in the foreground colour, and the gaps take the background
    // colour set by SetBkColor below.
    const DCBrush brush = hatch == kNoHatch ? DCBrush{BS_SOLID, back} : DCBrush{BS_HATCHED, fore, hatch};
    if (!IsBackColorDefault() && !disabled) {
        const COLORREF oldBack = dc.SetBkColor(back);
        const DCBrush oldBrush = dc.SelectBrush(brush);
        // The null pen keeps Rectangle from adding an outline to the fill.
        const DCPen oldPen = dc.SelectPen(DCPen{PS_NULL});
        dc.Rectangle(rect);
        dc.SelectPen(oldPen);
        dc.SelectBrush(oldBrush);
        dc.SetBkColor(oldBack);
    }
    int width = 0;
    GetPenWidth(&width);
    // With a border style bit set, DrawBorder has already used the pen width for its frames.
    if (width == 0 || disabled || BorderStyle != 0) return;
    DrawPenRectangle(dc, rect, width, fore, View);
}

void CBorderOb::DrawBorder(CDC& dc, CRect& rect, const CRect& objectRect) {
    const DWORD style = BorderStyle;
    if ((style & kBorderEtched) && !dc.IsPrinting()) {
        dc.DrawEdge(&rect, EDGE_ETCHED, BF_RECT);
        rect.DeflateRect(2, 2);
        return;
    }
    const COLORREF hilite = HiliteColor == kDefaultColour ? GetSysColor(COLOR_BTNFACE) : HiliteColor;
    COLORREF fore = 0;
    GetForeColor(fore);
    int width = 0;
    GetPenWidth(&width);
    // A printed etched frame is two rectangles one pixel apart. For an object (0,0)-(100,50) the
    // first is (0,0)-(99,49) and the second (1,1)-(100,50), in the highlight colour.
    if (style & kBorderEtched) {
        rect.right -= 1;
        rect.bottom -= 1;
    }
    if (style != 0) {
        // The etched bit has the value 1, so it takes one frame off the width, leaving room for
        // the second rectangle: width 3 asks for 2. The long long keeps width 0 at -1, where
        // unsigned arithmetic would wrap to a huge count.
        const int count = VisibleFrameCount((long long)width - (style & kBorderEtched), rect);
        for (int i = 0; i < count; ++i) {
            FrameRect(dc, rect, fore);
            rect.DeflateRect(1, 1);
        }
    }
    if (style & kBorderEtched) {
        CRect second(objectRect.left + 1, objectRect.top + 1, objectRect.right, objectRect.bottom);
        FrameRect(dc, second, hilite);
        rect.DeflateRect(1, 1);
        return;
    }
    if (!(style & (kBorderSunken | kBorderRaised))) return;
    // Starts again from the full object and paints over two sides of the frames drawn above: right
    // and bottom for sunken, left and top for raised. The other sides keep the foreground colour,
    // and rect stays as the frames left it.
    CRect edge = objectRect;
    const int lines = VisibleFrameCount(width, objectRect);
    for (int i = 0; i < lines; ++i) {
        if (style & kBorderSunken) {
            DrawLine(dc, {edge.left + 1, edge.bottom - 1}, {edge.right - 1, edge.bottom - 1}, hilite);
            DrawLine(dc, {edge.right - 1, edge.bottom - 1}, {edge.right - 1, edge.top}, hilite);
        }
        if (style & kBorderRaised) {
            DrawLine(dc, {edge.left, edge.bottom - 1}, {edge.left, edge.top}, hilite);
            DrawLine(dc, {edge.left, edge.top}, {edge.right, edge.top}, hilite);
        }
        edge.DeflateRect(1, 1);
    }
}

void CBorderOb::DrawShadow(CDC& dc, const CRect& objectRect) {
    int style = 0;
    if (!GetShadowStyle(&style) || style == 0 || IsRotated()) return;
    static constexpr CPoint kOffsets[] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    if (style < 1 || style > 4) return;
    // Style 2 is down and to the right. An object (0,0)-(100,50) shifts to (10,10)-(110,60), which
    // gives a vertical strip (100,10)-(110,60) and a horizontal strip (10,50)-(110,60), both
    // outside the object.
    const CPoint direction = kOffsets[style - 1];
    CRect shifted = objectRect;
    shifted.OffsetRect(direction.x * kShadowOffset, direction.y * kShadowOffset);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // The vertical strip on the outer side, the horizontal strip on the outer edge.
    CRect vertical = shifted;
    if (direction.x > 0)
        vertical.left = shifted.right - kShadowOffset;
    else
        vertical.right = shifted.left + kShadowOffset;
    CRect horizontal = shifted;
    if (direction.y > 0)
        horizontal.top = shifted.bottom - kShadowOffset;
    else
        horizontal.bottom = shifted.top + kShadowOffset;
    vertical.NormalizeRect();
    horizontal.NormalizeRect();
    dc.FillSolidRect(vertical, shadow);
    dc.FillSolidRect(horizontal, shadow);
}
