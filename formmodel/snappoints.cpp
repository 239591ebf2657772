/*
 * Places named points on a rectangle, stores them and works out where they currently lie. A point
 * combines one of nine base positions with an offset in pixels or percent, and GetSnapPosition
 * adds the two before it rotates the result. CSnapPointSet ties a list of points to an owner:
 * SnapPoint takes the rectangle and angle from that owner and its tracker, then asks the list.
 * Points are found by id, so ids must stay distinct within a list; nextId supplies them for
 * standard anchors.
 */
#include "formmodel/snappoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "formmodel/formutil.h"
#include "formmodel/groupinfo.h"
#include "formmodel/hyperob.h"
#include "formmodel/serialtag.h"

IMPLEMENT_SERIAL(CAnchorFmt, RUNTIME_CLASS(CHyperListFmt), 0)

namespace {

constexpr int kPositionCount = 9;
constexpr int kOutsideMargin = 10;
constexpr int kPercent = 100;
constexpr int kPercentRounding = 49;
constexpr int kSchemaWithColour = 1;
constexpr int kSchemaWithTip = 2;

// Integer results wrap around in 32 bits as the original arithmetic did, without overflowing.
int Wrap(long long value) {
    return int(std::uint32_t(value));
}

int ClampToInt(double value) {
    // The negated comparisons also catch NaN, which fails every comparison and so ends up as the
    // minimum; converting it to int directly would be undefined.
    if (!(value > -2147483648.0)) return std::numeric_limits<int>::min();
    if (!(value < 2147483647.0)) return std::numeric_limits<int>::max();
    return int(value);
}

LONG ReadShort(CArchive& archive) {
    // Reading through a signed short restores negative values that were stored as a WORD: -1 is
    // written as 0xFFFF and comes back as -1, not 65535.
    short value;
    archive >> value;
    return value;
}

// Rotates `point` in place by `angle` degrees about `centre`.
void RotatePoint(CPoint& point, CPoint centre, double angle) {
    // With y growing downwards a positive angle turns clockwise on screen: (10, 0) about (0, 0) by
    // 90 degrees becomes (0, 10).
    const double a = DegreesToRadians(angle);
    const double c = std::cos(-a), s = std::sin(-a);
    const double dx = double(point.x) - centre.x, dy = double(point.y) - centre.y;
    point.x = ClampToInt(c * dx + s * dy + centre.x + 0.5);
    point.y = ClampToInt(-s * dx + c * dy + centre.y + 0.5);
}

} // namespace

CPoint GetPositionPoint(const CRect& r, LONG code) {
    // The sums are formed in 64 bits, so that two large coordinates cannot overflow before the
    // halving; edges 0 and 5 give 2.
    const int mx = Wrap((0LL + r.left + r.right) / 2), my = Wrap((0LL + r.top + r.bottom) / 2);
    switch (code) {
    case SnapPosition::topLeft:
        return {r.left, r.top};
    case SnapPosition::topRight:
        return {r.right, r.top};
    case SnapPosition::bottomRight:
        return {r.right, r.bottom};
    case SnapPosition::bottomLeft:
        return {r.left, r.bottom};
    case SnapPosition::top:
        return {mx, r.top};
    case SnapPosition::right:
        return {r.right, my};
    case SnapPosition::bottom:
        return {mx, r.bottom};
    case SnapPosition::left:
        return {r.left, my};
    case SnapPosition::middle:
        return {mx, my};
    }
    return {0, 0};
}

void CSnapPoint::CopyFrom(const CListElement& other) {
    *this = static_cast<const CSnapPoint&>(other);
}

BOOL CSnapPoint::IsEqual(const CListElement& other) const {
    // The cast is unchecked: the caller must pass another CSnapPoint.
    const auto& p = static_cast<const CSnapPoint&>(other);
    return position == p.position && dX == p.dX && dY == p.dY && byPixel == p.byPixel &&
           connectedIn == p.connectedIn && connectedOut == p.connectedOut && maxIn == p.maxIn &&
           maxOut == p.maxOut && gridOffset == p.gridOffset && colour == p.colour &&
           useGridOffsetAndColour == p.useGridOffsetAndColour && tip == p.tip;
}

