// The layout view's edit-mode drawing (objects first, then the selection handles above all of them, then
// the feedback of a running drag), its zoom, and the picture of a set of objects for the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>

#include "formmodel/formutil.h"
#include "formmodel/hyperob.h"
#include "formmodel/viewob.h"
#include "formviews/layoutgeometry.h"
#include "formviews/zedavuvez.h"
#include "platform/framework/painterdc.h"
#include "resources/stringids.h"

namespace {
// Paints the form in edit mode, changes the zoom and renders a set of objects into an image for
// the clipboard. DrawForm lets DrawObjects paint the objects and their handles, then adds the
// outline or band that a running drag has left in m_trackOutline and m_trackBand. SetZoom rescales
// the form, keeps the scroll position sensible and passes the new zoom to the rulers. The picture
// path borrows the view's own zoom, scroll position and edit flag while it draws, so it has to put
// them back before the view is used again.
constexpr int kActualSize = 100;
constexpr int kZoomSnapMultiple = 50;
constexpr int kPictureScale = 1000;
constexpr int kOutlineWidth = 2;
const char* const kPictureDescription = "SelectionMeta";

// The outline figures (split at the separators) as one path.
QPainterPath OutlinePath(const std::vector<CPoint>& points) {
    // Points A, B, separator, C, D become two open figures, A to B and C to D. Neighbouring
    // separators do no harm, since they merely set the start flag again.
    QPainterPath path;
    bool start = true;
    for (const CPoint& p : points) {
        if (p == kOutlineSeparator) {
            start = true;
            continue;
        }
        if (start)
            path.moveTo(p.x, p.y);
        else
            path.lineTo(p.x, p.y);
        start = false;
    }
    return path;
}
} // namespace

// Returns object indexes from the bottom of the stacking to the top. The leading run of controls
// is painted last and in ascending order, the rest before it in descending order. With two
// controls followed by three other objects the result is 4, 3, 2, 0, 1. A control that comes after
// a non-control does not belong to the run and is ordered with the rest.
std::vector<int> CZedavUvez::PaintOrder(const std::vector<bool>& isControl) {
    const int count = int(isControl.size());
    int controls = 0;
    while (controls < count && isControl[std::size_t(controls)])
        ++controls;
    std::vector<int> order;
    order.reserve(std::size_t(count));
    for (int index = count - 1; index >= controls; --index)
        order.push_back(index);
    for (int index = 0; index < controls; ++index)
        order.push_back(index);
    return order;
}

void CZedavUvez::DrawForm(CDC& dc, const CRect& clip) {
    if (!IsEditMode()) return;
    // While an object is dragged its tracker holds device units: it is painted where it was, under the
    // feedback.
    CObjectTracker* tracked = DraggedObjectTracker();
    CRect tracking;
    if (tracked) {
        tracking = tracked->m_rect;
        tracked->m_rect = DraggedObjectStart();
    }
    DrawObjects(dc, clip);
    // The tracker gets its running rectangle back at once, because the drag goes on from it with
    // the next mouse move.
    if (tracked) tracked->m_rect = tracking;
    if (dc.IsPrinting() || (m_trackOutline.empty() && m_trackBand.IsRectEmpty())) return;
    auto* painterDC = dynamic_cast<CPainterDC*>(&dc);
    if (!painterDC) return;
    // The feedback is held in device units, so the transform and clipping set for the objects must
    // not apply to it. The save and restore pair keeps this change from later painting.
    QPainter& painter = painterDC->GetPainter();
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    if (!m_trackOutline.empty()) {
        QPainterPathStroker stroker;
        stroker.setWidth(kOutlineWidth);
        const QPainterPath widened = stroker.createStroke(OutlinePath(m_trackOutline));
        painter.fillPath(widened, QBrush(Qt::black, Qt::Dense4Pattern));
    }
    if (!m_trackBand.IsRectEmpty()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen makes QPainter cover one pixel more than the given width and height. A
        // band from 10 to 50 is 40 wide, is drawn with 39 and so fills pixels 10 to 49.
        painter.drawRect(m_trackBand.left, m_trackBand.top, m_trackBand.Width() - 1,
                         m_trackBand.Height() - 1);
    }
    painter.restore();
}

