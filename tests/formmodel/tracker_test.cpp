// The device context's mapping, the class library's tracker rules and the object tracker's handle
// geometry at 50, 100 and 200 percent.
#include <gtest/gtest.h>

#include "formmodel/hyperob.h"
#include "platform/framework/gdi/dc.h"
#include "platform/framework/gdi/recttracker.h"
#include "platform/framework/gdi/syscolor.h"
#include "tests/formmodel/fakeformview.h"

namespace {

// A device context that only keeps the state (the drawing calls are counted).
class CStateDC : public CDC {
public:
    int drawn = 0;

protected:
    void DrawDeviceRectangle(const CRect&) override { ++drawn; }
    void FillDeviceRect(const CRect&, COLORREF) override { ++drawn; }
    void DrawDevicePolyline(const std::vector<CPoint>&) override { ++drawn; }
    void DrawDevicePolygon(const std::vector<CPoint>&) override { ++drawn; }
};

// Device units are logical units * percent / 100, so 10 becomes 20 at 200. The mode comes first
// because, as in Windows GDI, the extents have no effect in MM_TEXT.
void Zoom(CDC& dc, int percent) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(percent, percent);
}

} // namespace

TEST(DeviceContext, MapsAtTheZoomWithHalfAwayFromZeroRounding) {
    CStateDC dc;
    CPoint p(10, 10);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(10, 10)); // MM_TEXT
    Zoom(dc, 200);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(20, 20));
    dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(10, 10));
    Zoom(dc, 50);
    // At 50 percent, 3 maps to 1.5 and 1 to 0.5; both round away from zero to 2 and 1, and the
    // negative values mirror them. Truncation would give 1 and 0.
    CPoint odd[] = {{3, -3}, {1, -1}};
    dc.LPtoDP(odd, 2);
    EXPECT_EQ(odd[0], CPoint(2, -2));
    EXPECT_EQ(odd[1], CPoint(1, -1));
    // The origin is added after scaling: the right edge is 10 * 0.5 - 7 = -2 and the bottom 10 *
    // 0.5 + 5 = 10.
    dc.SetViewportOrg(-7, 5);
    CRect r(0, 0, 10, 10);
    dc.LPtoDP(&r);
    EXPECT_EQ(r, CRect(-7, 5, -2, 10));
}

TEST(DeviceContext, SaveRestoreAndClip) {
    CStateDC dc;
    const int level = dc.SaveDC();
    Zoom(dc, 200);
    dc.IntersectClipRect(CRect(0, 0, 10, 10));
    CRect box;
    ASSERT_TRUE(dc.GetClipBox(&box));
    // The box comes back in logical units, so it is still 10 wide at 200 percent.
    EXPECT_EQ(box, CRect(0, 0, 10, 10));
    dc.SaveDC();
    dc.IntersectClipRect(CRect(5, 5, 20, 20));
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(5, 5, 10, 10));
    // Restoring to the first level drops the later save as well. The zoom and both clips go with
    // it, which leaves MM_TEXT and no clip box.
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_FALSE(dc.GetClipBox(&box));
    EXPECT_FALSE(dc.RestoreDC(-1)); // nothing saved any more
}

// MulDiv rounds halves away from zero, 2.5 to 3 and -2.5 to -3, and returns -1 for a zero divisor.
// An unknown colour index gives black.
TEST(DeviceContext, MulDivAndSystemColours) {
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(7, 3, 0), -1);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(99), RGB(0, 0, 0));
}

// Bits 0 to 3 are the corners, 4 and 6 the top and bottom middles, 5 and 7 the right and left
// ones. Width decides on the first pair (0x50) and height on the second (0xA0), so 17 x 16 gives
// 0x0F + 0x50 = 0x5F.
TEST(RectTracker, HandleMaskFollowsTheSize) {
    struct Case {
        CRect rect;
        UINT mask;
    } cases[] = {
        {{0, 0, 17, 17}, 0xFF}, // 17 - 3 x 4 = 5 > 4: both middle pairs
        {{0, 0, 16, 16}, 0x0F}, // 16 - 12 = 4: corners only
        {{0, 0, 17, 16}, 0x5F}, // wide enough only
        {{0, 0, 16, 17}, 0xAF}, // high enough only
        {{17, 17, 0, 0}, 0xFF}, // inverted: the magnitude counts
    };
    for (const Case& c : cases) {
        CRectTracker tracker(c.rect, CRectTracker::resizeOutside);
        EXPECT_EQ(tracker.GetHandleMask(), c.mask) << RectText(c.rect);
    }
}

