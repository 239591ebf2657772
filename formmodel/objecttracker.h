#pragma once
// The tracker of one form object: the class library's rectangle tracker with a rotation frame, a second
// frame, an angle and a back pointer to the object. Its rectangle is the object's rectangle in the form's
// logical units. Away from actual size the handles are boxes of the actual-size handle's width laid just
// outside the rectangle in device units, and fewer of them are drawn than hit-tested.
#include <vector>

#include "formmodel/formviewinterface.h"
#include "platform/framework/gdi/recttracker.h"

class CHyperOb;

// The window a track runs in (the layout view). A track is a session of that window, not a modal loop: a
// press begins it, each mouse move steps it, the release ends it, Escape or a right press cancels it.
class ITrackWindow {
public:
    virtual ~ITrackWindow() = default;
    // TRUE when another widget holds the mouse grab: the track is refused.
    virtual BOOL IsMouseGrabbedElsewhere() const = 0;
    // Takes (or gives back) the mouse for the duration of a track.
    virtual void CaptureTrackMouse(BOOL capture) = 0;
    // The feedback of an object's track: its outline in client device units, figures divided by
    // the outline separator (-999, -999); an empty list removes it.
    virtual void ShowTrackOutline(const std::vector<CPoint>& points) = 0;
    // The feedback of a rubber band in client device units; an empty rectangle removes it.
    virtual void ShowTrackBand(const CRect& band) = 0;
};

// The keys a mouse move of a track carries.
struct TrackKeys {
    BOOL shift = FALSE;
    BOOL alt = FALSE;
};

class CObjectTracker : public CRectTracker {
public:
    // The style bits of this tracker above the class library's.
    static constexpr UINT kSecondColours = 0x80;
    static constexpr UINT kMarkedHandle = 0x100; // shifted left by the handle number
    // The styles the object's selection sets.
    static constexpr UINT kPrimaryStyle = resizeOutside;
    static constexpr UINT kSecondaryStyle = resizeOutside | kSecondColours;
    static constexpr int kObjectHandleSize = 7;

    IFormView* GetView() const;
    int GetZoom() const;
    // The centre of the frame rectangle (integer division).
    CPoint GetCentre() const;
    // The handles drawn at the view's zoom.
    UINT GetDrawHandleMask() const;
    // The box of handle 0-7; away from actual size on the rectangle in device units (plus the view's
    // scroll position) when `toDevice`.
    void GetHandleRect(int handle, CRect* rect, BOOL toDevice) const;
    // The rectangle grown by the handle size (+1) at the view's zoom while selected.
    void GetZoomedRect(CRect* rect) const;
    // -1, a handle 0-7, or 8; `point` in logical units.
    int HitTest(CPoint point) const;
    void Draw(CDC& dc) override;

    // Tracking. The rectangle is in client device units while a track runs and logical again after it.
    // The per-step constraint: minimum size, then for an owned tracker the form's edges, the grid, the
    // aspect ratio (Shift) and the owner's own rule.
    void AdjustRect(int handle, CRect* rect) override;
    // The changed flag becomes "not the final step".
    virtual void OnChangedRect(const CRect& previous);
    // Grid snapping of a logical rectangle by the view's snapping steps (nothing when a step is 0 or less).
    virtual void SnapEdgesToGrid(int handle, CRect* rect);
    virtual void SnapCentreToGrid(int handle, CRect* rect);
    // Shows or removes the feedback of the rectangle (device units) according to the erase flags.
    virtual void DrawTrackerRect(const CRect& rect, ITrackWindow& window);

    // Begins moving or resizing from a press at a device point: FALSE (nothing changed) when no handle or
    // body lies under the point or the mouse is grabbed elsewhere.
    BOOL TrackObject(ITrackWindow& window, CPoint devicePoint, BOOL allowInvert);
    // Begins dragging a new rectangle (a rubber band with a free tracker) out of a device point.
    BOOL TrackFromPoint(ITrackWindow& window, int x, int y, BOOL allowInvert);
    // Begins the track of one handle (0-8) at a device point; FALSE when the mouse is grabbed elsewhere.
    BOOL TrackHandle(int handle, ITrackWindow& window, CPoint devicePoint);
    BOOL IsTracking() const { return m_track.window != nullptr; }
    // One mouse move of the running track.
    void TrackTo(CPoint devicePoint, TrackKeys keys);
    // The release: ends the track; TRUE when the rectangle changed (it is then the new rectangle, in
    // logical units for an owned tracker).
    BOOL EndTrack(CPoint devicePoint, TrackKeys keys);
    // Escape or a right press: the start rectangle comes back; the track's result is FALSE.
    void CancelTrack();
    // The outline last shown (client device units), empty when none.
    const std::vector<CPoint>& GetShownOutline() const { return m_outline; }

    int m_currentHandle = -1;
    BOOL m_changed = FALSE;
    CRect m_frameRect;
    CRect m_secondRect;
    CRect m_savedRect;
    CHyperOb* m_owner = nullptr; // not owned
    double m_angle = 0.0;

private:
    enum class TrackKind { object, point };
    struct TrackSession {
        ITrackWindow* window = nullptr;
        TrackKind kind = TrackKind::object;
        int handle = hitNothing;
        CSize startSize;
        CRect startRect; // device units
        CPoint offset;   // from the press point to the moved edges
        BOOL drawn = FALSE;
        TrackKeys keys;
        CRect savedRect; // the rectangle before TrackObject / TrackFromPoint (logical)
        CPoint pressPoint;
        CRect logicalRect; // an owned tracker's rectangle of the last step, before device rounding
        BOOL hasLogical = FALSE;
    };

    void DrawHandles(CDC& dc);
    // One step of the loop: the move (final: the release).
    void StepTrack(CPoint devicePoint, TrackKeys keys, BOOL final);
    // The end of TrackHandle and of its caller; the result.
    BOOL FinishTrack(BOOL cancelled);
    void ConstrainOwned(int handle, CRect* rect);
    void KeepAspect(int handle, CRect* rect) const;
    std::vector<CPoint> ScaledOutline(const CRect& deviceRect) const;

    TrackSession m_track;
    std::vector<CPoint> m_outline;
};
