#pragma once
// The tracker around the dialog's own frame in the dialog editor view. The dialog is not a form object:
// the view draws its frame itself and resizes it with this tracker, whose rectangle is the dialog's outer
// rectangle in the view's scrolled coordinates (client coordinates plus the scroll position). It draws in
// the device context's present mapping (the view's scrolled one), hit-tests and picks cursors there, and
// tracks a drag as a session of the view (a press begins it, moves step it, the release ends it) in
// client coordinates, taking the scroll position off for the drag and putting it back afterwards.
#include <QCursor>

#include "formmodel/objecttracker.h"

class QWidget;

class CDlgFrameTracker : public CObjectTracker {
public:
    // Handles outside the rectangle and a hatched band around it.
    static constexpr UINT kFrameStyle = resizeOutside | hatchedBorder;
    // The cursor resources over the tracker.
    enum CursorId : UINT {
        kCursorNone = 0,
        kCursorTopLeftBottomRight = 5000,
        kCursorTopRightBottomLeft = 5001,
        kCursorTopBottom = 5002,
        kCursorLeftRight = 5003,
        kCursorInside = 5004,
        kCursorBorder = 5005,
    };

    CDlgFrameTracker();

    // The handles, the band and the outline of the style, in the device context's present mapping.
    void Draw(CDC& dc) override;
    // -1, a handle 0-7 (of the rectangle as stored), or 8 inside the true rectangle (the rectangle with
    // its handles and band); `viewPoint` in scrolled coordinates.
    int HitTestFrame(CPoint viewPoint) const;
    // The cursor resource over a point in scrolled coordinates; kCursorNone off the tracker.
    UINT GetCursorId(CPoint viewPoint) const;
    // Sets the cursor over a point of the view's client area (`overClient` FALSE: nothing is done);
    // TRUE when it set one.
    BOOL SetCursor(QWidget& view, CPoint clientPoint, CPoint scroll, BOOL overClient) const;
    // The cursor resource as a picture of our own (the centre or the pointer tip as its hot spot).
    static QCursor MakeCursor(UINT cursorId);

    // Begins the drag of the handle (or body) under a client point: FALSE on a miss or when the window
    // refuses the track.
    BOOL TrackHandle(ITrackWindow& window, CPoint clientPoint, CPoint scroll, BOOL allowInvert);
    BOOL IsFrameTracking() const { return IsTracking(); }
    // One mouse move of the drag (client coordinates).
    void TrackFrameTo(CPoint clientPoint, TrackKeys keys);
    // The release: TRUE when the user completed a drag that changed the rectangle (then the new rectangle,
    // in scrolled coordinates); otherwise the rectangle stays as it was.
    BOOL EndFrameTrack(CPoint clientPoint, TrackKeys keys);
    // Escape or a right press: the rectangle stays as it was.
    void CancelFrameTrack();

private:
    CRect m_trackStart; // scrolled coordinates
    CPoint m_trackScroll;
};
