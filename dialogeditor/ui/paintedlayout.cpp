/*
 * Works out where the parts of painted controls go, without drawing and without keeping state
 * between calls. For a check box or radio button the steps form a chain: the rectangle from
 * GlyphRect goes into CaptionInput, and CaptionRect places the text against it. PlaceButtonParts
 * settles the one-part and centred push buttons itself and hands the two-part layouts to
 * PlaceSideBySide or PlaceStacked, which fill in the same ButtonParts.
 */
#include "dialogeditor/ui/paintedlayout.h"

#include <algorithm>

namespace painted {

CRect GlyphRect(const CRect& layout, int glyphSize, bool leftText, bool emptyCaption) {
    CRect glyph;
    // A 13 pixel glyph in a layout from 0 to 20 gets (20 - 13) / 2 + 1 = 4, so it spans 4 to 17.
    glyph.top = layout.top + (layout.Height() - glyphSize) / 2 + 1;
    glyph.bottom = glyph.top + glyphSize;
    glyph.left = leftText ? layout.right - glyphSize : layout.left;
    // An empty caption overrides the side chosen by leftText.
    if (emptyCaption) glyph.left = layout.left + (layout.Width() - glyphSize) / 2;
    glyph.right = glyph.left + glyphSize;
    return glyph;
}

CRect CaptionRect(const CaptionInput& input) {
    const CRect& layout = input.layout;
    const CRect& glyph = input.glyph;
    CRect text;
    if (input.leftText) {
        text.left = (input.multiLine ? input.needed.left : layout.left) + 2;
        text.right = glyph.left - kCaptionGap;
    } else {
        text.left = glyph.right + kCaptionGap;
        text.right = layout.right - 2;
    }
    if (!input.multiLine) {
        // The line is centred on the glyph, not on the layout. With a glyph from 4 to 17 and a
        // text height of 16, (13 - 16) / 2 truncates to -1, so the bottom is 17 + 1 - 1 = 17 and
        // the top is 1.
        text.bottom = glyph.bottom - (glyph.Height() - input.textHeight) / 2 - 1;
        text.top = text.bottom - input.textHeight;
        return text;
    }
    const int free = layout.Height() - input.needed.Height();
    // Text taller than the layout gets no shift; a negative one would push its first line above
    // the top.
    const int down = free > 0 ? free / 2 : 0;
    text.top = input.needed.top + down;
    text.bottom = input.needed.bottom + down;
    return text;
}

std::vector<CRect> RadioStrips(const CRect& rect, int count) {
    std::vector<CRect> strips;
    // Also keeps the division below from dividing by zero.
    if (count <= 0) return strips;
    // The remainder stays unused at the bottom: a height of 50 for 3 choices gives strips of 16,
    // and the last 2 pixels belong to none.
    const int height = rect.Height() / count;
    int top = rect.top;
    for (int i = 0; i < count; ++i, top += height)
        strips.emplace_back(rect.left, top, rect.right, top + height);
    return strips;
}

namespace {

int Centred(int start, int extent, int size) {
    return start + (extent - size) / 2;
}

void PlaceSideBySide(ButtonParts& parts, const CRect& content, CSize bitmap, CSize text, int layout) {
    const int free = content.Width() - bitmap.cx - text.cx;
    // The space above the bitmap is reused as its distance from the side edge.
    const int margin = (content.Height() - bitmap.cy) / 2;
    int gap = kCaptionGap;
    int offset = free - margin - kCaptionGap;
    // Ample room is split evenly around the caption. With content 100 x 30, a 16 x 16 bitmap and a
    // caption 40 wide, free is 44 and margin 7; 31 exceeds 6, so gap and offset become 18. At
    // width 70 free is 14 and offset stays 1, which keeps the caption 6 pixels from the outer edge
    // and lets the space beside the bitmap shrink, even below zero.
    if (free - margin - kCaptionGap > (margin + kCaptionGap) / 2) gap = offset = (free - margin) / 2;
    parts.bitmap.y = Centred(content.top, content.Height(), bitmap.cy);
    parts.text.y = Centred(content.top, content.Height(), text.cy);
    if (layout == kLayoutLeft) {
        parts.bitmap.x = content.left + margin;
        parts.text.x = parts.bitmap.x + bitmap.cx + offset;
    } else {
        parts.bitmap.x = content.left + content.Width() - bitmap.cx - margin;
        parts.text.x = content.left + gap;
    }
    parts.freeSpace = free > 0;
}

void PlaceStacked(ButtonParts& parts, const CRect& content, CSize bitmap, CSize text, int layout) {
    const int free = content.Height() - bitmap.cy - text.cy;
    int margin = 4;
    int gap = free - 8;
    // Above 12 free pixels the space is cut in thirds, and the middle gap takes the remainder: 20
    // gives margins of 6 and a gap of 8. Otherwise the outer margins stay at 4 and the parts close
    // up or overlap.
    if (free - 8 > 4) {
        margin = free / 3;
        gap = free - 2 * (free / 3);
    }
    parts.bitmap.x = Centred(content.left, content.Width(), bitmap.cx);
    parts.text.x = Centred(content.left, content.Width(), text.cx);
    if (layout == kLayoutTop) {
        parts.bitmap.y = content.top + margin;
        parts.text.y = parts.bitmap.y + bitmap.cy + gap;
    } else {
        parts.bitmap.y = content.top + content.Height() - bitmap.cy - margin;
        parts.text.y = content.top + margin;
    }
    parts.freeSpace = free > 0;
}

} // namespace

ButtonParts PlaceButtonParts(const CRect& content, CSize bitmap, bool hasBitmap, CSize text, bool hasText,
                             int layout) {
    // These defaults also stand for a layout value that no branch below handles.
    ButtonParts parts{content.TopLeft(), content.TopLeft(), false};
    if (!hasBitmap && !hasText) return parts;
    // A single part is centred whatever the layout; with kLayoutCentre both parts are centred over
    // each other.
    if (!hasBitmap || !hasText || layout == kLayoutCentre) {
        parts.bitmap = CPoint(Centred(content.left, content.Width(), bitmap.cx),
                              Centred(content.top, content.Height(), bitmap.cy));
        parts.text = CPoint(Centred(content.left, content.Width(), text.cx),
                            Centred(content.top, content.Height(), text.cy));
        parts.freeSpace = content.Width() - bitmap.cx - text.cx > 0;
        return parts;
    }
    if (layout == kLayoutLeft || layout == kLayoutRight)
        PlaceSideBySide(parts, content, bitmap, text, layout);
    else if (layout == kLayoutTop || layout == kLayoutBottom)
        PlaceStacked(parts, content, bitmap, text, layout);
    return parts;
}

CRect ComboDropButton(const CRect& inside) {
    // A field narrower than the button gives a button as wide as the field, never one reaching
    // past its left edge.
    return CRect(std::max(inside.left, inside.right - kDropButtonWidth), inside.top, inside.right,
                 inside.bottom);
}

std::vector<ArrowRun> ComboArrowRuns(const CRect& button) {
    std::vector<ArrowRun> runs;
    // The horizontal offset is fixed. A button at left 100, top 0 and height 20 gives runs at
    // (103, 8), (104, 9), (105, 10) and (106, 11), each 2 pixels shorter than the one before.
    const int x = button.left + 3;
    const int y = button.top + (button.Height() - 4) / 2;
    for (int row = 0; row < 4; ++row)
        runs.push_back({x + row, y + row, 7 - 2 * row});
    return runs;
}

CRect EmptyTextRect(const CRect& drawing, int lineHeight) {
    return CRect(drawing.left, drawing.top, drawing.left + drawing.Width() / 4, drawing.top + lineHeight);
}

bool IsTopHandle(int handle) {
    return handle == 0 || handle == 1 || handle == 4;
}

bool IsBottomHandle(int handle) {
    return handle == 2 || handle == 3 || handle == 6;
}

// The opposite edge stays put and the current height is not compared: with handle 0 and a minimum
// of 12, a rectangle from 10 to 15 becomes 3 to 15.
void SnapHeightToMinimum(int handle, CRect& rect, int minHeight) {
    if (IsTopHandle(handle))
        rect.top = rect.bottom - minHeight;
    else if (IsBottomHandle(handle))
        rect.bottom = rect.top + minHeight;
}

} // namespace painted