void CZedavUvez::DrawObjects(CDC& dc, const CRect& clip) {
    const std::vector<CHyperOb*> objects = GetObjects();
    if (objects.empty()) return;
    std::vector<bool> isControl;
    isControl.reserve(objects.size());
    for (const CHyperOb* object : objects)
        isControl.push_back(object->IsControl != FALSE);
    // No object draws its own handles while the objects are painted: they come last, above every object.
    m_bDrawTrackers = FALSE;
    std::vector<CHyperOb*> painted;
    for (int index : PaintOrder(isControl)) {
        CHyperOb* object = objects[std::size_t(index)];
        if (!object->IsShown()) continue;
        CRect area;
        object->GetDrawRect(area, &dc);
        // A rectangle may be stored with swapped edges, and the intersection test below needs them
        // in order.
        area.NormalizeRect();
        CRect common;
        // Printing ignores the clip, so shown objects outside it are drawn as well.
        if (!common.IntersectRect(area, clip) && !dc.IsPrinting()) continue;
        object->Draw(dc);
        painted.push_back(object);
    }
    m_bDrawTrackers = TRUE;
    if (!IsViewActive() || !IsEditMode() || dc.IsPrinting()) return;
    // Handles are drawn just for the objects painted above, so hidden or clipped ones get none.
    // This pass needs m_bDrawTrackers to be TRUE again.
    for (CHyperOb* object : painted)
        object->DrawTracker(dc);
}

// ---- Zoom ---------------------------------------------------------------------------------------------

void CZedavUvez::SetZoom(int zoom, const CPoint* position) {
    if (zoom < GetMinZoom() || zoom > GetMaxZoom()) return;
    CZedavUvezOb* viewObject = GetViewObject();
    if (!viewObject) return;
    // A view that is not mapping first has its view object's ScrollBars set, with an undo record
    // taken before the change. IsMapping is asked again below, because the update may have changed
    // the answer.
    if (!IsMapping() && zoom != kActualSize) {
        AddUndoRecord(MakeUndoRecord(IDS_UNDO_PROPERTY), FALSE);
        viewObject->ScrollBars = 1;
        viewObject->UpdateObject(FALSE, FALSE);
    }
    const CRect client = GetClientRect();
    if (!IsMapping()) {
        // Without mapping the zoom stays at 100 whatever was asked for, and the form takes the
        // size of the window.
        StoreZoom(kActualSize);
        ScrollToPosition(CPoint(0, 0));
        SetFormSize(client.Width(), client.Height());
    } else {
        const int oldZoom = GetZoom();
        const CPoint scroll = GetDeviceScrollPos();
        // The centre is converted to unzoomed units with the old zoom, so this must happen before
        // StoreZoom. With scroll 200, a client width of 400 and a change from 100 to 150, the
        // centre is 400 and the new scroll position is 400 * 150 / 100 - 200 = 400.
        const CPoint centre(MulDiv(scroll.x + client.Width() / 2, kActualSize, oldZoom),
                            MulDiv(scroll.y + client.Height() / 2, kActualSize, oldZoom));
        StoreZoom(zoom);
        SetFormSize(viewObject->ScrollWidth, viewObject->ScrollHeight);
        CPoint target = position ? *position
                                 : CPoint(MulDiv(centre.x, zoom, kActualSize) - client.Width() / 2,
                                          MulDiv(centre.y, zoom, kActualSize) - client.Height() / 2);
        const CSize total = GetTotalSize();
        const auto fit = [zoom](int& s, int clientSize, int totalSize, int gridStep) {
            // The order of the two limits matters: a form smaller than the window gives a negative
            // position here, which the next line raises to 0.
            if (s + clientSize >= totalSize) s = totalSize - clientSize;
            if (s < 0) s = 0;
            const int step = gridStep * zoom / kActualSize;
            // Snapping is limited to multiples of 50 percent. A grid step of 10 becomes 15 at zoom
            // 150, while zoom 125 leaves the position unsnapped.
            if (zoom % kZoomSnapMultiple == 0 && step > 0) SnapToGrid(s, step);
        };
        fit(target.x, client.Width(), total.cx, GetGridX());
        fit(target.y, client.Height(), total.cy, GetGridY());
        ScrollToPosition(target);
        for (CHyperOb* object : GetObjects()) {
            if (!object->IsControl) continue;
            CRect rect;
            // Controls are given their unchanged rectangle again so that they are placed for the
            // new zoom and scroll position.
            object->SetObjectRect(object->GetRect(rect, nullptr));
        }
    }
    if (ILayoutRulerLink* rulers = GetRulerLink(); rulers && IsEditMode()) {
        rulers->SetRulerZoom(GetZoom());
        UpdateRulerOrigins();
    }
    InvalidateAll();
}

