/*
 * Shows a form's objects in a scrolling window and links mouse, tool tips, live controls, zoom and
 * printing to them. The view owns the objects and the view object; the control map and the lists
 * handed out hold plain pointers into them, so the map is cleared whenever the objects are. Device
 * points pass through ConvertPoint before they are compared with objects, using the mapping that
 * PrepareMapping also sets for painting and printing. OnInitialUpdate enters the view in the
 * shared list of open views and ResetContents takes it out. A redraw lock is held while objects
 * are destroyed or emptied.
 */
#include "formmodel/ui/hyperrunview.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPixmap>
#include <QTabBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "formmodel/fontvalue.h"
#include "formmodel/formsettings.h"
#include "formmodel/formutil.h"
#include "formmodel/frameob.h"
#include "formmodel/groupinfo.h"
#include "formmodel/snappoints.h"
#include "formmodel/ui/hyperctrl.h"
#include "platform/core/resstrings.h"
#include "platform/framework/gdi/dc.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/nls/nls.h"
#include "resources/stringids.h"

namespace {

// A cursor file: a 6-byte directory header, then 16-byte entries whose words at 4 and 6 are the hot spot.
constexpr size_t kCursorHeaderSize = 6;
constexpr size_t kCursorEntrySize = 16;
constexpr WORD kCursorFileType = 2;

// Reads two bytes, low byte first: 0x20 followed by 0x01 gives 0x0120, which is 288. The caller
// must make sure that at + 1 lies inside the bytes.
WORD ReadWord(std::string_view bytes, size_t at) {
    return WORD(BYTE(bytes[at]) | (BYTE(bytes[at + 1]) << 8));
}

std::optional<QCursor> ProgramCursor(UINT id) {
    const std::string_view file = FindResourceBlob("CURSOR", std::to_string(id) + ".cur");
    // The size test comes first because the ReadWord calls here and below need the header and one
    // full entry. An absent or short file, another type word or a count of 0 gives no cursor.
    if (file.size() < kCursorHeaderSize + kCursorEntrySize || ReadWord(file, 2) != kCursorFileType ||
        ReadWord(file, 4) == 0)
        return std::nullopt;
    const QImage image = QImage::fromData(QByteArray(file.data(), qsizetype(file.size())), "CUR");
    if (image.isNull()) return std::nullopt;
    const int hotX = ReadWord(file, kCursorHeaderSize + 4);
    const int hotY = ReadWord(file, kCursorHeaderSize + 6);
    // The hot spot comes from the first entry and is held inside the decoded image: 40 in an image
    // 32 wide becomes 31.
    return QCursor(QPixmap::fromImage(image), std::min(hotX, image.width() - 1),
                   std::min(hotY, image.height() - 1));
}

Qt::CursorShape SystemCursorShape(UINT id) {
    static const std::map<UINT, Qt::CursorShape> shapes = {
        {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
        {32515, Qt::CrossCursor},     {32516, Qt::UpArrowCursor},   {32642, Qt::SizeFDiagCursor},
        {32643, Qt::SizeBDiagCursor}, {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},
        {32646, Qt::SizeAllCursor},   {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
        {32650, Qt::BusyCursor},      {32651, Qt::WhatsThisCursor}};
    const auto found = shapes.find(id);
    // An unknown id gives the arrow, so LoadCursorResource has a cursor to return for any id.
    return found == shapes.end() ? Qt::ArrowCursor : found->second;
}

constexpr int kPercent = 100;
constexpr int kZoomLimit = 32768 * kPercent;
constexpr int kSnapBoxHalf = 8;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr LONG kAutoRecordOnUpdate = 2;
constexpr int kScreenDpi = 96;

int RoundDown(int value, int step) {
    // Integer division drops the remainder: 327 with step 50 gives 6 * 50 = 300. The step must not
    // be 0.
    return value / step * step;
}

// A zoom step a form of `d` percent can take: multiples of 25 below 200, of 50 below 500, else of 100.
int ZoomStepBelow(int d) {
    if (d < 200) return RoundDown(d, 25);
    if (d < 500) return RoundDown(d, 50);
    return RoundDown(d, 100);
}

QColor ColourOf(COLORREF colour, int fallback) {
    // The value -1 means that no colour of its own is set; the system colour with index `fallback`
    // is used then.
    const COLORREF c = colour == COLORREF(-1) ? GetSysColor(fallback) : colour;
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Runs in the constructor of each view but writes to the settings shared by all, so opening a view
// can replace default fonts set there earlier.
void LoadDefaultFonts() {
    CFormSettings* settings = GetFormSettings();
    ParseLogFontText(settings->DefaultObjectFont, LoadResString(IDS_FORM_DEFAULT_OBJECT_FONT).c_str());
    ParseLogFontText(settings->DefaultFixedFont, LoadResString(IDS_FORM_DEFAULT_FIXED_FONT).c_str());
}

} // namespace

// A device context that only maps: the conversions of a view without a window painter.
class CHyperRunView::CMappingDC : public CDC {
protected:
    // The drawing calls are empty because ConvertPoint uses this context for its map mode, extents
    // and origins, not for output.
    void DrawDeviceRectangle(const CRect&) override {}
    void FillDeviceRect(const CRect&, COLORREF) override {}
    void DrawDevicePolyline(const std::vector<CPoint>&) override {}
    void DrawDevicePolygon(const std::vector<CPoint>&) override {}
};

CHyperRunView::CHyperRunView(QWidget* parent) : CScrollView(parent) {
    // The view is not yet in the list of open views after construction; OnInitialUpdate adds it.
    LoadDefaultFonts();
    CreateViewObject();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

CHyperRunView::~CHyperRunView() {
    ResetContents();
}

// ---- Form body ----------------------------------------------------------------------------------------

FormBodySettings CHyperRunView::GetBodySettings() const {
    FormBodySettings settings;
    settings.flags = m_dwFlags;
    settings.gridSize = m_dwGridSize;
    settings.guides = m_rcGuides;
    // The reserved values are copied along in both directions, so that storing a form passes on
    // what the view holds. Both arrays must have the same length, as std::copy does not check the
    // target.
    std::copy(std::begin(m_dwReserved), std::end(m_dwReserved), settings.reserved.begin());
    return settings;
}

void CHyperRunView::SetBodySettings(const FormBodySettings& settings) {
    m_dwFlags = settings.flags;
    m_dwGridSize = settings.gridSize;
    m_rcGuides = settings.guides;
    std::copy(settings.reserved.begin(), settings.reserved.end(), std::begin(m_dwReserved));
}

FormReadStatus CHyperRunView::Serialize(CArchive& archive) {
    m_bSerializing = TRUE;
    // The destructor clears the flag on each way out: the early return after storing, the normal
    // end and an exception.
    struct Reset {
        BOOL& flag;
        ~Reset() { flag = FALSE; }
    } reset{m_bSerializing};
    if (archive.IsStoring()) {
        WriteFormBody(archive, GetBodySettings(), GetObjects(), m_pViewOb.get());
        return {};
    }
    // The old objects are destroyed under the redraw lock. The control map goes with them because
    // it holds plain pointers to them.
    const int previous = SetRedrawLock(1);
    m_objects.clear();
    m_controlMap.clear();
    SetRedrawLock(previous);
    // Reading starts from the present settings, so a field that the reader leaves alone keeps its
    // value.
    FormBodySettings settings = GetBodySettings();
    FormBodyContent content;
    m_lastReadStatus = ReadFormBody(archive, settings, content, this);
    SetBodySettings(settings);
    for (auto& object : content.objects)
        m_objects.push_back(std::move(object));
    // The view object read replaces the one made by the constructor and must exist, since the next
    // line uses it. Pointers to the former view object end here.
    m_pViewOb = std::move(content.viewObject);
    m_pViewOb->SetView(this);
    if (m_pFrameOb) m_pFrameOb->SetView(this);
    return m_lastReadStatus;
}

// ---- Objects ------------------------------------------------------------------------------------------

CHyperOb* CHyperRunView::AddObject(std::unique_ptr<CHyperOb> object, const CRect* rect) {
    // The plain pointer is taken before the move empties `object`. The object joins the list
    // before Initialize runs, so lookups through the view already find it. The view owns it from
    // here on; the pointer returned lasts until the objects are cleared.
    CHyperOb* added = object.get();
    m_objects.push_back(std::move(object));
    added->Initialize(this, rect, FALSE);
    return added;
}

void CHyperRunView::CreateViewObject() {
    m_pViewOb = std::make_unique<CZedavUvezOb>();
    m_pViewOb->SetView(this);
}

// The pointers come in list order, the order in which Serialize hands the objects to the writer.
// They do not own the objects and must not be kept past a clear or a reload.
std::vector<CHyperOb*> CHyperRunView::GetObjects() const {
    std::vector<CHyperOb*> objects;
    objects.reserve(m_objects.size());
    for (const auto& object : m_objects)
        objects.push_back(object.get());
    return objects;
}

void CHyperRunView::ResetContents() {
    // Leaving the shared list comes first, so code that walks the open views no longer meets this
    // one while its contents go. The destructor relies on this too.
    auto& views = GetFormSettings()->OpenViews;
    views.erase(std::remove(views.begin(), views.end(), static_cast<IFormView*>(this)), views.end());
    const int previous = m_nRedrawLock;
    // The lock is on while the objects are destroyed, and the former value is put back, so a
    // caller that already held the lock keeps it.
    m_nRedrawLock = 1;
    m_objects.clear();
    m_nRedrawLock = previous;
    m_controlMap.clear();
    m_pViewOb.reset(); // the frame object's variable list is never attached here: nothing to release
}

void CHyperRunView::ResetForMode(BOOL) {
    SetZoom(kDefaultZoom, FALSE);
    if (IsMapping()) ScrollToPosition(CPoint(0, 0));
    m_nTipTarget = kNoTip;
    // Numbering starts over, so the old map entries have to go as well: a number given out again
    // would otherwise lead to the object that had it before.
    SetNextControlId(kFirstLiveControlId);
    m_controlMap.clear();
    const int previous = m_nRedrawLock;
    m_nRedrawLock = 1;
    // Data is cleared from the last object to the first, the reverse of list order, while redraw
    // is locked. The objects themselves stay.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        (*it)->ClearData(TRUE);
    m_nRedrawLock = previous;
}

int CHyperRunView::HitObject(CPoint logical) const {
    // Each HitTest answer from 0 up counts as a hit. Where objects overlap, the one earliest in
    // the list wins.
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i]->HitTest(logical.x, logical.y) >= 0) return int(i);
    return -1;
}

CHyperOb* CHyperRunView::FindObjectByCode(const std::string& code, const CRuntimeClass* runtimeClass) const {
    // Without a runtime class the code alone decides. If several objects share a code, the first
    // in the list is returned.
    for (const auto& object : m_objects)
        if (object->Code == code && (!runtimeClass || object->IsKindOf(runtimeClass))) return object.get();
    return nullptr;
}

std::vector<CHyperOb*> CHyperRunView::GetObjectsInRect(const CRect& rect) const {
    std::vector<CHyperOb*> found;
    for (const auto& object : m_objects)
        if (object->IntersectsRect(rect)) found.push_back(object.get());
    return found;
}

CHyperBaseOb* CHyperRunView::GetViewFrameObject() const {
    return GetFrameObject();
}

LONG CHyperRunView::GetLocalVariableBase() const {
    const CHyperFrameOb* frame = GetFrameObject();
    return frame ? frame->LocalBase : 0;
}

HandleColours CHyperRunView::GetHandleColours() const {
    return {RGB(0, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)};
}

// ---- Life ---------------------------------------------------------------------------------------------

void CHyperRunView::OnInitialUpdate() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CScrollView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    if (IsMapping()) SetFormSize(m_pViewOb->ScrollWidth, m_pViewOb->ScrollHeight);
    // Set before the message below is sent, so that its receivers already see this value.
    if (m_pViewOb) m_pViewOb->AutoRecord = kAutoRecordOnUpdate;
    SendMessage(this, kInitialUpdateMessage, 0, 0);
    auto& views = GetFormSettings()->OpenViews;
    // A second initial update must not enter the view twice, so it is looked up first.
    if (std::find(views.begin(), views.end(), static_cast<IFormView*>(this)) == views.end())
        views.push_back(this);
    // Runs after the message, so that position changes made by its receivers are part of what is
    // saved.
    for (const auto& object : m_objects)
        object->SaveRects();
    QGuiApplication::restoreOverrideCursor();
}

void CHyperRunView::OnUpdate(CView*, LPARAM hint, void*) {
    // A hint other than 0 is the address of a CRect in device coordinates, which must stay valid
    // during the call. A hint of 0 redraws the whole viewport.
    if (hint)
        InvalidateArea(*reinterpret_cast<const CRect*>(hint));
    else
        InvalidateAll();
}

void CHyperRunView::OnActivateView(bool activate) {
    // KeepsActive can hold the view active although it is being deactivated; the call then ends
    // below without a redraw if the view was active.
    const bool active = activate || KeepsActive();
    if (active == m_bActive) return;
    // Invalidating only queues the painting, so the paint that follows sees the new m_bActive set
    // on the next line.
    if (IsEditMode()) OnUpdate(nullptr, 0, nullptr);
    m_bActive = active;
}

// ---- Mapping ------------------------------------------------------------------------------------------

BOOL CHyperRunView::IsMapping() const {
    // A TRUE answer implies that the view object exists; callers such as GetLayoutRect use it
    // afterwards without a test of their own.
    return m_pViewOb && m_pViewOb->ScrollBars != 0;
}

void CHyperRunView::PrepareMapping(CDC& dc) const {
    dc.SetMapMode(MM_ANISOTROPIC);
    const QPaintDevice* printer = GetPrintDevice();
    // On screen 100 logical units become m_nZoom pixels: at zoom 150, x = 200 lies 300 pixels from
    // the origin. A printing context without a print device is mapped the same way.
    if (!dc.IsPrinting() || !printer) {
        dc.SetWindowExt(kPercent, kPercent);
        dc.SetViewportExt(m_nZoom, m_nZoom);
        return;
    }
    // A scale set on the view goes before the one stored in the form.
    const double scale = m_printScale ? *m_printScale : (m_pViewOb ? m_pViewOb->PrintScale : 1.0);
    const int screenX = screen() ? int(screen()->logicalDotsPerInchX()) : kScreenDpi;
    const int screenY = screen() ? int(screen()->logicalDotsPerInchY()) : kScreenDpi;
    // One screen inch of logical units becomes one printer inch times the scale. With 96 dpi on
    // screen, 600 dpi on the printer and scale 0.5, 96 units become 300 printer dots. Adding 0.5
    // before floor rounds to the nearest dot.
    dc.SetWindowExt(screenX, screenY);
    dc.SetViewportExt(int(std::floor(printer->logicalDpiX() * scale + 0.5)),
                      int(std::floor(printer->logicalDpiY() * scale + 0.5)));
}

void CHyperRunView::OnPrepareDC(CDC& dc) {
    CScrollView::OnPrepareDC(dc);
    // Comes after the base class, so that this map mode and these extents are the ones that
    // remain.
    PrepareMapping(dc);
}

void CHyperRunView::ConvertPoint(CPoint& point, CDC* dc, bool toDevice) const {
    // Without mapping, device and logical coordinates are the same and the point stays as it is.
    if (!IsMapping()) return;
    CMappingDC own;
    if (!dc) {
        // A caller without a context gets one prepared just as for painting, so both agree on
        // scroll position and zoom. The cast is needed because OnPrepareDC is not const.
        const_cast<CHyperRunView*>(this)->OnPrepareDC(own);
        dc = &own;
    }
    if (toDevice)
        dc->LPtoDP(&point);
    else
        dc->DPtoLP(&point);
}

void CHyperRunView::DPtoLP(CPoint& point, CDC* dc) const {
    ConvertPoint(point, dc, false);
}

void CHyperRunView::LPtoDPPoint(CPoint& point, CDC* dc) const {
    ConvertPoint(point, dc, true);
}

void CHyperRunView::LPtoDPRect(CRect& rect, CDC* dc) const {
    // Converting two opposite corners is enough, since the mapping only scales and shifts.
    CPoint a = rect.TopLeft();
    CPoint b = rect.BottomRight();
    LPtoDPPoint(a, dc);
    LPtoDPPoint(b, dc);
    rect = CRect(a, b);
}

void CHyperRunView::DPtoLPRect(CRect& rect, CDC* dc) const {
    CPoint a = rect.TopLeft();
    CPoint b = rect.BottomRight();
    DPtoLP(a, dc);
    DPtoLP(b, dc);
    rect = CRect(a, b);
}

CPoint CHyperRunView::GetScreenOrigin() const {
    const QPoint origin = GetViewportWidget()->mapToGlobal(QPoint(0, 0));
    return CPoint(origin.x(), origin.y());
}

void CHyperRunView::InvalidateArea(const CRect& deviceRect) {
    // Queues the repaint and returns at once, unlike DrawAreaNow, which paints before it returns.
    GetViewportWidget()->update(deviceRect.left, deviceRect.top, deviceRect.Width(), deviceRect.Height());
}

void CHyperRunView::InvalidateAll() {
    GetViewportWidget()->update();
}

QCursor CHyperRunView::LoadCursorResource(UINT id) {
    // Decoded once: the view sets its cursor at every mouse move.
    static std::map<UINT, std::optional<QCursor>> programCursors;
    auto found = programCursors.find(id);
    // A failed load is stored too, as an empty optional, so an id without a program cursor is not
    // searched for again and goes straight to the system shape.
    if (found == programCursors.end()) found = programCursors.emplace(id, ProgramCursor(id)).first;
    return found->second ? *found->second : QCursor(SystemCursorShape(id));
}

void CHyperRunView::SetCursorResource(UINT cursorId) {
    if (QWidget* viewport = GetViewportWidget()) viewport->setCursor(LoadCursorResource(cursorId));
}

void CHyperRunView::DrawAreaNow(const CRect& deviceRect) {
    GetViewportWidget()->repaint(deviceRect.left, deviceRect.top, deviceRect.Width(), deviceRect.Height());
}

void CHyperRunView::SetModified(BOOL modified) {
    if (CDocument* document = GetDocument()) document->SetModifiedFlag(modified != FALSE);
}

// ---- Sizes and layout ---------------------------------------------------------------------------------

void CHyperRunView::SetFormSize(int cx, int cy) {
    // Scroll sizes are in device pixels, so the form size is scaled here: 800 at zoom 150 gives
    // 1200.
    const CSize total(cx * m_nZoom / kPercent, cy * m_nZoom / kPercent);
    const CRect client = GetClientRect();
    int pageX = client.Width() / 2;
    int pageY = client.Height() / 2;
    // A page step is half the client area, snapped to the grid. The grid passed is at least 1, so
    // a grid of 0 cannot reach the snapping.
    SnapToGrid(pageX, std::max(1, GetGridX()));
    SnapToGrid(pageY, std::max(1, GetGridY()));
    const CSize page(pageX * m_nZoom / kPercent, pageY * m_nZoom / kPercent);
    const CSize line(GetGridX() * m_nZoom / kPercent, GetGridY() * m_nZoom / kPercent);
    if (IsEditMode() || IsMapping()) SetScrollSizes(MM_TEXT, total, page, line);
}

void CHyperRunView::OnSize(int cx, int cy) {
    // Without mapping the scroll area is simply the window size, so it has to follow each resize.
    // With mapping it depends on the form size and is left alone here.
    if (!IsMapping()) SetScrollSizes(MM_TEXT, CSize(std::max(0, cx), std::max(0, cy)));
}

CRect CHyperRunView::GetLayoutRect(BOOL useFormSize) {
    CRect area;
    if (useFormSize && IsMapping()) {
        area = CRect(0, 0, m_pViewOb->ScrollWidth, m_pViewOb->ScrollHeight);
    } else {
        area = GetClientRect();
        // The client area is in device pixels, while the guides and object rectangles are logical.
        DPtoLPRect(area, nullptr);
    }
    // The guides are distances from the four edges, not positions. An area of 800 by 600 with
    // guides 10, 20, 30, 40 (left, top, right, bottom) gives the rectangle 10, 20, 770, 560.
    return CRect(area.left + m_rcGuides.left, area.top + m_rcGuides.top, area.right - m_rcGuides.right,
                 area.bottom - m_rcGuides.bottom);
}

void CHyperRunView::MoveObjects(const std::vector<CHyperOb*>& objects, CPoint offset, const CRect& area,
                                BOOL& stillOut) {
    for (CHyperOb* object : objects) {
        CRect rect;
        object->GetRect(rect, nullptr);
        if (!area.PtInRect(rect.TopLeft()) || !area.PtInRect(rect.BottomRight())) stillOut = TRUE;
        rect.OffsetRect(offset.x, offset.y);
        object->SetObjectRect(rect);
    }
}

BOOL CHyperRunView::MoveEachInside(const std::vector<CHyperOb*>& objects, const CRect& area) {
    BOOL changed = FALSE;
    for (CHyperOb* object : objects) {
        CRect rect;
        object->GetRect(rect, nullptr);
        const CRect before = rect;
        // A negative distance tells how far the object sticks out on that side. In an area from 0
        // to 100, an object from 90 to 130 has dR = -30 and moves to 60 to 100. If it sticks out
        // on both sides, the left or top edge decides.
        const int dL = rect.left - area.left, dR = area.right - rect.right;
        const int dT = rect.top - area.top, dB = area.bottom - rect.bottom;
        if (dL < 0)
            rect.OffsetRect(-dL, 0);
        else if (dR < 0)
            rect.OffsetRect(dR, 0);
        if (dT < 0)
            rect.OffsetRect(0, -dT);
        else if (dB < 0)
            rect.OffsetRect(0, dB);
        if (rect != before) {
            object->SetObjectRect(rect);
            changed = TRUE;
        }
    }
    return changed;
}

BOOL CHyperRunView::KeepObjectsInside(const std::vector<CHyperOb*>& objects) {
    // Works in two steps: first the whole group moves by one offset, which keeps the objects'
    // places relative to each other, then objects that still stick out are moved one by one. The
    // answer tells whether something moved.
    const CRect area = GetLayoutRect(TRUE);
    // These keep the largest overhang of the group on each side as a negative number; 0 means that
    // none was noted.
    int minL = 0, minR = 0, minT = 0, minB = 0;
    for (CHyperOb* object : objects) {
        CRect r;
        object->GetRect(r, nullptr);
        const int dL = r.left - area.left, dR = area.right - r.right;
        const int dT = r.top - area.top, dB = area.bottom - r.bottom;
        if (dL < minL)
            minL = dL;
        else if (dR < minR)
            minR = dR;
        if (dT < minT)
            minT = dT;
        else if (dB < minB)
            minB = dB;
    }
    // An overhang on one side alone gives the shift: low = -10 gives +10, high = -20 gives -20.
    // With overhangs on both sides, or on neither, the group does not move along this axis, as one
    // shift could not serve both.
    const auto shift = [](int low, int high) {
        return (low != 0) == (high != 0) ? 0 : (low < 0 ? -low : high);
    };
    const CPoint offset(shift(minL, minR), shift(minT, minB));
    BOOL changed = FALSE;
    BOOL stillOut = FALSE;
    if (offset != CPoint(0, 0)) {
        changed = TRUE;
        MoveObjects(objects, offset, area, stillOut);
        ApplyObjectChanges(objects, 0);
    }
    // Where the group stuck out on both sides of an axis no common shift was made, so the objects
    // there need the single pass below.
    if (!stillOut && (minL == 0 || minR == 0) && (minT == 0 || minB == 0)) return changed;
    if (MoveEachInside(objects, area)) {
        changed = TRUE;
        ApplyObjectChanges(objects, 0);
    }
    return changed;
}

// A negative `first` starts at the first object; one past the end updates nothing.
void CHyperRunView::ApplyObjectChanges(const std::vector<CHyperOb*>& objects, int first) {
    // No object of this system carries line links: only the update of each object remains.
    for (std::size_t i = std::size_t(std::max(0, first)); i < objects.size(); ++i)
        objects[i]->UpdateObject(TRUE, FALSE);
}

BOOL CHyperRunView::FillBackground(CDC& dc, const CRect& rect) {
    if (!m_pViewOb) return FALSE;
    dc.FillSolidRect(rect, kWhite);
    return TRUE;
}

BOOL CHyperRunView::IsCopyDrag() const {
    // Asks for the keys as they are now instead of those of the last event, so a change of Alt or
    // Shift counts without a mouse move. Shift rules out a copy even with Alt held.
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    return !(keys & Qt::ShiftModifier) && (keys & Qt::AltModifier) && IsEditMode();
}

// ---- Zoom steps ---------------------------------------------------------------------------------------

int CHyperRunView::GetNextZoom(int zoom) const {
    const std::size_t n = m_zoomSteps.size();
    // Needs steps in ascending order. With steps 50, 100 and 200, zoom 100 goes to 200, and 200
    // stays at 200. Fewer than two steps leave nothing to choose from, so the default is returned.
    if (n < 2) return kDefaultZoom;
    for (std::size_t i = 0; i < n; ++i)
        if (DWORD(zoom) <= m_zoomSteps[i]) return int(m_zoomSteps[std::min(i + 1, n - 1)]);
    return int(m_zoomSteps[n - 1]);
}

int CHyperRunView::GetPreviousZoom(int zoom) const {
    const std::size_t n = m_zoomSteps.size();
    if (n < 2) return kDefaultZoom;
    // The index is tested before it is lowered, so the unsigned counter ends after 0. With steps
    // 50, 100 and 200, zoom 100 goes to 50, and 50 stays.
    for (std::size_t i = n; i-- > 0;)
        if (zoom >= int(m_zoomSteps[i])) return int(m_zoomSteps[i == 0 ? 0 : i - 1]);
    return int(m_zoomSteps[0]);
}

int CHyperRunView::GetMinZoom() const {
    return m_zoomSteps.size() < 2 ? kDefaultZoom : int(m_zoomSteps[0]);
}

int CHyperRunView::GetMaxZoom() const {
    if (m_zoomSteps.size() < 2) return kDefaultZoom;
    const int largest = int(m_zoomSteps.back());
    if (!m_pViewOb) return largest;
    // The longer side of the form limits the zoom, so that its zoomed size stays within 32768. A
    // side of 10000 allows 3276800 / 10000 = 327, rounded down to 300, and the form becomes 30000
    // pixels long.
    const LONG size = std::max(m_pViewOb->ScrollWidth, m_pViewOb->ScrollHeight);
    if (size <= 0) return largest;
    const int d = int(kZoomLimit / size);
    return d >= largest ? largest : ZoomStepBelow(d);
}

// ---- Drawing ------------------------------------------------------------------------------------------

void CHyperRunView::OnDraw(CDC& dc) {
    if (!m_pViewOb) return;
    const COLORREF screenColour = m_pViewOb->Color;
    if (dc.IsPrinting()) m_pViewOb->Color = kWhite;
    // Paper gets a white form background, so the colour is changed for the time of printing. The
    // destructor puts the screen colour back on each way out, also after an exception.
    struct Restore {
        CZedavUvezOb* viewObject;
        COLORREF colour;
        ~Restore() { viewObject->Color = colour; }
    } restore{m_pViewOb.get(), screenColour};
    CRect clip;
    // Without a clip box the whole page or the whole client area is drawn. The client area is
    // turned into logical units here, because the next step expects them and converts back.
    if (!dc.GetClipBox(&clip)) {
        clip = dc.IsPrinting() ? CRect(0, 0, GetPrintDevice() ? GetPrintDevice()->width() : 0,
                                       GetPrintDevice() ? GetPrintDevice()->height() : 0)
                               : GetClientRect();
        if (!dc.IsPrinting()) dc.DPtoLP(&clip);
    }
    // DrawForm receives the screen clip in device pixels, while a printing clip is passed on
    // without conversion.
    if (!dc.IsPrinting()) LPtoDPRect(clip, &dc);
    if (dc.IsPrinting()) FillBackground(dc, clip);
    DrawForm(dc, clip);
    // The clip is set to the full page again, so that a smaller one left by the drawing does not
    // cut off later output.
    if (dc.IsPrinting() && GetPrintDevice()) {
        const CRect page(0, 0, GetPrintDevice()->width(), GetPrintDevice()->height());
        dc.SelectClipRect(&page);
    }
}

// ---- Live controls ------------------------------------------------------------------------------------

int CHyperRunView::RegisterControlObject(CHyperOb* object) {
    const int id = m_nNextControlId++;
    // Without an object the number is still used up but gets no entry. The map keeps the low 16
    // bits of a number, and FindControlObject cuts its key the same way.
    if (object) m_controlMap[WORD(id)] = object;
    return id;
}

int CHyperRunView::SetRedrawLock(int lock) {
    // The former lock is handed back so that callers can nest: each restores what it found, and an
    // outer lock survives an inner one.
    const int previous = m_nRedrawLock;
    m_nRedrawLock = lock;
    return previous;
}

BOOL CHyperRunView::IsLiveControlCommand(UINT id, UINT) const {
    // In edit mode or under a redraw lock, notifications of live controls are swallowed by
    // OnCommand. Otherwise they go on to ExecuteCommand. The range leaves out its upper end.
    if (!IsEditMode() && m_nRedrawLock == 0) return FALSE;
    return id >= UINT(kFirstLiveControlId) && id < UINT(kFirstLiveControlId + kLiveControlIdCount);
}

BOOL CHyperRunView::OnCommand(UINT id, UINT code) {
    if (IsLiveControlCommand(id, code)) return TRUE;
    return ExecuteCommand(id) ? TRUE : FALSE;
}

CHyperOb* CHyperRunView::FindControlObject(UINT id) const {
    const auto known = m_controlMap.find(WORD(id));
    if (known != m_controlMap.end()) return known->second;
    // Live windows take their identifiers through IFormViewWindow: find the owner by its window.
    for (const auto& object : m_objects) {
        auto* control = dynamic_cast<CHyperCtrl*>(object.get());
        if (control && control->HasLiveWindow() && control->GetDlgCtrlID() == int(id)) {
            // The match is kept, so the next search for this number ends at the map. The cast is
            // needed because the lookup is const.
            const_cast<CHyperRunView*>(this)->m_controlMap[WORD(id)] = control;
            return control;
        }
    }
    return nullptr;
}

BOOL CHyperRunView::OnCtlColor(QWidget* control) {
    // FALSE means that the control's palette was left unchanged.
    if (!control || !GetFormSettings()->ColourLiveControls) return FALSE;
    CHyperCtrl* owner = FindLiveWindowOwner(control);
    CHyperOb* object = owner ? FindControlObject(UINT(owner->GetDlgCtrlID())) : nullptr;
    if (!object || !object->HasLiveWindow() || !object->UsesCustomColors()) return FALSE;
    QPalette palette = control->palette();
    COLORREF colour;
    if (object->GetForeColor(colour)) {
        const QColor text = ColourOf(colour, COLOR_BTNTEXT);
        // Widgets take their text colour from different palette roles, an edit field from Text, a
        // label from WindowText and a button from ButtonText, so all three are set.
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::ButtonText, text);
    }
    if (object->GetBackColor(colour)) {
        const QColor back = ColourOf(colour, COLOR_WINDOW);
        palette.setColor(QPalette::Base, back);
        palette.setColor(QPalette::Window, back);
    }
    control->setPalette(palette);
    return TRUE;
}

