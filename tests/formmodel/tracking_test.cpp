// The object tracker's tracks: the per-step rules (minimum size, grid, centre snapping, aspect ratio),
// the session of press, moves and release, cancelling, and the outline feedback.
#include <gtest/gtest.h>

#include "formmodel/hyperob.h"
#include "tests/formmodel/fakeformview.h"

namespace {

// Exercises the object tracker without a real window, using a view with a 10 by 10 grid and a
// window that records what the tracker asks of it. A Tracked joins the two to a selected object,
// and Drag runs one session in the order the tracker needs: TrackObject, TrackTo for the moves,
// then EndTrack. Tests of a single snapping rule hand the tracker a rectangle directly. Results
// are read from m_rect, from the return values and from the recorded outlines and bands.
class CSnappingView : public CFakeFormView {
public:
    int snapX = 10;
    int snapY = 10;
    int GetTrackSnapStepX() const override { return snapX; }
    int GetTrackSnapStepY() const override { return snapY; }
};

// Keeps the calls in order, so a test can count redraws as well as look at the last one. An empty
// entry means that the tracker has taken its feedback away.
class CRecordingTrackWindow : public ITrackWindow {
public:
    BOOL grabbedElsewhere = FALSE;
    BOOL captured = FALSE;
    std::vector<std::vector<CPoint>> outlines;
    std::vector<CRect> bands;
    BOOL IsMouseGrabbedElsewhere() const override { return grabbedElsewhere; }
    void CaptureTrackMouse(BOOL capture) override { captured = capture; }
    void ShowTrackOutline(const std::vector<CPoint>& points) override { outlines.push_back(points); }
    void ShowTrackBand(const CRect& band) override { bands.push_back(band); }
};

struct Tracked {
    // The view is declared before the object, which is given its address, so the view is destroyed
    // after the object.
    CSnappingView view;
    CHyperOb object;
    CRecordingTrackWindow window;
    explicit Tracked(const CRect& rect, const char* code = "Box1") {
        object.Initialize(&view, nullptr, TRUE);
        object.Code = code;
        // The rectangle must be set before the selection, because a later move keeps the size the
        // object had when it was selected.
        object.SetObjectRect(rect);
        object.BuildOutline();
        object.Select(TRUE);
    }
    CObjectTracker& Tracker() { return *object.GetTracker(); }
    // Press, moves and release; the track's result.
    BOOL Drag(CPoint from, std::initializer_list<CPoint> moves, TrackKeys keys = {}) {
        // A refused press also gives FALSE, just like a track that changed nothing. Tests that
        // must tell the two apart call TrackObject themselves.
        if (!Tracker().TrackObject(window, from, FALSE)) return FALSE;
        CPoint last = from;
        for (const CPoint& p : moves) {
            Tracker().TrackTo(p, keys);
            last = p;
        }
        // The release comes at the last move's point, or at the press itself when there are no
        // moves.
        return Tracker().EndTrack(last, keys);
    }
};

} // namespace

TEST(ObjectTracking, AspectRatioAndTheFixedEdge) {
    // The press lies 3 outside the edge and only the pointer's travel counts: 103 to 153 takes the
    // right edge from 100 to 150, and 150 * 50 / 100 gives the height 75. At the top, a travel of
    // -20 makes the height 70 and the width 70 * 100 / 50 = 140, with left and bottom held. At the
    // corner the left edge goes from 20 to 0, and the result is 120 by 60 with the top right
    // corner held.
    struct Case {
        const char* what;
        CRect start;
        CPoint press;
        CPoint to;
        CRect expected;
    } cases[] = {
        {"right handle 100 to 150 wide", {0, 0, 100, 50}, {103, 25}, {153, 25}, {0, 0, 150, 75}},
        {"top handle keeps the bottom", {0, 100, 100, 150}, {50, 97}, {50, 77}, {0, 80, 140, 150}},
        {"bottom-left corner", {20, 20, 120, 70}, {17, 73}, {-3, 80}, {0, 20, 120, 80}},
    };
    for (const Case& c : cases) {
        Tracked t(c.start);
        EXPECT_TRUE(t.Drag(c.press, {c.to}, {TRUE, FALSE})) << c.what;
        EXPECT_EQ(t.Tracker().m_rect, c.expected) << c.what;
    }
    // A start of no height has no ratio: the rule is skipped rather than dividing by zero.
    Tracked flat(CRect(0, 0, 100, 0));
    // With a minimum of zero, the size rule leaves the flat rectangle at no height, so only the
    // ratio rule is under test.
    flat.Tracker().m_sizeMin = CSize(0, 0);
    EXPECT_TRUE(flat.Drag({103, -3}, {{153, -3}}, {TRUE, FALSE}));
    EXPECT_EQ(flat.Tracker().m_rect, CRect(0, 0, 150, 0));
}

