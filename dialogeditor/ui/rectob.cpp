/*
 * Draws, stores and hit-tests a frame with an optional caption set into its top border. DrawObject
 * fills the background, draws the border and then lays the caption over it. It also sets
 * HitMargin, which HitTest later uses, so the clickable band follows the last drawing. DrawCaption
 * likewise leaves the caption's place in ExtraRect and TextRect.
 */
#include "dialogeditor/ui/rectob.h"

#include <algorithm>
#include <limits>

#include "dialogeditor/ui/formtext.h"
#include "dialogeditor/ui/textob.h"
#include "formmodel/serialtag.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CRectOb, RUNTIME_CLASS(CHyperOb), 0)

namespace {
constexpr int kStyleEtched = 1;
constexpr int kStyleSunken = 2;
} // namespace

CRect GroupCaptionBox(const CRect& objectRect, CSize extent, int alignment) {
    CRect strip = objectRect;
    strip.DeflateRect(CRectOb::kCaptionInset, 0);
    int x = strip.left;
    if (alignment == kTextAlignRight)
        x = strip.right - extent.cx - 4;
    else if (alignment == kTextAlignCentre)
        x = strip.left + (strip.Width() - extent.cx) / 2 - 2;
    // The box is 2 pixels wider than the text and starts 2 above the object. For a strip from 0 to
    // 100 and text 40 wide, it spans 2 to 44 on the left, 58 to 100 on the right and 30 to 72 in
    // the centre. It is not clipped here; DrawCaption does that.
    return {x + 2, strip.top - 2, x + extent.cx + 4, strip.top - 2 + extent.cy};
}

std::string CRectOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FRAME_OBJECT_TYPE);
}

int CRectOb::GetTextAlign() const {
    // An alignment that is neither left nor right reports 1.
    return Alignment == kTextAlignLeft ? 0 : Alignment == kTextAlignRight ? 2 : 1;
}

BOOL CRectOb::GetText(std::string& text) const {
    text = Text;
    return TRUE;
}

CHyperOb* CRectOb::Clone() const {
    // The runtime class makes an object of the actual derived type; the caller owns the copy.
    auto* copy = static_cast<CHyperOb*>(GetRuntimeClass()->CreateObject());
    copy->CopyFrom(*this);
    return copy;
}

void CRectOb::CopyFrom(const CHyperBaseOb& other) {
    CHyperOb::CopyFrom(other);
    const auto* frame = dynamic_cast<const CRectOb*>(&other);
    if (!frame) return;
    BorderColor = frame->BorderColor;
    HiliteColor = frame->HiliteColor;
    BorderWidth = frame->BorderWidth;
    BorderStyle = frame->BorderStyle;
    Text = frame->Text;
    Alignment = frame->Alignment;
}

void CRectOb::Serialize(CArchive& archive) {
    // The base part comes before the tag, so it is read before it is known whether the frame's own
    // data is tagged.
    CHyperOb::Serialize(archive);
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << DWORD(BackColor) << DWORD(BorderColor) << LONG(BorderWidth) << LONG(BorderStyle);
        archive.WriteString(Text);
        archive << LONG(Alignment) << DWORD(ForeColor);
        Font.Serialize(archive);
        archive << DWORD(HiliteColor);
        return;
    }
    const BOOL tagged = tag.Read();
    // Values are read into variables of the stored widths and then assigned, in exactly the order
    // in which they are written above.
    DWORD back = 0, border = 0, fore = 0;
    LONG width = 0, style = 0, alignment = 0;
    archive >> back >> border >> width >> style;
    Text = archive.ReadString();
    archive >> alignment >> fore;
    Font.Serialize(archive);
    BackColor = back;
    BorderColor = border;
    BorderWidth = width;
    BorderStyle = style;
    Alignment = alignment;
    ForeColor = fore;
    // Tagged data always ends with the highlight colour; untagged data has it only after the
    // marker. The marker is looked for only without a tag, and if it is absent HiliteColor keeps
    // its value.
    if (tagged || CSerialMarker(archive, CSerialMarker::kFirst).Check()) {
        DWORD hilite = 0;
        archive >> hilite;
        HiliteColor = hilite;
    }
}

int CRectOb::HitTest(int x, int y) {
    const int hit = CHyperOb::HitTest(x, y);
    // A frame with the default background is hollow: its middle counts as a hit only within the
    // band along the edges. With a band of 8, a 100 x 60 frame ignores clicks in the inner 84 x
    // 44, so objects inside it can be reached.
    if (hit != CRectTracker::hitMiddle || !IsBackColorDefault()) return hit;
    CRect inner;
    GetRect(inner, nullptr);
    const int band = std::max(HitMargin, kMinimumHitBand);
    inner.DeflateRect(band, band);
    return inner.PtInRect({x, y}) ? CRectTracker::hitNothing : hit;
}