TEST(RectTracker, HandleBoxesHitCodesAndEdges) {
    CRectTracker tracker(CRect(10, 10, 110, 60), CRectTracker::resizeOutside);
    // The handles are 4 units wide and lie outside the rectangle, corners clockwise from the top
    // left, then the middles from the top. The top middle is centred on (10 + 110) / 2 = 60, hence
    // 58 to 62.
    const CRect boxes[] = {{6, 6, 10, 10},  {110, 6, 114, 10},  {110, 60, 114, 64}, {6, 60, 10, 64},
                           {58, 6, 62, 10}, {110, 33, 114, 37}, {58, 60, 62, 64},   {6, 33, 10, 37}};
    for (int handle = 0; handle < 8; ++handle) {
        CRect box;
        tracker.GetHandleRectAtActualSize(handle, &box);
        EXPECT_EQ(box, boxes[handle]) << handle;
        EXPECT_EQ(tracker.HitTest(box.TopLeft()), handle);
    }
    EXPECT_EQ(tracker.HitTest({50, 30}), CRectTracker::hitMiddle);
    EXPECT_EQ(tracker.HitTest({200, 30}), CRectTracker::hitNothing);
    tracker.m_nStyle = CRectTracker::resizeInside;
    CRect inside;
    tracker.GetHandleRectAtActualSize(CRectTracker::hitBottomRight, &inside);
    EXPECT_EQ(inside, CRect(106, 56, 110, 60));

    // With left and right swapped as well as top and bottom, the corner named top left lies at the
    // bottom right on screen, so the hit is turned into its opposite. The middle has no opposite
    // and stays.
    tracker.m_rect = CRect(110, 60, 10, 10); // inverted both ways
    EXPECT_EQ(tracker.NormalizeHit(CRectTracker::hitTopLeft), CRectTracker::hitBottomRight);
    EXPECT_EQ(tracker.NormalizeHit(CRectTracker::hitLeft), CRectTracker::hitRight);
    EXPECT_EQ(tracker.NormalizeHit(CRectTracker::hitMiddle), CRectTracker::hitMiddle);
    CRectTracker::Edges edges = tracker.GetModifyEdges(CRectTracker::hitTop);
    EXPECT_EQ(edges.x, nullptr);
    // The edge is a pointer into the tracker's own rectangle, so writing through it moves the
    // tracker. A null x means that the top handle leaves the horizontal edges alone.
    EXPECT_EQ(edges.y, &tracker.m_rect.top);
}

