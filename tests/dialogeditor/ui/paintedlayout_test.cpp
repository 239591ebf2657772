// The layout rules of the painted control objects, without painting: glyph and caption places, radio
// strips, the push button rule, the combo box's drop button, the text rectangle of an empty field, and
// how each object lets the tracker resize it.
#include <gtest/gtest.h>

#include "dialogeditor/ui/checkobex.h"
#include "dialogeditor/ui/comboob.h"
#include "dialogeditor/ui/editctrlob.h"
#include "dialogeditor/ui/listboxob.h"
#include "dialogeditor/ui/paintedlayout.h"

using namespace painted;

TEST(PaintedLayout, GlyphAndCaptionBesideIt) {
    const CRect layout(0, 0, 200, 20);
    // Left text: the glyph at the right edge, the text ending 6 pixels before it.
    const CRect right = GlyphRect(layout, kGlyphSize, true, false);
    EXPECT_EQ(right, CRect(187, 4, 200, 17));
    const CRect needed(0, 0, 60, 13);
    const CRect leftText = CaptionRect({layout, right, needed, 13, true, false});
    EXPECT_EQ(leftText.right, right.left - 6);
    EXPECT_EQ(leftText.left, 2);
    EXPECT_EQ(leftText.Height(), 13);
    EXPECT_EQ(leftText.top, right.top - 1) << "one line level with the glyph once it moves up a pixel";
    // Text on the right: from 6 pixels after the glyph to 2 before the edge.
    const CRect left = GlyphRect(layout, kGlyphSize, false, false);
    EXPECT_EQ(left.left, 0);
    const CRect rightText = CaptionRect({layout, left, needed, 13, false, false});
    EXPECT_EQ(rightText.left, left.right + 6);
    EXPECT_EQ(rightText.right, 198);
    // An empty caption centres the glyph whatever side the text would take.
    for (bool side : {false, true})
        EXPECT_EQ(GlyphRect(layout, kGlyphSize, side, true).left, (200 - 13) / 2) << side;
}

TEST(PaintedLayout, MultiLineCaptionCentredWhenItFitsElseFromTheTop) {
    const CRect layout(0, 0, 100, 60);
    const CRect glyph = GlyphRect(layout, kGlyphSize, false, false);
    struct Case {
        CRect needed;
        int top;
    };
    const Case cases[] = {
        {CRect(0, 0, 100, 30), 15}, // fits: moved down by half the free height
        {CRect(0, 0, 100, 60), 0},  // as high as the layout (clipped): from the top
    };
    for (const Case& c : cases) {
        const CRect text = CaptionRect({layout, glyph, c.needed, 13, false, true});
        EXPECT_EQ(text.top, c.top);
        EXPECT_EQ(text.Height(), c.needed.Height());
    }
}

TEST(PaintedLayout, RadioStrips) {
    const std::vector<CRect> three = RadioStrips(CRect(0, 0, 80, 50), 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], CRect(0, 0, 80, 16));
    EXPECT_EQ(three[2], CRect(0, 32, 80, 48)) << "the bottom 2 pixels belong to no choice";
    EXPECT_EQ(RadioStrips(CRect(0, 0, 80, 50), 1), std::vector<CRect>{CRect(0, 0, 80, 50)});
    EXPECT_TRUE(RadioStrips(CRect(0, 0, 80, 50), 0).empty());
}

TEST(PaintedLayout, PushButtonRule) {
    const CSize bitmap(16, 16);
    const CSize text(40, 14);
    // Stacked, bitmap on top: free height 12 keeps margins of 4, 13 splits in thirds.
    const ButtonParts twelve = PlaceButtonParts(CRect(0, 0, 100, 42), bitmap, true, text, true, kLayoutTop);
    EXPECT_EQ(twelve.bitmap.y, 4);
    EXPECT_EQ(twelve.text.y, 4 + 16 + 4);
    EXPECT_EQ(twelve.bitmap.x, 42);
    const ButtonParts thirteen = PlaceButtonParts(CRect(0, 0, 100, 43), bitmap, true, text, true, kLayoutTop);
    EXPECT_EQ(thirteen.bitmap.y, 4);
    EXPECT_EQ(thirteen.text.y, 4 + 16 + 5);
    const ButtonParts bottom =
        PlaceButtonParts(CRect(0, 0, 100, 43), bitmap, true, text, true, kLayoutBottom);
    EXPECT_EQ(bottom.text.y, 4);
    EXPECT_EQ(bottom.bitmap.y, 43 - 16 - 4);
    // Side by side with little free width: 6 pixels to the edge.
    const CRect roomy(0, 0, 90, 20); // f = 34, m = 2, f - m - 6 = 26 > 4: centred beside the bitmap
    const CRect tight(0, 0, 64, 20); // f = 8, m = 2, f - m - 6 = 0: 6 pixels
    const ButtonParts tightRight = PlaceButtonParts(tight, bitmap, true, text, true, kLayoutRight);
    EXPECT_EQ(tightRight.text.x, 6);
    EXPECT_EQ(tightRight.bitmap.x, 64 - 16 - 2);
    const ButtonParts tightLeft = PlaceButtonParts(tight, bitmap, true, text, true, kLayoutLeft);
    EXPECT_EQ(tightLeft.text.x + text.cx, 64 - 6);
    const ButtonParts roomyLeft = PlaceButtonParts(roomy, bitmap, true, text, true, kLayoutLeft);
    EXPECT_EQ(roomyLeft.text.x, 2 + 16 + 16) << "(f - m) / 2 beside the bitmap";
    const ButtonParts roomyRight = PlaceButtonParts(roomy, bitmap, true, text, true, kLayoutRight);
    EXPECT_EQ(roomyRight.text.x, 16);
    // One part alone, or the centre layout: centred in the content.
    const ButtonParts alone = PlaceButtonParts(CRect(4, 4, 96, 26), {}, false, text, true, kLayoutLeft);
    EXPECT_EQ(alone.text, CPoint(4 + (92 - 40) / 2, 4 + (22 - 14) / 2));
}