void CZedavUvez::OnActivateView(bool activate) {
    CHyperRunView::OnActivateView(activate);
    if (!IsEditMode()) return;
    for (CHyperOb* object : GetObjects())
        if (object->IsControl && object->HasLiveWindow()) object->Invalidate(nullptr);
}

// ---- The selection picture ----------------------------------------------------------------------------

BOOL CZedavUvez::CopySelectionPicture(const std::vector<CHyperOb*>& objects) {
    if (objects.empty()) return FALSE;
    const QImage picture = MakeSelectionPicture(objects);
    if (picture.isNull()) return FALSE;
    auto* data = new QMimeData;
    data->setImageData(picture);
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return TRUE;
}

QImage CZedavUvez::MakeSelectionPicture(const std::vector<CHyperOb*>& objects) {
    if (objects.empty()) return {};
    CRect united;
    // The union starts from the first rectangle, so the form's origin does not stretch the
    // picture.
    objects.front()->GetRect(united, nullptr);
    for (CHyperOb* object : objects) {
        CRect rect;
        object->GetRect(rect, nullptr);
        united.UnionRect(united, rect);
    }
    const CSize size(united.Width(), united.Height());
    // The null image makes CopySelectionPicture return FALSE and leave the clipboard as it was.
    if (size.cx <= 0 || size.cy <= 0) return {};
    QImage picture(size.cx, size.cy, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setText(QStringLiteral("Description"), QString::fromLatin1(kPictureDescription));
    QPainter painter(&picture);
    CPainterDC dc(painter);
    DrawObjectsToPicture(dc, objects, size, united);
    return picture;
}

void CZedavUvez::DrawObjectsToPicture(CDC& dc, const std::vector<CHyperOb*>& objects, const CSize& size,
                                      const CRect& united) {
    // Scroll position, zoom, edit flag and the device context's settings are saved and put back at
    // the end. There is no early return between, and one added here would leave the view changed.
    const CPoint scroll = GetDeviceScrollPos();
    const int zoom = GetZoom();
    ScrollToPosition(CPoint(0, 0));
    StoreZoom(kActualSize);
    // A union without height keeps the scale 1:1.
    const int scale = united.Height() ? MulDiv(kPictureScale, size.cy, united.Height()) : kPictureScale;
    // Moves the corner of the union to pixel 0,0: at scale 1000 a union starting at 120,80 gives
    // the origin -120,-80.
    const CPoint origin = dc.SetViewportOrg(-MulDiv(united.left, scale, kPictureScale),
                                            -MulDiv(united.top, scale, kPictureScale));
    const int mapMode = dc.SetMapMode(MM_ANISOTROPIC);
    const CSize windowExt = dc.GetWindowExt();
    const CSize viewportExt = dc.GetViewportExt();
    dc.SetWindowExt(kPictureScale, kPictureScale);
    dc.SetViewportExt(scale, scale);
    FillBackground(dc, united);
    const BOOL editMode = m_bEditMode;
    const BOOL printing = dc.IsPrinting();
    m_bEditMode = FALSE;
    dc.SetPrinting(TRUE);
    const std::vector<CHyperOb*> all = GetObjects();
    std::vector<int> indexes;
    for (CHyperOb* object : objects) {
        const auto at = std::find(all.begin(), all.end(), object);
        indexes.push_back(at == all.end() ? int(indexes.size()) : int(at - all.begin()));
    }
    // Objects outside the array (copies) keep their given order from the last to the first.
    std::vector<int> order(objects.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Higher array indexes are drawn first and so end up below. Selected objects at indexes 2, 0
    // and 5 are drawn in the order 5, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return indexes[std::size_t(a)] > indexes[std::size_t(b)]; });
    for (int i : order)
        objects[std::size_t(i)]->Draw(dc);
    dc.SetPrinting(printing);
    m_bEditMode = editMode;
    dc.SetMapMode(mapMode);
    dc.SetWindowExt(windowExt.cx, windowExt.cy);
    dc.SetViewportExt(viewportExt.cx, viewportExt.cy);
    // The zoom returns before the scroll position, because that position was read under the old
    // zoom.
    StoreZoom(zoom);
    ScrollToPosition(scroll);
    dc.SetViewportOrg(origin.x, origin.y);
}