CHyperCtrl* CHyperRunView::FindLiveWindowOwner(const QWidget* window) const {
    for (const auto& object : m_objects) {
        auto* control = dynamic_cast<CHyperCtrl*>(object.get());
        // Matches the live window itself; a widget nested inside it finds no owner here.
        if (control && control->HasLiveWindow() && control->GetLiveWindow() == window) return control;
    }
    return nullptr;
}

void CHyperRunView::ApplyLiveWindowCursor(QPoint devicePoint) {
    // Goes through the list from the end, so of overlapping live windows the later one decides.
    // geometry() is relative to the parent, so the point must be in the coordinates of the
    // window's parent.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        auto* control = dynamic_cast<CHyperCtrl*>(it->get());
        QWidget* window = control ? control->GetLiveWindow() : nullptr;
        if (!window || window->isHidden() || !window->geometry().contains(devicePoint)) continue;
        const QVariant cursorId = window->property(kSelectedCursorProperty);
        const CObjectTracker* tracker = control->GetTracker();
        if (cursorId.isValid() && tracker && tracker->m_nStyle != 0) SetCursorResource(cursorId.toUInt());
        // The first visible window under the point ends the search, even if it sets no cursor, so
        // that a window below it cannot set its own.
        return;
    }
}

BOOL CHyperRunView::OnTabSelChange(UINT id) {
    // A tab change under the redraw lock counts as handled but does not reach the object.
    if (m_nRedrawLock != 0) return TRUE;
    if (CHyperOb* object = FindControlObject(id)) object->OnControlCommand(id);
    return TRUE;
}

