#pragma once
// The tracker of one form object: the class library's rectangle tracker with a rotation frame, a second
// frame, an angle and a back pointer to the object. Its rectangle is the object's rectangle in the form's
// logical units. Away from actual size the handles are boxes of the actual-size handle's width laid just
// outside the rectangle in device units, and fewer of them are drawn than hit-tested.
#include "formmodel/formviewinterface.h"
#include "platform/framework/gdi/recttracker.h"

class CHyperOb;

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

    int m_currentHandle = -1;
    BOOL m_changed = FALSE;
    CRect m_frameRect;
    CRect m_secondRect;
    CRect m_savedRect;
    CHyperOb* m_owner = nullptr; // not owned
    double m_angle = 0.0;

private:
    void DrawHandles(CDC& dc);
};
