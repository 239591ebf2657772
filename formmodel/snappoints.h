#pragma once
// Snap points: named points placed relative to an object's rectangle, to which line ends can attach.
#include <string>

#include "formmodel/listfmt.h"
#include "platform/framework/geometry.h"

class CHyperOb;

// Where a snap point sits on a rectangle; bit i of a position mask stands for code i.
struct SnapPosition {
    enum : LONG {
        topLeft = 0,
        topRight = 1,
        bottomRight = 2,
        bottomLeft = 3,
        top = 4,
        right = 5,
        bottom = 6,
        left = 7,
        middle = 8,
    };
};
// The four edge midpoints.
constexpr DWORD kEdgeMidpointMask = 0xF0;
// The point of position `code` on `rect`; (0, 0) for any other code.
CPoint GetPositionPoint(const CRect& rect, LONG code);

class CSnapPoint : public CListElement {
public:
    static constexpr int kSchema = 2;
    static constexpr LONG kDefaultMaxConnections = 99;

    LONG id = -1;
    LONG position = SnapPosition::topLeft;
    LONG dX = 0;
    LONG dY = 0;
    BOOL byPixel = TRUE; // FALSE: dX and dY are percent of the width and height
    LONG connectedIn = 0;
    LONG connectedOut = 0;
    LONG maxIn = kDefaultMaxConnections;
    LONG maxOut = kDefaultMaxConnections;
    LONG gridOffset = 0;
    COLORREF colour = CLR_NONE;
    BOOL useGridOffsetAndColour = FALSE;
    std::string tip;

    void CopyFrom(const CListElement& other) override;
    // Every field except the id (tips exactly and case-sensitively).
    BOOL IsEqual(const CListElement& other) const override;
    void Serialize(CArchive& archive) override;
};

class CAnchorFmt : public CHyperListOf<CSnapPoint> {
    DECLARE_SERIAL(CAnchorFmt)
public:
    static constexpr int kSchema = 0;
    static constexpr LONG kNoLimit = -1;

    LONG nextId = 0;
    LONG limit = kNoLimit; // > 0: only the first `limit` points count

    std::unique_ptr<CListElement> CreateElement() const override;
    CHyperListFmt& CopyFrom(const CHyperListFmt& other) override;
    void Serialize(CArchive& archive) override;

    // Gives a new point its defaults (every field but id and tip).
    virtual void InitSnapPoint(CSnapPoint& point) const;
    // Replaces the points by one standard point per set bit of the 9-bit mask, ids from next id on.
    void SetStandardAnchors(DWORD mask);
    // The position of the point with that id on `rect`, rotated by `angle` degrees about `centre`;
    // FALSE when no point has that id. `colour`, when given, gets the point's colour or -1.
    BOOL GetSnapPosition(const CRect& rect, CPoint centre, double angle, LONG id, CPoint& point,
                         COLORREF* colour = nullptr) const;
};

// The snap points of one owner.
class CSnapPointSet {
public:
    virtual ~CSnapPointSet() = default;
    // The number of points that count (the anchors' limit applied).
    virtual int GetCount() const;
    virtual CAnchorFmt& GetAnchors() { return m_anchors; }
    const CAnchorFmt& GetAnchors() const { return m_anchors; }
    // A counted point has line ends attached.
    BOOL IsConnected() const;
    // How far the counted points reach outside the rectangle, plus a margin of 10.
    CSize GetOutsideExtent() const;

    // The current position of one point in view coordinates (`selector` an index when `byIndex`, else an
    // id; set to -1 when there is no such point). TRUE when `point` changed.
    BOOL SnapPoint(CPoint& point, LONG& selector, COLORREF* colour, BOOL byIndex) const;
    // Moves the line ends attached to the points; FALSE at once when nothing is connected (always so in
    // this system: nothing attaches line ends).
    BOOL UpdateConnectedLines() const { return IsConnected(); }
    // Every counted point forgets its connections.
    void ClearConnections();

    CHyperOb* GetOwner() const { return m_owner; }
    void SetOwner(CHyperOb* owner) { m_owner = owner; }

private:
    CHyperOb* m_owner = nullptr; // not owned
    CAnchorFmt m_anchors;
};