void CSnapPoint::Serialize(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << WORD(position) << dX << dY << DWORD(byPixel) << WORD(id);
        archive << WORD(connectedIn) << WORD(maxIn) << WORD(connectedOut) << WORD(maxOut) << WORD(gridOffset);
        archive << colour << DWORD(useGridOffsetAndColour) << BYTE(tip.empty() ? 0 : 1);
        if (!tip.empty()) archive.WriteString(tip);
        return;
    }
    // The tag decides how many fields follow. Untagged data ends after the id, and its schema of
    // -1 also fails both schema tests below; tagged schema 0 adds the connection fields, 1 the
    // colour and 2 the tip. Fields absent from the data keep the values they had.
    const BOOL tagged = tag.Read();
    position = ReadShort(archive);
    archive >> dX >> dY >> byPixel;
    id = ReadShort(archive);
    if (tagged) {
        connectedIn = ReadShort(archive);
        maxIn = ReadShort(archive);
        connectedOut = ReadShort(archive);
        maxOut = ReadShort(archive);
        gridOffset = ReadShort(archive);
    }
    if (tag.GetSchema() >= kSchemaWithColour) archive >> colour >> useGridOffsetAndColour;
    if (tag.GetSchema() >= kSchemaWithTip) {
        BYTE hasTip;
        archive >> hasTip;
        if (hasTip) tip = archive.ReadString();
    }
}

std::unique_ptr<CListElement> CAnchorFmt::CreateElement() const {
    auto point = std::make_unique<CSnapPoint>();
    InitSnapPoint(*point);
    return point;
}

void CAnchorFmt::InitSnapPoint(CSnapPoint& point) const {
    const LONG id = point.id;
    // The tip is moved out first because assigning a default point would erase it.
    std::string tip = std::move(point.tip);
    point = CSnapPoint();
    point.id = id;
    point.tip = std::move(tip);
}

CHyperListFmt& CAnchorFmt::CopyFrom(const CHyperListFmt& other) {
    if (&other == this) return *this;
    CHyperListFmt::CopyFrom(other);
    // A list of another kind has no id counter or limit to give, so this list's own stay as they
    // are.
    if (const auto* anchors = dynamic_cast<const CAnchorFmt*>(&other)) {
        nextId = anchors->nextId;
        limit = anchors->limit;
    }
    return *this;
}

void CAnchorFmt::Serialize(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << WORD(nextId) << WORD(limit);
        SerializeList(archive);
        return;
    }
    RemoveAll();
    const BOOL tagged = tag.Read();
    nextId = ReadShort(archive);
    // Untagged data holds no limit, so the current one remains.
    if (tagged) limit = ReadShort(archive);
    SerializeList(archive);
}

void CAnchorFmt::SetStandardAnchors(DWORD mask) {
    RemoveAll();
    for (LONG code = 0; code < kPositionCount; ++code, mask >>= 1) {
        if (!(mask & 1)) continue;
        CSnapPoint& point = AddNew();
        point.position = code;
        // The counter goes on from its old value although the list was emptied, so a replaced
        // point's id is not handed out again. Mask 0xF0 with nextId 3 creates codes 4 to 7 with
        // ids 3 to 6 and leaves nextId at 7.
        point.id = nextId++;
    }
}