TEST(PaintedLayout, ComboDropButtonAndArrow) {
    const CRect button = ComboDropButton(CRect(2, 2, 102, 20));
    EXPECT_EQ(button, CRect(86, 2, 102, 20));
    const std::vector<ArrowRun> runs = ComboArrowRuns(button);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].length, 7);
    EXPECT_EQ(runs[3].length, 1);
    EXPECT_EQ(runs[0].y - button.top, button.bottom - (runs[3].y + 1)) << "centred vertically";
    EXPECT_EQ(runs[3].x, runs[0].x + 3) << "the tip under the middle";
}

TEST(PaintedLayout, EmptyTextRectIsAQuarterWideAndOneLineHigh) {
    EXPECT_EQ(EmptyTextRect(CRect(10, 10, 111, 60), 14), CRect(10, 10, 35, 24));
}

namespace {
template <typename T> std::unique_ptr<T> Placed(const CRect& rect, int minHeight) {
    auto object = std::make_unique<T>();
    object->EnsureTracker();
    object->SetObjectRect(rect);
    object->Tracker->m_sizeMin = CSize(8, minHeight);
    return object;
}
} // namespace

TEST(PaintedLayout, ResizeRules) {
    struct Case {
        const char* what;
        int handle;
        CRect proposed;
        BOOL answer;
        CRect result;
    };
    // Check box: free with style 11; "OwnerDrawn" off snaps the height except for handles 5 and 7.
    auto check = Placed<CCheckObEx>(CRect(0, 0, 100, 20), 20);
    CRect rect(0, 0, 100, 40);
    EXPECT_TRUE(check->ConstrainTrackRect(2, rect));
    EXPECT_EQ(rect, CRect(0, 0, 100, 40)) << "style 11 resizes freely";
    check->ButtonStyle = 0;
    const Case checkCases[] = {
        {"bottom", 6, CRect(0, 0, 100, 40), FALSE, CRect(0, 0, 100, 20)},
        {"top", 4, CRect(0, 5, 100, 40), FALSE, CRect(0, 20, 100, 40)},
        {"corner", 3, CRect(0, 0, 100, 30), FALSE, CRect(0, 0, 100, 20)},
        {"right", 5, CRect(0, 0, 120, 40), FALSE, CRect(0, 0, 120, 40)},
        {"left", 7, CRect(0, 0, 120, 40), FALSE, CRect(0, 0, 120, 40)},
        {"at minimum", 6, CRect(0, 0, 100, 20), TRUE, CRect(0, 0, 100, 20)},
    };
    for (const Case& c : checkCases) {
        CRect r = c.proposed;
        EXPECT_EQ(check->ConstrainTrackRect(c.handle, r), c.answer) << c.what;
        EXPECT_EQ(r, c.result) << c.what;
    }
    // Combo box: the height stays; the top handle keeps the bottom edge.
    auto combo = Placed<CComboOb>(CRect(0, 0, 100, 20), 20);
    const Case comboCases[] = {
        {"bottom", 6, CRect(0, 0, 100, 35), FALSE, CRect(0, 0, 100, 20)},
        {"top", 4, CRect(0, -10, 100, 20), FALSE, CRect(0, 0, 100, 20)},
        {"right", 5, CRect(0, 0, 140, 20), TRUE, CRect(0, 0, 140, 20)},
    };
    for (const Case& c : comboCases) {
        CRect r = c.proposed;
        EXPECT_EQ(combo->ConstrainTrackRect(c.handle, r), c.answer) << c.what;
        EXPECT_EQ(r, c.result) << c.what;
    }
    // Edit: a single-line field stops at the minimum height; a multi-line one is free.
    auto edit = Placed<CEditCtrlOb>(CRect(0, 0, 100, 20), 20);
    const Case editCases[] = {
        {"bottom up", 6, CRect(0, 0, 100, 12), FALSE, CRect(0, 0, 100, 20)},
        {"top down", 1, CRect(0, 10, 100, 20), FALSE, CRect(0, 0, 100, 20)},
        {"higher", 6, CRect(0, 0, 100, 50), FALSE, CRect(0, 0, 100, 50)},
    };
    for (const Case& c : editCases) {
        CRect r = c.proposed;
        EXPECT_EQ(edit->ConstrainTrackRect(c.handle, r), c.answer) << c.what;
        EXPECT_EQ(r, c.result) << c.what;
    }
    edit->NumLines = 3;
    rect = CRect(0, 0, 100, 8);
    EXPECT_FALSE(edit->ConstrainTrackRect(6, rect));
    EXPECT_EQ(rect, CRect(0, 0, 100, 8)) << "multi-line: not constrained";
}

TEST(PaintedLayout, HelpButtonNarrowsTheEditField) {
    CEditCtrlOb edit;
    edit.EnsureTracker();
    edit.SetObjectRect(CRect(0, 0, 120, 20));
    CRect rect;
    EXPECT_EQ(edit.GetControlRect(rect, nullptr), CRect(0, 0, 120, 20));
    edit.HelpButton = 1;
    EXPECT_EQ(edit.GetControlRect(rect, nullptr), CRect(0, 0, 90, 20));
}
