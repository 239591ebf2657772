#pragma once
// A device context of the class library: the state a drawing call reads (mapping, pen, brush, background,
// clip) and the drawing calls the form model makes, in logical units. Free of Qt: the drawing itself is
// done by a derived class (platform/framework/painterdc.h draws on a QPainter).
//
// Mapping. MM_TEXT: one logical unit is one device pixel, only the origins apply. MM_ANISOTROPIC: the
// window extent maps onto the viewport extent on each axis. Logical to device, per axis:
//     device = viewportOrg + MulDiv(logical - windowOrg, viewportExt, windowExt)
// and device to logical the inverse, logical = windowOrg + MulDiv(device - viewportOrg, windowExt,
// viewportExt). MulDiv rounds the exact quotient half away from zero, so at 200 percent (window extent
// 100, viewport extent 200) the point (10, 10) becomes (20, 20), and at 50 percent 3 becomes 2 and -3
// becomes -2. A zero extent maps everything to the origin.
//
// Saving: SaveDC pushes the whole state and returns its level (1, 2, ...); RestoreDC(level) goes back to
// that level (a negative level counts back from the top: -1 the last save) and FALSE when there is none.
//
// Clipping is kept in device units; IntersectClipRect takes logical units. Without a clip the whole
// device is drawn on.
#include <optional>
#include <vector>

#include "platform/core/win32types.h"
#include "platform/framework/geometry.h"

// number * numerator / denominator in 64 bits, rounded half away from zero; -1 when denominator is 0.
int MulDiv(int number, int numerator, int denominator);

enum DCMapMode : int { MM_TEXT = 1, MM_ANISOTROPIC = 8 };
enum DCBackgroundMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum DCPenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };
enum DCBrushKind : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };

struct DCPen {
    int style = PS_SOLID;
    int width = 0; // 0 and 1: one device pixel whatever the mapping
    COLORREF colour = RGB(0, 0, 0);
};

struct DCBrush {
    int kind = BS_SOLID;
    COLORREF colour = RGB(255, 255, 255);
    int hatch = 0;
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    BOOL IsPrinting() const { return m_printing; }
    void SetPrinting(BOOL printing) { m_printing = printing; }

    // Each setter returns the previous value.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetViewportOrg(int x, int y);
    CSize SetWindowExt(int cx, int cy);
    CSize SetViewportExt(int cx, int cy);
    CPoint GetWindowOrg() const { return m_state.windowOrg; }
    CPoint GetViewportOrg() const { return m_state.viewportOrg; }
    CSize GetWindowExt() const { return m_state.windowExt; }
    CSize GetViewportExt() const { return m_state.viewportExt; }

    void LPtoDP(CPoint* points, int count = 1) const;
    void LPtoDP(CRect* rect) const;
    void DPtoLP(CPoint* points, int count = 1) const;
    void DPtoLP(CRect* rect) const;

    int SaveDC();
    BOOL RestoreDC(int level);

    // The clip := the clip met with the logical rectangle.
    void IntersectClipRect(const CRect& rect);
    // The clip := the device rectangle; null: no clip.
    void SelectClipRect(const CRect* deviceRect);
    // The clip's bounds in logical units; FALSE (and the rectangle untouched) without a clip.
    BOOL GetClipBox(CRect* rect) const;

    DCPen SelectPen(const DCPen& pen);
    DCBrush SelectBrush(const DCBrush& brush);
    const DCPen& GetPen() const { return m_state.pen; }
    const DCBrush& GetBrush() const { return m_state.brush; }
    COLORREF SetBkColor(COLORREF colour);
    int SetBkMode(int mode);
    COLORREF GetBkColor() const { return m_state.bkColour; }
    int GetBkMode() const { return m_state.bkMode; }

    // The outline in the pen just inside the rectangle (right and bottom edges outside), the inside
    // filled with the brush.
    void Rectangle(const CRect& rect);
    void FillSolidRect(const CRect& rect, COLORREF colour);
    void Polyline(const CPoint* points, int count);
    void Polygon(const CPoint* points, int count);

    // The classic 3-D edge (platform/framework/gdi/classicdraw.h) inside the logical rectangle. Per border,
    // outer first: the top and left lines, then the bottom and right lines over the whole side (so the
    // top-right and bottom-left corners take the bottom-right colour); each border moves the drawn sides
    // in by one device pixel. Colours: raised outer 3-D light / 3-D dark shadow, raised inner button
    // highlight / button shadow, sunken outer button shadow / button highlight, sunken inner 3-D dark
    // shadow / 3-D light; BF_SOFT swaps the two light colours; BF_FLAT draws the outer border in the button
    // shadow and the inner in the button face, BF_MONO the outer in black and the inner in the window
    // colour. BF_MIDDLE fills what is left with the button face (the window colour with BF_FLAT or
    // BF_MONO). BF_ADJUST leaves in rect what is inside the borders. TRUE.
    BOOL DrawEdge(CRect* rect, UINT edge, UINT flags);
    // A classic control face (DFC_ kind, DFCS_ part and state) in the logical rectangle, drawn by the
    // derived class; DFCS_ADJUSTRECT leaves in rect the face's inside. FALSE when the kind is not drawn.
    BOOL DrawFrameControl(CRect* rect, UINT type, UINT state);

protected:
    struct State {
        int mapMode = MM_TEXT;
        CPoint windowOrg;
        CPoint viewportOrg;
        CSize windowExt{1, 1};
        CSize viewportExt{1, 1};
        DCPen pen;
        DCBrush brush;
        COLORREF bkColour = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        std::optional<CRect> clip; // device units
    };
    const State& GetState() const { return m_state; }

    // The drawing, in device units with the current state.
    virtual void DrawDeviceRectangle(const CRect& rect) = 0;
    virtual void FillDeviceRect(const CRect& rect, COLORREF colour) = 0;
    virtual void DrawDevicePolyline(const std::vector<CPoint>& points) = 0;
    virtual void DrawDevicePolygon(const std::vector<CPoint>& points) = 0;
    // A control face in device units; rect may be shrunk (DFCS_ADJUSTRECT). The base draws nothing: FALSE.
    virtual BOOL DrawDeviceFrameControl(CRect* rect, UINT type, UINT state);
    // Called after the clip changed (also by RestoreDC).
    virtual void OnClipChanged() {}

private:
    std::vector<CPoint> ToDevice(const CPoint* points, int count) const;
    int MapX(int x, bool toDevice) const;
    int MapY(int y, bool toDevice) const;

    BOOL m_printing = FALSE;
    State m_state;
    std::vector<State> m_saved;
};