TEST(ObjectTracking, EdgeSnappingPerHandle) {
    // With steps of 10 an edge goes to the nearest multiple: 12 to 10, 17 to 20, 63 to 60, 44 to
    // 40. A named object snaps only the edges its handle moves, so handle 0 changes left and top,
    // and handle 5 just the right. In the minimum case the sides are 8 long, and the bottom stays
    // at 25 although that is off the grid. In the move, left and top snap and the size 51 by 27 is
    // added: 10 + 51 = 61, 20 + 27 = 47.
    struct Case {
        int handle;
        const char* code;
        CRect rect;
        CRect expected;
    } cases[] = {
        {0, "Box1", {12, 17, 63, 44}, {10, 20, 63, 44}},
        {2, "Box1", {12, 17, 63, 44}, {12, 17, 60, 40}},
        {5, "Box1", {12, 17, 63, 44}, {12, 17, 60, 44}},
        {6, "Box1", {12, 17, 63, 44}, {12, 17, 63, 40}},
        {7, "Box1", {12, 17, 63, 44}, {10, 17, 63, 44}},
        // A new object (no name yet) dragged out by its bottom-right corner snaps every edge.
        {2, "", {12, 17, 63, 44}, {10, 20, 60, 40}},
        // A side at the minimum size stays.
        {2, "Box1", {12, 17, 20, 25}, {12, 17, 20, 25}},
        // A move keeps the size the object had when it was selected (11, 16, 62, 43).
        {8, "Box1", {12, 17, 63, 44}, {10, 20, 61, 47}},
    };
    for (const Case& c : cases) {
        Tracked t(CRect(11, 16, 62, 43), c.code);
        CRect rect = c.rect;
        t.Tracker().SnapEdgesToGrid(c.handle, &rect);
        EXPECT_EQ(rect, c.expected) << "handle " << c.handle << " code '" << c.code << "'";
    }
    Tracked off(CRect(11, 16, 62, 43));
    // A step of zero across turns snapping off in both directions: the top stays at 17 although
    // snapY is still 10.
    off.view.snapX = 0;
    CRect rect(12, 17, 63, 44);
    off.Tracker().SnapEdgesToGrid(0, &rect);
    EXPECT_EQ(rect, CRect(12, 17, 63, 44));
}

TEST(ObjectTracking, CentreSnappingOnEvenAndOddSpans) {
    // The centre is snapped and the size kept. A span of 20 from 3 has its centre at 13, which
    // goes to the line at 10; a span of 30 has it at 18, which goes to 15, so both edges land on
    // lines. In the last case the centre (47, 54 - 5 = 49) goes to (50, 45).
    struct Case {
        CRect rect;
        CRect expected;
    } cases[] = {
        {{3, 3, 23, 23}, {0, 0, 20, 20}},     // two steps: the centre on a line
        {{3, 3, 33, 33}, {0, 0, 30, 30}},     // three steps: midway between lines
        {{3, 3, 13, 13}, {0, 0, 10, 10}},     // one step: midway
        {{27, 44, 67, 54}, {30, 40, 70, 50}}, // four steps across, one down
    };
    for (const Case& c : cases) {
        Tracked t(CRect(0, 0, 10, 10));
        CRect rect = c.rect;
        t.Tracker().SnapCentreToGrid(8, &rect);
        EXPECT_EQ(rect, c.expected);
    }
}

TEST(ObjectTracking, AltDropsEdgeSnappingButNotTheCentreSnapOfAMove) {
    Tracked resize(CRect(0, 0, 50, 50));
    // The pointer travels 13 across and 7 down, so the corner goes from (50, 50) to (63, 57) with
    // Alt, and on to (60, 60) in the same drag without it.
    EXPECT_TRUE(resize.Drag({53, 53}, {{66, 60}}, {FALSE, TRUE}));
    EXPECT_EQ(resize.Tracker().m_rect, CRect(0, 0, 63, 57));

    Tracked snapped(CRect(0, 0, 50, 50));
    EXPECT_TRUE(snapped.Drag({53, 53}, {{66, 60}}));
    EXPECT_EQ(snapped.Tracker().m_rect, CRect(0, 0, 60, 60));

    // With snapping to centres a handle press moves, and Alt still snaps the centre.
    Tracked centred(CRect(0, 0, 20, 20));
    centred.view.snapToCentre = TRUE;
    // The travel of (13, 4) puts the centre at (23, 14), which snaps to (20, 10); the 20 by 20
    // object around it is then (10, 0)-(30, 20).
    EXPECT_TRUE(centred.Drag({23, 23}, {{36, 27}}, {FALSE, TRUE}));
    EXPECT_EQ(centred.Tracker().m_rect, CRect(10, 0, 30, 20));
    EXPECT_EQ(centred.Tracker().m_currentHandle, 8);
}

TEST(ObjectTracking, AHandleOfAnObjectThatDoesNotResizeMoves) {
    Tracked t(CRect(10, 10, 60, 60));
    // With this flag off, the press on the bottom right handle shifts the whole rectangle by (20,
    // 10) and leaves it 50 by 50.
    t.object.Flag2 = FALSE;
    EXPECT_TRUE(t.Drag({63, 63}, {{83, 73}}));
    EXPECT_EQ(t.Tracker().m_rect, CRect(30, 20, 80, 70));
}