void CHyperRunView::WatchTabBar(QTabBar* tabBar, UINT id) {
    static const char* const kWatched = "formViewWatched";
    // The mark is kept on the tab bar itself, because it can be offered here again and a second
    // connection would report each change twice. The id is fixed at the first call.
    if (tabBar->property(kWatched).toBool()) return;
    tabBar->setProperty(kWatched, true);
    connect(tabBar, &QTabBar::currentChanged, this, [this, id](int) { OnTabSelChange(id); });
}

// ---- Tool tips ----------------------------------------------------------------------------------------

BOOL CHyperRunView::FindToolTip(CPoint devicePoint) {
    // Looks for a tip in this order: within an object, a named snap point (edit mode only) goes
    // before its body or group; if nothing is hit, the form's own tip is used. The result stays in
    // m_strTip and m_nTipTarget.
    CPoint point = devicePoint;
    DPtoLP(point, nullptr);
    m_strTip.clear();
    const int previous = m_nTipTarget;
    int target = previous;
    bool show = false;
    bool hitWithoutTip = false;
    bool found = false;
    for (std::size_t i = 0; i < m_objects.size() && !found; ++i) {
        CHyperOb* object = m_objects[i].get();
        CSnapPointSet* snaps = IsEditMode() ? object->GetAnchorSet(FALSE) : nullptr;
        CRect drawRect;
        if (snaps && snaps->GetCount() > 0 && object->GetDrawRect(drawRect, nullptr).PtInRect(point)) {
            for (int j = 0; j < snaps->GetCount(); ++j) {
                CPoint at;
                LONG selector = j;
                snaps->SnapPoint(at, selector, nullptr, TRUE);
                const CRect box(at.x - kSnapBoxHalf, at.y - kSnapBoxHalf, at.x + kSnapBoxHalf,
                                at.y + kSnapBoxHalf);
                const std::string& name = snaps->GetAnchors().GetItem(std::size_t(j))->tip;
                if (!name.empty() && box.PtInRect(point)) {
                    // The upper half holds the snap point plus 1, the lower half the object: point
                    // 1 of object 3 gives (2 << 16) | 3 = 131075. Adding 1 keeps point 0 apart
                    // from the object's plain index.
                    target = ((j + 1) << 16) | int(i);
                    show = true;
                    m_strTip = name;
                    // Leaves the inner loop only. A later object with a named snap point at the
                    // same place replaces this tip, while body tips are skipped once a text is
                    // set.
                    break;
                }
            }
        }
        CRect groupRect;
        const bool inGroup = object->GroupRecord && object->GroupRecord->GetRect(groupRect).PtInRect(point);
        if (m_strTip.empty() && (object->HitTest(point.x, point.y) >= 0 || inGroup)) {
            if (object->ToolTipText.empty()) {
                // An object without a text lets the search go on to those behind it. If none has a
                // tip, the note made here keeps the form's tip from showing over an object.
                hitWithoutTip = true;
                continue;
            }
            target = int(i);
            show = true;
            m_strTip = object->ToolTipText;
            found = true;
        }
    }
    if (m_strTip.empty()) {
        if (hitWithoutTip) {
            target = kNoTip;
        } else {
            // One past the last object index stands for the form itself.
            target = int(m_objects.size());
            show = true;
            m_strTip = m_pViewOb ? m_pViewOb->ToolTipText : std::string();
        }
    }
    show = show && !m_strTip.empty();
    // A tip still open for another target is closed first, so that the new one appears at its own
    // place.
    if (target != previous && show) QToolTip::hideText();
    m_nTipTarget = target;
    return show ? TRUE : FALSE;
}

