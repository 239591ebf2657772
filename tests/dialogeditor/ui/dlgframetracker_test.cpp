// The dialog frame tracker: drawn, hit-tested and dragged at the dialog's frame while the view is
// scrolled; its cursors; a drag that ends where it began or is cancelled leaves the frame as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "dialogeditor/ui/dlgframetracker.h"
#include "platform/framework/painterdc.h"
#include "tests/formmodel/ui/formtest.h"
#include "tests/support/qt/screenshots.h"

namespace {

// Checks a frame tracker whose rectangle is kept in scrolled coordinates while painting, presses
// and drag feedback happen in client coordinates. Framed pairs the tracker with a recording
// window, and ToClient takes the scroll position off a point to get the client one. A drag runs as
// TrackHandle, then TrackFrameTo, then EndFrameTrack or CancelFrameTrack, and the tests read the
// result from the recorded bands, the capture flag and m_rect. With the frame at (50, 40, 150,
// 120) and a scroll of (30, 20), the client frame is (20, 20, 120, 100).
const CRect kFrame(50, 40, 150, 120); // scrolled coordinates
const CPoint kScroll(30, 20);

// Takes the place of the view during a drag: it reports that nobody else holds the mouse, and
// keeps the last capture state and each band for the tests to compare.
class CRecordingWindow : public ITrackWindow {
public:
    BOOL captured = FALSE;
    std::vector<CRect> bands;
    BOOL IsMouseGrabbedElsewhere() const override { return FALSE; }
    void CaptureTrackMouse(BOOL capture) override { captured = capture; }
    void ShowTrackOutline(const std::vector<CPoint>&) override {}
    void ShowTrackBand(const CRect& band) override { bands.push_back(band); }
};

// Inverse of what the tracker must do with a press: the scrolled point (151, 121) becomes the
// client point (121, 101).
CPoint ToClient(CPoint viewPoint) {
    return {viewPoint.x - kScroll.x, viewPoint.y - kScroll.y};
}

struct Framed {
    CDlgFrameTracker tracker;
    CRecordingWindow window;
    // Sets the rectangle in scrolled coordinates, so each test starts from the same frame.
    Framed() { tracker.m_rect = kFrame; }
    QImage Paint() {
        QImage image(200, 160, QImage::Format_RGB32);
        image.fill(kWhite);
        QPainter painter(&image);
        CPainterDC dc(painter);
        // The negative origin moves scrolled coordinates to where a scrolled view shows them: x 50
        // is drawn at pixel 20. The tracker itself gets no scroll position here.
        dc.SetViewportOrg(-kScroll.x, -kScroll.y);
        tracker.Draw(dc);
        return image;
    }
};

TEST(DlgFrameTracker, DrawsBandAndHandlesAtTheFrameWhenScrolled) {
    Framed framed;
    EXPECT_EQ(framed.tracker.m_nStyle, 20u);
    const QImage image = framed.Paint();
    // The frame in image pixels, (20, 20, 120, 100); the pixel checks below use it, since the
    // image knows nothing of scrolling.
    const CRect frame(kFrame.left - kScroll.x, kFrame.top - kScroll.y, kFrame.right - kScroll.x,
                      kFrame.bottom - kScroll.y);
    const int size = framed.tracker.GetHandleSize();
    // The top-left handle box is black, just outside the frame's corner.
    for (int y = frame.top - size; y < frame.top; ++y)
        for (int x = frame.left - size; x < frame.left; ++x)
            EXPECT_EQ(image.pixel(x, y), kBlack) << x << "," << y;
    // The band between the handles carries the diagonal lines, aligned on the device origin.
    const int bandX = frame.left + 20;
    // The remainder is taken from image pixels, not scrolled coordinates. At (40, 19) the sum is
    // 59 and 59 % 4 is 3, so the pixel is black; in scrolled coordinates the same spot is (70, 39)
    // with remainder 1, so a pattern that moved with the scroll would fail.
    for (int y = frame.top - size; y < frame.top; ++y)
        for (int x = bandX; x < bandX + 8; ++x)
            EXPECT_EQ(image.pixel(x, y), (x + y) % 4 == 3 ? kBlack : kWhite) << x << "," << y;
    // Nothing inside the frame, nothing where the unscrolled frame would be.
    EXPECT_EQ(image.pixel(frame.CenterPoint().x, frame.CenterPoint().y), kWhite);
    EXPECT_EQ(image.pixel(frame.right + size + 1, frame.top), kWhite);
    // This is (152, 122), where the bottom-right handle would land if the viewport origin were
    // ignored.
    EXPECT_EQ(image.pixel(kFrame.right + 2, kFrame.bottom + 2), kWhite);
    EXPECT_TRUE(image.save(testshots::Folder("dialogeditor") + "/frametracker.png"));
}

TEST(DlgFrameTracker, CursorsFollowTheHitInScrolledCoordinates) {
    Framed framed;
    // The points stay in scrolled coordinates because GetCursorId takes no scroll position. Those
    // one or two pixels outside the frame fall on handles or on the band between them, and the
    // last one, 10 pixels beyond the corner, misses everything.
    const struct {
        CPoint point;
        UINT cursor;
    } cases[] = {
        {{kFrame.left - 2, kFrame.top - 2}, CDlgFrameTracker::kCursorTopLeftBottomRight},
        {{kFrame.right + 1, kFrame.bottom + 1}, CDlgFrameTracker::kCursorTopLeftBottomRight},
        {{kFrame.right + 1, kFrame.top - 2}, CDlgFrameTracker::kCursorTopRightBottomLeft},
        {{kFrame.CenterPoint().x, kFrame.bottom + 1}, CDlgFrameTracker::kCursorTopBottom},
        {{kFrame.right + 1, kFrame.CenterPoint().y}, CDlgFrameTracker::kCursorLeftRight},
        {{kFrame.left + 10, kFrame.top - 2}, CDlgFrameTracker::kCursorBorder},
        {{kFrame.left + 10, kFrame.top + 10}, CDlgFrameTracker::kCursorInside},
        {{kFrame.right + 10, kFrame.bottom + 10}, CDlgFrameTracker::kCursorNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(framed.tracker.GetCursorId(c.point), c.cursor) << c.point.x << "," << c.point.y;
}

TEST(DlgFrameTracker, SetsItsOwnCursorsOverTheClientAreaOnly) {
    Framed framed;
    QWidget view;
    const CPoint corner = ToClient({kFrame.left - 2, kFrame.top - 2});
    // With the last argument FALSE the tracker must refuse even over a handle, and the widget must
    // keep its arrow.
    EXPECT_FALSE(framed.tracker.SetCursor(view, corner, kScroll, FALSE));
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    // Inside the client area but 10 pixels to the right of the frame: the tracker returns FALSE
    // and leaves the cursor to the caller.
    EXPECT_FALSE(framed.tracker.SetCursor(view, ToClient({kFrame.right + 10, kFrame.top}), kScroll, TRUE));
    EXPECT_TRUE(framed.tracker.SetCursor(view, corner, kScroll, TRUE));
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(view.cursor().hotSpot(), QPoint(16, 16));
    // The six pictures side by side, to be looked at.
    QImage sheet(6 * 40, 40, QImage::Format_RGB32);
    sheet.fill(qRgb(192, 192, 192));
    QPainter painter(&sheet);
    int x = 4;
    // Relies on the cursor ids being consecutive from the first to the last. Each picture gets a
    // 40-pixel cell with a margin of 4, so they start at x 4, 44, 84 and so on.
    for (UINT id = CDlgFrameTracker::kCursorTopLeftBottomRight; id <= CDlgFrameTracker::kCursorBorder;
         ++id, x += 40)
        painter.drawPixmap(x, 4, CDlgFrameTracker::MakeCursor(id).pixmap());
    painter.end();
    EXPECT_TRUE(sheet.save(testshots::Folder("dialogeditor") + "/framecursors.png"));
}

TEST(DlgFrameTracker, DragsAHandleInClientCoordinatesAndKeepsTheScroll) {
    Framed framed;
    CDlgFrameTracker& tracker = framed.tracker;
    const CPoint press = ToClient({kFrame.right + 1, kFrame.bottom + 1});
    // A press 20 pixels beyond the corner hits no handle, so no drag starts and the caller keeps
    // the press.
    EXPECT_FALSE(tracker.TrackHandle(framed.window, ToClient({kFrame.right + 20, kFrame.bottom + 20}),
                                     kScroll, FALSE));
    ASSERT_TRUE(tracker.TrackHandle(framed.window, press, kScroll, FALSE));
    EXPECT_TRUE(framed.window.captured);
    // No scroll position is passed here or to EndFrameTrack: the tracker has to remember the one
    // given with the press.
    tracker.TrackFrameTo({press.x + 20, press.y + 10}, {});
    ASSERT_FALSE(framed.window.bands.empty());
    // The feedback is in client coordinates.
    EXPECT_EQ(framed.window.bands.back(),
              CRect(kFrame.left - kScroll.x, kFrame.top - kScroll.y, kFrame.right - kScroll.x + 20,
                    kFrame.bottom - kScroll.y + 10));
    // The release is in client coordinates, yet m_rect must come back in scrolled ones: (50, 40,
    // 170, 130), not the last band (20, 20, 140, 110).
    EXPECT_TRUE(tracker.EndFrameTrack({press.x + 20, press.y + 10}, {}));
    EXPECT_FALSE(framed.window.captured);
    EXPECT_EQ(tracker.m_rect, CRect(kFrame.left, kFrame.top, kFrame.right + 20, kFrame.bottom + 10));
}

TEST(DlgFrameTracker, AnUnchangedOrCancelledDragLeavesTheFrame) {
    Framed framed;
    CDlgFrameTracker& tracker = framed.tracker;
    const CPoint press = ToClient({kFrame.right + 1, kFrame.CenterPoint().y});
    ASSERT_TRUE(tracker.TrackHandle(framed.window, press, kScroll, FALSE));
    // Released at the press point, the drag reports FALSE, which tells the caller there is nothing
    // to apply.
    EXPECT_FALSE(tracker.EndFrameTrack(press, {}));
    EXPECT_EQ(tracker.m_rect, kFrame);

    // The same tracker starts a second drag, so the first must have ended completely. This one
    // moves 30 pixels before it is cancelled, to prove that movement alone does not write m_rect.
    ASSERT_TRUE(tracker.TrackHandle(framed.window, press, kScroll, FALSE));
    tracker.TrackFrameTo({press.x + 30, press.y}, {});
    tracker.CancelFrameTrack();
    EXPECT_FALSE(tracker.IsFrameTracking());
    EXPECT_EQ(tracker.m_rect, kFrame);
}

} // namespace