TEST(ObjectTracking, TheSessionFeedbackAndChangedFlag) {
    Tracked t(CRect(0, 0, 100, 50));
    CObjectTracker& tracker = t.Tracker();
    ASSERT_TRUE(tracker.TrackObject(t.window, {103, 25}, FALSE));
    EXPECT_TRUE(t.window.captured);
    tracker.TrackTo({153, 25}, {});
    EXPECT_TRUE(tracker.m_changed);
    // The outline scaled by 1.5 across, centred on the new rectangle.
    const std::vector<CPoint> scaled = {{1, 1}, {150, 1}, {150, 50}, {1, 50}, {1, 1}};
    ASSERT_FALSE(t.window.outlines.empty());
    EXPECT_EQ(t.window.outlines.back(), scaled);
    EXPECT_EQ(tracker.GetShownOutline(), scaled);
    tracker.TrackTo({153, 26}, {}); // no change after snapping: nothing redrawn
    // The count of one also shows that the press by itself drew no outline.
    EXPECT_EQ(t.window.outlines.size(), 1u);
    EXPECT_TRUE(tracker.EndTrack({153, 26}, {}));
    // The flag is cleared with the session, so after the release only EndTrack's return value
    // tells that something changed.
    EXPECT_FALSE(tracker.m_changed);
    EXPECT_FALSE(t.window.captured);
    EXPECT_TRUE(t.window.outlines.back().empty());
    EXPECT_TRUE(tracker.GetShownOutline().empty());
    EXPECT_FALSE(tracker.IsTracking());
}

TEST(ObjectTracking, NoChangeCancelAndRefusal) {
    Tracked back(CRect(10, 10, 60, 60));
    // The result compares the end with the start, so going away and coming back counts as no
    // change.
    EXPECT_FALSE(back.Drag({30, 30}, {{50, 50}, {30, 30}}));
    EXPECT_EQ(back.Tracker().m_rect, CRect(10, 10, 60, 60));

    Tracked click(CRect(10, 10, 60, 60));
    EXPECT_FALSE(click.Drag({30, 30}, {}));
    EXPECT_EQ(click.Tracker().m_rect, CRect(10, 10, 60, 60));

    Tracked cancelled(CRect(10, 10, 60, 60));
    ASSERT_TRUE(cancelled.Tracker().TrackObject(cancelled.window, {30, 30}, FALSE));
    cancelled.Tracker().TrackTo({70, 90}, {});
    cancelled.Tracker().CancelTrack();
    EXPECT_EQ(cancelled.Tracker().m_rect, CRect(10, 10, 60, 60));
    EXPECT_TRUE(cancelled.window.outlines.back().empty());
    EXPECT_FALSE(cancelled.window.captured);
    // Cancelling has already ended the session, so a release that arrives afterwards reports
    // nothing and leaves the rectangle restored.
    EXPECT_FALSE(cancelled.Tracker().EndTrack({70, 90}, {}));

    Tracked refused(CRect(10, 10, 60, 60));
    refused.window.grabbedElsewhere = TRUE;
    EXPECT_FALSE(refused.Tracker().TrackObject(refused.window, {30, 30}, FALSE));
    EXPECT_FALSE(refused.Tracker().IsTracking());
    EXPECT_EQ(refused.Tracker().m_rect, CRect(10, 10, 60, 60));

    Tracked missed(CRect(10, 10, 60, 60));
    EXPECT_FALSE(missed.Tracker().TrackObject(missed.window, {200, 200}, FALSE));
}

TEST(ObjectTracking, TrackFromPoint) {
    CRecordingTrackWindow window;
    CObjectTracker band;
    band.m_rect = CRect(0, 0, 50, 50);
    // A tracker can also work without an object. Released where it was pressed, it reports FALSE
    // but centres its 50 by 50 rectangle on the point: 200 - 25 = 175 and 100 - 25 = 75.
    ASSERT_TRUE(band.TrackFromPoint(window, 200, 100, TRUE));
    EXPECT_FALSE(band.EndTrack({200, 100}, {}));
    EXPECT_EQ(band.m_rect, CRect(175, 75, 225, 125));

    ASSERT_TRUE(band.TrackFromPoint(window, 60, 40, TRUE));
    band.TrackTo({30, 30}, {});
    band.TrackTo({10, 10}, {});
    EXPECT_TRUE(band.EndTrack({10, 10}, {}));
    // Dragging up and left leaves the rectangle running from (60, 40) back to (10, 10), so its
    // sides must be put in order before comparing.
    band.m_rect.NormalizeRect();
    EXPECT_EQ(band.m_rect, CRect(10, 10, 60, 40));
    // The bands arrive already in order, with an empty one to clear the old band before the next
    // and at the release. The window served both tracks, so the list also shows that the first,
    // motionless one drew no band.
    const std::vector<CRect> shown = {{30, 30, 60, 40}, {}, {10, 10, 60, 40}, {}};
    EXPECT_EQ(window.bands, shown);
}
