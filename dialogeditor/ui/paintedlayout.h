#pragma once
// The layout rules of the painted control objects as pure functions of rectangles and sizes: the glyph
// and caption of check boxes and radio buttons, the strips of a radio group, the bitmap and caption of
// a push button, the drop button and arrow of a combo box, the text rectangle of an empty edit or list
// box, and the height rules of resizing. Integer divisions truncate toward zero.
#include <vector>

#include "platform/framework/geometry.h"

namespace painted {

// The size of the standard check and radio glyphs.
constexpr int kGlyphSize = 13;
// The space between a glyph and its caption.
constexpr int kCaptionGap = 6;

// The glyph of a check box or radio button in the layout rectangle, before it is moved up by one pixel:
// centred vertically one pixel down, at the right edge with left text, else at the left edge; centred
// horizontally when the caption is empty.
CRect GlyphRect(const CRect& layout, int glyphSize, bool leftText, bool emptyCaption);

struct CaptionInput {
    CRect layout;   // the layout rectangle
    CRect glyph;    // the glyph rectangle (GlyphRect)
    CRect needed;   // DrawText's DT_CALCRECT extent from the layout rectangle, clipped to it
    int textHeight; // the font's cell height
    bool leftText;  // BS_LEFTTEXT
    bool multiLine; // BS_MULTILINE
};
// Where a check box or radio caption is drawn: beside the glyph, 6 pixels away from it and 2 from the
// far edge; a single line centred on the glyph, several lines centred in the layout rectangle when they
// fit, else from its top.
CRect CaptionRect(const CaptionInput& input);

// The strips of a radio group: one per choice, each (height / count) high from the top; none for no
// choice.
std::vector<CRect> RadioStrips(const CRect& rect, int count);

// Where a push button's bitmap sits relative to its caption.
enum ButtonLayout : int {
    kLayoutLeft = 0,
    kLayoutRight = 2,
    kLayoutCentre = 6,
    kLayoutBottom = 8,
    kLayoutTop = 24
};

struct ButtonParts {
    CPoint bitmap;  // top-left of the bitmap
    CPoint text;    // top-left of the caption
    bool freeSpace; // the free space was above 0
};
// The push button rule inside the content rectangle; a part of size (0, 0) with its flag false is absent.
ButtonParts PlaceButtonParts(const CRect& content, CSize bitmap, bool hasBitmap, CSize text, bool hasText,
                             int layout);

// The combo box's drop button: the rightmost 16 pixels of the field's inside.
constexpr int kDropButtonWidth = 16;
CRect ComboDropButton(const CRect& inside);
struct ArrowRun {
    int x;
    int y;
    int length;
};
// The four rows of the drop arrow (7, 5, 3, 1 pixels), centred vertically in the button.
std::vector<ArrowRun> ComboArrowRuns(const CRect& button);

// The text rectangle of an edit or list box without text: a quarter of the drawing rectangle wide and one
// line high.
CRect EmptyTextRect(const CRect& drawing, int lineHeight);

// Tracker handles: 0 to 3 the corners (top-left clockwise), 4 to 7 the middles (top, right, bottom,
// left), 8 the body.
bool IsTopHandle(int handle);
bool IsBottomHandle(int handle);
// The height forced to minHeight by the handle's edge: the top edge for a top handle, the bottom edge for
// a bottom handle; other handles change nothing.
void SnapHeightToMinimum(int handle, CRect& rect, int minHeight);

} // namespace painted
