/*
 * Draws a caption inside the border and fill that the base class paints. DrawObject shrinks the
 * rectangle to an inset, and DrawCaption then makes two independent choices: where to paint,
 * straight onto the view or into an image shrunk afterwards, and how, rotated from RotatedAnchor
 * or wrapped and placed by PlaceTextBlock. The layout is done in logical units on both ways.
 * ExtraRect keeps the inset of the last drawing, TextRect the block of the last horizontal one.
 */
#include "dialogeditor/ui/textob.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>

#include "dialogeditor/ui/formtext.h"
#include "formmodel/serialtag.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/painterdc.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CTextOb, RUNTIME_CLASS(CBorderOb), 0)

namespace {
constexpr int kZoomActualSize = 100;

UINT TextFormat(int alignment) {
    // Left (0) and right (2) equal DT_LEFT and DT_RIGHT and pass through. Centre (6) has to be
    // translated, since as DT bits it would mean right together with vertically centred.
    return DT_WORDBREAK | (alignment == kTextAlignCentre ? UINT(DT_CENTER) : UINT(alignment));
}

// The start of a rotated text (escapement 900 or -900); other escapements start like horizontal text.
CPoint RotatedAnchor(const CRect& inset, LONG escapement, int alignment, int textHeight) {
    const int width = inset.Width();
    const int height = inset.Height();
    // Text turned by 900 runs upward with its height extending to the right of the anchor; by -900
    // it runs downward with its height extending to the left. In an inset of 40 by 100 at the
    // origin, left-aligned text 16 high starts at (13, 101) going up and at (29, 2) going down, so
    // both fill the column 13 to 29.
    if (escapement == CTextOb::kVerticalUp) {
        const int offset = alignment == kTextAlignRight    ? height - 1
                           : alignment == kTextAlignCentre ? height / 2
                                                           : 0;
        return {inset.left + (width - textHeight) / 2 + 1, inset.bottom - offset + 1};
    }
    if (escapement == CTextOb::kVerticalDown) {
        const int offset = alignment == kTextAlignLeft     ? height - 1
                           : alignment == kTextAlignCentre ? height / 2
                                                           : 0;
        return {inset.left + (width + textHeight) / 2 + 1, inset.bottom - offset + 1};
    }
    const int offset = WORD(alignment == kTextAlignRight    ? width - 1
                            : alignment == kTextAlignCentre ? width / 2
                                                            : 0);
    return {inset.left + offset + 1, inset.top + (height - textHeight) / 2 + 1};
}
} // namespace

// The block is clipped before it is moved, so the centring below works with a size that fits. For
// an inset of 100 by 40 at the origin and a block of 60 by 16, centring anchors at 51 and moves
// back 30, giving 21 to 81 across and 12 to 28 down. Right alignment anchors at 100 and gives 40
// to 100; left gives 1 to 61.
CRect PlaceTextBlock(const CRect& inset, CSize blockSize, int alignment, BOOL topAligned) {
    const int offset = WORD(alignment == kTextAlignRight    ? inset.Width() - 1
                            : alignment == kTextAlignCentre ? inset.Width() / 2
                                                            : 0);
    const int x = inset.left + offset + 1;
    CRect block(inset.left, inset.top, inset.left + blockSize.cx, inset.top + blockSize.cy);
    block.IntersectRect(block, inset);
    block.OffsetRect(x - block.left, 0);
    if (!topAligned) block.OffsetRect(0, (inset.Height() - block.Height()) / 2);
    if (alignment == kTextAlignCentre)
        block.OffsetRect(-block.Width() / 2, 0);
    else if (alignment == kTextAlignRight)
        block.OffsetRect(-block.Width(), 0);
    return block;
}

CTextOb::CTextOb() {
    PenWidth = 0;
}

std::string CTextOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_TEXT_OBJECT_TYPE);
}

int CTextOb::GetTextAlign() const {
    // A stored alignment other than left or right is reported as centred.
    return Alignment == kTextAlignLeft ? 0 : Alignment == kTextAlignRight ? 2 : 1;
}

BOOL CTextOb::GetText(std::string& text) const {
    text = Text;
    return TRUE;
}

void CTextOb::CopyFrom(const CHyperBaseOb& other) {
    CBorderOb::CopyFrom(other);
    if (const auto* text = dynamic_cast<const CTextOb*>(&other)) {
        Text = text->Text;
        Alignment = text->Alignment;
    }
}