// The minimum is 8 and the edge opposite the handle stays fixed: dragging left to 5 with right at
// 10 gives 10 - 8 = 2. When inverting is allowed, the minimum applies on the side the edge has
// crossed to, so 13 becomes 10 + 8 = 18, while 30 is far enough away and stays. A middle hit
// tracks no edge, so even 2 x 2 is left as it is.
TEST(RectTracker, MinimumSizeMovesTheTrackedEdge) {
    CRectTracker tracker;
    struct Case {
        int handle;
        CRect in;
        BOOL allowInvert;
        CRect out;
    } cases[] = {
        {CRectTracker::hitRight, {0, 0, 3, 50}, FALSE, {0, 0, 8, 50}},
        {CRectTracker::hitLeft, {5, 0, 10, 50}, FALSE, {2, 0, 10, 50}},
        {CRectTracker::hitLeft, {20, 0, 10, 50}, FALSE, {2, 0, 10, 50}},
        {CRectTracker::hitLeft, {13, 0, 10, 50}, TRUE, {18, 0, 10, 50}},
        {CRectTracker::hitLeft, {30, 0, 10, 50}, TRUE, {30, 0, 10, 50}},
        {CRectTracker::hitBottomRight, {0, 0, 2, 2}, FALSE, {0, 0, 8, 8}},
        {CRectTracker::hitMiddle, {0, 0, 2, 2}, FALSE, {0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        tracker.m_bAllowInvert = c.allowInvert;
        CRect r = c.in;
        tracker.AdjustRect(c.handle, &r);
        EXPECT_EQ(r, c.out) << c.handle << " " << RectText(c.in);
    }
}

namespace {
// The view is declared before the object, so it is destroyed after the object that was initialised
// with it. The mapping and zoom are set before Initialize, and the primary style makes the handles
// respond to hits.
struct TrackedObject {
    CFakeFormView view;
    CHyperOb object;
    explicit TrackedObject(int zoom) {
        view.mapping = TRUE;
        view.zoom = zoom;
        object.Initialize(&view, nullptr, FALSE);
        object.SetObjectRect(CRect(10, 10, 110, 60));
        object.GetTracker()->m_nStyle = CObjectTracker::kPrimaryStyle;
    }
};
} // namespace

// The handles keep 7 device pixels at each zoom while the rectangle scales: at 200 the corner
// 110,60 maps to 220,120 and its box reaches 227,127. The plain mask stays 0xFF throughout; the
// draw mask drops the middle handles at 50, though their boxes can still be asked for.
TEST(ObjectTracker, MasksAndBoxesAtEachZoom) {
    struct Case {
        int zoom;
        UINT drawMask;
        int handle;
        CRect box; // device units
    } cases[] = {
        {100, 0xFF, 0, {3, 3, 10, 10}},       {100, 0xFF, 5, {110, 32, 117, 39}},
        {50, 0x0F, 4, {26, -2, 33, 5}},       {50, 0x0F, 7, {-2, 14, 5, 21}},
        {200, 0xFF, 2, {220, 120, 227, 127}}, {200, 0xFF, 6, {117, 120, 124, 127}},
    };
    for (const Case& c : cases) {
        TrackedObject t(c.zoom);
        const CObjectTracker* tracker = t.object.GetTracker();
        EXPECT_EQ(tracker->GetHandleMask(), 0xFFu);
        EXPECT_EQ(tracker->GetDrawHandleMask(), c.drawMask) << c.zoom;
        CRect box;
        tracker->GetHandleRect(c.handle, &box, TRUE);
        EXPECT_EQ(box, c.box) << c.zoom << " handle " << c.handle;
    }
}

// The points are logical and the handle boxes are in device units: at 50 percent, 58,4 maps to
// 29,2, inside the top box 26,-2,33,5.
TEST(ObjectTracker, HitCodesAtEachZoomIncludingTheHiddenMiddleHandle) {
    struct Case {
        int zoom;
        CPoint logical;
        int hit;
    } cases[] = {
        {100, {5, 5}, 0},    {100, {60, 35}, 8},  {100, {200, 200}, -1},
        {100, {111, 34}, 5}, {50, {58, 4}, 4}, // not drawn at 50, still hit
        {50, {60, 35}, 8},   {200, {111, 61}, 2}, {200, {0, 0}, -1},
    };
    for (const Case& c : cases) {
        TrackedObject t(c.zoom);
        EXPECT_EQ(t.object.GetTracker()->HitTest(c.logical), c.hit)
            << c.zoom << " at " << c.logical.x << "," << c.logical.y;
    }
    TrackedObject unselected(100);
    // With no style the handles take no hits, so 5,5 misses, while 10,10 still counts as inside
    // the rectangle.
    unselected.object.GetTracker()->m_nStyle = 0;
    EXPECT_EQ(unselected.object.GetTracker()->HitTest({5, 5}), -1);
    EXPECT_EQ(unselected.object.GetTracker()->HitTest({10, 10}), 8);
}

TEST(ObjectTracker, ZoomedRectAndCentre) {
    TrackedObject t(200);
    CRect zoomed;
    t.object.GetTracker()->GetZoomedRect(&zoomed);
    EXPECT_EQ(zoomed, CRect(6, 6, 114, 64)); // 8 device pixels are 4 units
    t.object.GetTracker()->m_frameRect = CRect(-5, -5, 10, 2);
    // Halves round down: 5 / 2 gives 2 and -3 / 2 gives -2. Plain integer division would give -1
    // for the second.
    EXPECT_EQ(t.object.GetTracker()->GetCentre(), CPoint(2, -2));
}