void CRectOb::DrawObject(CDC& dc) {
    CRect rect;
    GetRect(rect, nullptr);
    COLORREF back = 0;
    GetBackColor(back);
    if (!IsBackColorDefault()) dc.FillSolidRect(rect, back);
    // The sum is made in 64 bits, since adding 1 to the largest width would overflow an int.
    HitMargin = int(std::min<long long>(BorderWidth + 1LL, std::numeric_limits<int>::max()));
    CSize extent(0, 0);
    if (!Text.empty()) {
        extent = TextExtent(ObjectTextFont(*this), Text, ObjectTextCodePage(*this));
        // With a caption, its height replaces the border width as the band.
        HitMargin = extent.cy;
    }
    // Lowers the top border so that it runs behind the caption: a text height of 16 moves it by 6.
    // Without text nothing moves.
    rect.top += extent.cy * 3 / 8;
    // DrawBorder shrinks rect as it draws, so the outer frame is kept for the highlight lines.
    const CRect frame = rect;
    DrawBorder(dc, rect, frame);
    if (!Text.empty()) DrawCaption(dc, extent, back);
}

void CRectOb::DrawCaption(CDC& dc, CSize extent, COLORREF back) {
    CRect strip;
    GetRect(strip, nullptr);
    CRect box = GroupCaptionBox(strip, extent, Alignment);
    strip.DeflateRect(kCaptionInset, 0);
    ExtraRect = CRect(strip.left + 2, strip.top - 2, strip.right, strip.top - 2 + extent.cy);
    // Cuts off a caption that is wider than the strip.
    box.IntersectRect(box, ExtraRect);
    TextRect = box;
    if (box.IsRectEmpty()) return;
    // Filling the box erases the border behind the text, which is why the caption comes after the
    // border.
    dc.FillSolidRect(box, back);
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    if (!painterDC) return;
    COLORREF fore = 0;
    GetForeColor(fore);
    QPainter& painter = painterDC->GetPainter();
    painter.save();
    painter.setTransform(painterDC->MappingTransform());
    // Only centre is translated; other alignment values are used as format bits as they stand.
    const UINT format = DT_SINGLELINE | (Alignment == kTextAlignCentre ? UINT(DT_CENTER) : UINT(Alignment));
    DrawFormText(painter, ObjectTextFont(*this), Text, box, format, fore, ObjectTextCodePage(*this));
    painter.restore();
}

void CRectOb::DrawBorder(CDC& dc, CRect& rect, const CRect& frameRect) {
    if (BorderStyle == kStyleEtched && !dc.IsPrinting()) {
        dc.DrawEdge(&rect, EDGE_ETCHED, BF_RECT);
        rect.DeflateRect(2, 2);
        return;
    }
    // Default colours are looked up at each drawing, so they follow the system colours.
    const COLORREF colour = BorderColor == kDefaultColour ? GetSysColor(COLOR_BTNTEXT) : BorderColor;
    const COLORREF hilite = HiliteColor == kDefaultColour ? GetSysColor(COLOR_BTNHIGHLIGHT) : HiliteColor;
    // When printing, the etched look is built from two frames one pixel apart. For a frame of 0,
    // 0, 100, 50 the border colour takes 0, 0, 99, 49 and the highlight 1, 1, 100, 50.
    if (BorderStyle == kStyleEtched) {
        rect.right -= 1;
        rect.bottom -= 1;
    }
    if (BorderStyle != 0) {
        // Odd styles draw one line fewer than the border width. The subtraction is done in 64 bits
        // so that it cannot overflow.
        const int count = VisibleFrameCount((long long)BorderWidth - (BorderStyle & 1), rect);
        for (int i = 0; i < count; ++i) {
            FrameRect(dc, rect, colour);
            rect.DeflateRect(1, 1);
        }
    } else {
        DrawPenRectangle(dc, rect, BorderWidth, colour, View);
    }
    if (BorderStyle == kStyleEtched) {
        FrameRect(dc, CRect(frameRect.left + 1, frameRect.top + 1, frameRect.right, frameRect.bottom),
                  hilite);
    } else if (BorderStyle & kStyleSunken) {
        const int lines = VisibleFrameCount(BorderWidth, frameRect);
        for (int j = 0; j < lines; ++j) {
            DrawLine(dc, {frameRect.left + j + 1, frameRect.bottom - j - 1},
                     {frameRect.right - j - 1, frameRect.bottom - j - 1}, hilite);
            DrawLine(dc, {frameRect.right - j - 1, frameRect.bottom - j - 1},
                     {frameRect.right - j - 1, frameRect.top + j}, hilite);
        }
    }
}