void CTextOb::Serialize(CArchive& archive) {
    CBorderOb::Serialize(archive);
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive.WriteString(Text);
        archive << LONG(Alignment);
        Font.Serialize(archive);
        archive << LONG(Font.GetLogFont()->lfEscapement);
        return;
    }
    tag.Read();
    Text = archive.ReadString();
    LONG alignment = 0;
    archive >> alignment;
    Alignment = alignment;
    // Older data holds both colours here; they must be read before the font, or the font would
    // start at the wrong bytes.
    if (tag.GetSchema() < kSchema) {
        DWORD fore = 0, back = 0;
        archive >> fore >> back;
        ForeColor = fore;
        BackColor = back;
    }
    Font.Serialize(archive);
    LONG escapement = 0;
    archive >> escapement;
    Font.GetLogFont()->lfEscapement = escapement;
}

void CTextOb::DrawObject(CDC& dc) {
    DrawBorderAndFill(dc);
    CRect inset;
    GetRect(inset, nullptr);
    // A stored pen width is any number: the inset stays between the rectangle and nothing.
    const int inward =
        int(std::clamp<long long>(1LL + PenWidth, 0, std::max({inset.Width(), inset.Height(), 0})));
    // A pen width of 0 gives an inset of 1, and 2 gives 3. A large one leaves an empty rectangle,
    // for which DrawCaption returns at once.
    inset.DeflateRect(inward, inward);
    ExtraRect = inset;
    DrawCaption(dc, inset);
}

void CTextOb::DrawCaption(CDC& dc, const CRect& inset) {
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    if (!painterDC || inset.IsRectEmpty()) return;
    const QFont font = ObjectTextFont(*this);
    const UINT codePage = ObjectTextCodePage(*this);
    const CSize extent = TextExtent(font, Text, codePage);
    COLORREF colour = 0;
    GetForeColor(colour);
    // Disabled text is grey whatever colour the object has.
    if (Enable.GetLong() == 0) colour = GetSysColor(COLOR_GRAYTEXT);
    const LONG escapement = Font.GetLogFont()->lfEscapement;

    // Full size: straight through the view's mapping; below 100 percent into an image shrunk onto R.
    const bool offScreen = View && View->IsMapping() && View->GetZoom() < kZoomActualSize && !dc.IsPrinting();
    // Declared before its painter, so that it is destroyed after it: a painter must not outlive
    // the image it paints on.
    QImage image;
    QPainter imagePainter;
    QPainter& base = painterDC->GetPainter();
    QPainter* painter = &base;
    CPoint origin(0, 0);
    base.save();
    if (offScreen) {
        // One pixel stands for one logical unit, and origin moves the inset's corner to the
        // image's (0, 0).
        image = QImage(inset.Width(), inset.Height(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        imagePainter.begin(&image);
        painter = &imagePainter;
        origin = inset.TopLeft();
    } else {
        base.setTransform(painterDC->MappingTransform());
    }
    const CRect local(inset.left - origin.x, inset.top - origin.y, inset.right - origin.x,
                      inset.bottom - origin.y);
    if (escapement != 0) {
        const CPoint anchor = RotatedAnchor(local, escapement, Alignment, extent.cy);
        painter->save();
        // Rotated text is neither wrapped nor fitted to the inset, so the clip alone keeps it
        // inside.
        painter->setClipRect(QRect(local.left, local.top, local.Width(), local.Height()), Qt::IntersectClip);
        painter->setFont(font);
        painter->setPen(ToQColor(colour));
        painter->translate(anchor.x, anchor.y);
        // The escapement counts tenths of a degree anticlockwise, while Qt turns clockwise in
        // degrees: 900 becomes -90.
        painter->rotate(-double(escapement) / 10.0);
        // Qt draws from the baseline, so the ascent puts the top of the line on the anchor.
        painter->drawText(0, QFontMetrics(font).ascent(), painted::DisplayText(Text, codePage));
        painter->restore();
    } else {
        const UINT format = TextFormat(Alignment);
        CRect block = inset;
        CalcTextRect(font, Text, block, format, codePage);
        const CRect placed = PlaceTextBlock(inset, block.Size(), Alignment, IsTopAligned());
        // Recorded before the shift by origin, so it stays in the form's coordinates even when the
        // text goes into the image.
        TextRect = placed;
        CRect drawn = placed;
        drawn.OffsetRect(-origin.x, -origin.y);
        DrawFormText(*painter, font, Text, drawn, format, colour, codePage);
    }
    if (offScreen) {
        // Painting has to end before the image is read. The base painter's transform was left
        // alone on this way, so the shrunk image is placed at device coordinates.
        imagePainter.end();
        CRect device = inset;
        dc.LPtoDP(&device);
        device.NormalizeRect();
        if (!device.IsRectEmpty())
            base.drawImage(
                QPoint(device.left, device.top),
                image.scaled(device.Width(), device.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    base.restore();
}