BOOL CAnchorFmt::GetSnapPosition(const CRect& rect, CPoint centre, double angle, LONG id, CPoint& point,
                                 COLORREF* colour) const {
    const CSnapPoint* found = nullptr;
    for (std::size_t i = 0; i < GetSize() && !found; ++i)
        if (GetItem(i)->id == id) found = GetItem(i);
    if (!found) return FALSE;
    const CPoint p = GetPositionPoint(rect, found->position);
    // Percent offsets are scaled in 64 bits and rounded with 49, so an exact positive half goes
    // down: width 101 at 50 percent gives (5050 + 49) / 100 = 50.
    if (found->byPixel)
        point = CPoint(Wrap(0LL + p.x + found->dX), Wrap(0LL + p.y + found->dY));
    else
        point = CPoint(Wrap((1LL * rect.Width() * found->dX + kPercentRounding) / kPercent + p.x),
                       Wrap((1LL * rect.Height() * found->dY + kPercentRounding) / kPercent + p.y));
    if (colour) *colour = found->useGridOffsetAndColour ? found->colour : CLR_NONE;
    // Rotation comes last so that the offset turns together with the rectangle.
    if (angle != 0) RotatePoint(point, centre, angle);
    return TRUE;
}

int CSnapPointSet::GetCount() const {
    const int count = int(m_anchors.GetSize());
    // A limit of 0 or less means no limit; five points with limit 3 count as 3, two points as 2.
    return m_anchors.limit > 0 && count >= m_anchors.limit ? m_anchors.limit : count;
}

BOOL CSnapPointSet::IsConnected() const {
    for (int i = 0; i < GetCount(); ++i) {
        const CSnapPoint* point = m_anchors.GetItem(i);
        if (point->connectedIn != 0 || point->connectedOut != 0) return TRUE;
    }
    return FALSE;
}

CSize CSnapPointSet::GetOutsideExtent() const {
    long long x = 0, y = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const CSnapPoint* p = m_anchors.GetItem(i);
        // Only offsets pointing away from the rectangle count, and the largest wins. A single left
        // point with dX -15 gives an extent of 25 by 10, margin included.
        if (p->position == SnapPosition::left && p->dX < 0) x = std::max(x, -1LL * p->dX);
        if ((p->position == SnapPosition::bottomRight || p->position == SnapPosition::right) && p->dX > 0)
            x = std::max(x, 1LL * p->dX);
        if (p->position == SnapPosition::top && p->dY < 0) y = std::max(y, -1LL * p->dY);
        if (p->position == SnapPosition::bottom && p->dY > 0) y = std::max(y, 1LL * p->dY);
    }
    return {Wrap(x + kOutsideMargin), Wrap(y + kOutsideMargin)};
}

BOOL CSnapPointSet::SnapPoint(CPoint& point, LONG& selector, COLORREF* colour, BOOL byIndex) const {
    LONG id = selector;
    // FALSE has two meanings, which the selector tells apart: it becomes -1 when the point does
    // not exist and is left alone when the point merely has not moved.
    if (byIndex) {
        if (selector < 0 || std::size_t(selector) >= m_anchors.GetSize()) {
            selector = -1;
            return FALSE;
        }
        id = m_anchors.GetItem(selector)->id;
    }
    CRect rect;
    CPoint centre;
    double angle = 0.0;
    if (m_owner) {
        m_owner->GetRect(rect, nullptr);
        if (const CObjectTracker* tracker = m_owner->GetTracker()) angle = tracker->m_angle;
        if (angle != 0.0) {
            const CGroupInfo* group = m_owner->GroupID >= 0 ? m_owner->FindGroupRecord() : nullptr;
            // With the group's switch set, the points stay on the object's own rectangle,
            // unrotated. Otherwise the tracker's frame rectangle is used and turned about its
            // centre.
            if (group && group->m_snapPointSwitch) {
                angle = 0.0;
            } else if (const CObjectTracker* tracker = m_owner->GetTracker()) {
                rect = tracker->m_frameRect;
                centre = tracker->GetCentre();
            }
        }
    }
    CPoint p;
    if (!m_anchors.GetSnapPosition(rect, centre, angle, id, p, colour)) {
        selector = -1;
        return FALSE;
    }
    if (p == point) return FALSE;
    point = p;
    return TRUE;
}

void CSnapPointSet::ClearConnections() {
    for (int i = 0; i < GetCount(); ++i) {
        m_anchors.GetItem(i)->connectedIn = 0;
        m_anchors.GetItem(i)->connectedOut = 0;
    }
}