std::string CHyperRunView::GetShownTipText() const {
    // The cut counts bytes, and it is made before ViewportEvent converts the text to UTF-8.
    return m_strTip.substr(0, std::size_t(kMaxTipLength));
}

// ---- Events -------------------------------------------------------------------------------------------

bool CHyperRunView::ViewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        if (FindToolTip(CPoint(help->pos().x(), help->pos().y()))) {
            const std::string shown = GetShownTipText();
            // Tip texts are in the system code page, while Qt expects UTF-8 here. If the
            // conversion gives nothing, the unconverted text is shown.
            const std::optional<std::string> text = nls::ToUtf8(nls::GetSystemCodePage(), shown);
            QToolTip::showText(help->globalPos(), QString::fromStdString(text.value_or(shown)),
                               GetViewportWidget());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    case QEvent::ChildPolished: {
        // Qt sends this event once the child is fully built, so its real type is known and
        // qobject_cast can recognise it. When a child is only just added, this is not yet certain.
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        CHyperCtrl* owner = child ? FindLiveWindowOwner(child) : nullptr;
        if (owner) {
            OnCtlColor(child);
            auto* tabBar = qobject_cast<QTabBar*>(child);
            // The live window may be the tab bar itself or a widget that contains one.
            if (!tabBar) tabBar = child->findChild<QTabBar*>();
            if (tabBar) WatchTabBar(tabBar, UINT(owner->GetDlgCtrlID()));
        }
        return false;
    }
    case QEvent::MouseMove: {
        // The base class handles the move first, so that the live window's cursor set below
        // remains the last one set.
        const bool handled = CScrollView::ViewportEvent(event);
        auto* move = static_cast<QMouseEvent*>(event);
        // With a button held down the cursor is left alone, so a running drag keeps its own.
        if (IsEditMode() && move->buttons() == Qt::NoButton)
            ApplyLiveWindowCursor(move->position().toPoint());
        return handled;
    }
    default:
        return CScrollView::ViewportEvent(event);
    }
}
