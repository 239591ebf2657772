/*
 * Fills the form view with one dialog resource, keeps its layout and hands the edited rectangles
 * back. SetDialogResource makes the language fonts if needed, lets LoadDialog measure the dialog
 * and lay it out, stores the result in m_layout and then requests an object for each loaded item.
 * The geometry methods work through that layout and return empty values or do nothing until it
 * exists. Object and item stay tied through the object's ClientData, which StoreAllCoordinates
 * follows to pair rectangles with items for CCoordinateWriter.
 */
#include "dialogeditor/ui/dlgeditview.h"

#include <algorithm>
#include <cstring>

#include "dialogeditor/core/coordinatewriter.h"
#include "dialogeditor/ui/dlgeditdoc.h"
#include "dialogeditor/ui/dlgformobjectlink.h"
#include "dialogeditor/ui/dlgframetracker.h"
#include "dialogeditor/ui/dlgitemsheet.h"
#include "formmodel/viewob.h"
#include "formviews/hyperframe.h"
#include "model/projectinfo.h"
#include "model/runcontext.h"
#include "platform/core/appcontext.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/menus.h"
#include "platform/nls/nls.h"

namespace {

// The languages shown while no project is open.
constexpr LCID kDefaultLcid = 0x409;
constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;
constexpr const char* kFallbackFace = kDialogFallbackFace;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;

} // namespace

CDlgEditView::CDlgEditView(QWidget* parent) : CZedavUvez(parent) {
    SetShowGrid(FALSE);
    // Snapping copies the grid flag set just above, so swapping the two calls would pick up the
    // flag's earlier value.
    SetSnapToGrid(IsGridShown());
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    SetHandleColours({highlight, highlight, highlight, kWhite, kBlack});
    RegisterSheetCommands();
    RegisterDialogCommands();
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the complete types.
CDlgEditView::~CDlgEditView() = default;

void CDlgEditView::OnInitialUpdate() {
    if (auto* frame = dynamic_cast<CHyperFrame*>(GetParentFrame()))
        if (CHyperFrameOb* frameObject = frame->GetFrameObject()) frameObject->SetView(this);
    if (CZedavUvezOb* viewObject = GetViewObject()) viewObject->ScrollBars = 1;
    CZedavUvez::OnInitialUpdate();
    CreateLanguageFonts();
}

void CDlgEditView::CreateLanguageFonts() {
    const CProjectInfo* project = AfxGetAppContext()->openProject;
    // SetDialogResource takes a zero m_targetLcid as the sign that the fonts have not been made,
    // so both ids are set here together with them.
    m_sourceLcid = project ? project->GetSourceLcid() : kDefaultLcid;
    m_targetLcid = project ? project->GetTargetLcid() : kDefaultLcid;
    // A language without a face of its own falls back to the dialog face (with a Log line there).
    m_sourceFonts.Create(m_sourceLcid);
    m_targetFonts.Create(m_targetLcid);
}

UINT CDlgEditView::GetCaptionCodePage() const {
    // A page of 0, whether from a language not yet set or from the lookup itself, gives way to the
    // base view's code page.
    const UINT page = m_targetLcid ? nls::GetLocaleAnsiCodePage(m_targetLcid) : 0;
    return page ? page : CZedavUvez::GetCaptionCodePage();
}

CDlgEditDoc* CDlgEditView::GetDialogDocument() const {
    return dynamic_cast<CDlgEditDoc*>(GetDocument());
}

// ---- Loading --------------------------------------------------------------------------------------

void CDlgEditView::SetDialogResource(CDialogResource* dialog) {
    if (!dialog || dialog == m_dialog) {
        ClearSelection(FALSE);
        return;
    }
    if (!m_targetLcid) CreateLanguageFonts();
    m_dialog = dialog;
    CDlgEditDoc* document = GetDialogDocument();
    if (document) document->SetDialog(dialog);
    // Read once the document has its dialog and put back after the objects and the undo record are
    // made, so that building the form leaves the flag as it was.
    const bool wasModified = document && document->IsModified();

    const CRunContext context(RunServicesOf(*AfxGetAppContext()));
    CDialogLoad load = LoadDialog(*dialog, context.Measurer(), TargetFontSpec(), m_sourceLcid, m_targetLcid);
    m_layout = load.layout;
    // m_layout has to be filled before this call, since SetDialogRect returns at once without a
    // layout.
    SetDialogRect(m_layout->CoordinatesToRect(ReferenceCoordinates(dialog->GetCoordinates())));
    PlaceFrameTracker();
    for (const CItemLoad& entry : load.items)
        CreateItemObject(entry);
    AddUndoRecord(nullptr, FALSE); // loading cannot be undone
    if (document) document->SetModifiedFlag(wasModified);
    ClearSelection(FALSE);
}

CFontSpec CDlgEditView::TargetFontSpec() const {
    return FontSpecOf(m_targetFonts);
}

LOGFONT CDlgEditView::LogFontOf(FontSide side) const {
    const CLanguageFonts& fonts = side == FontSide::Target ? m_targetFonts : m_sourceFonts;
    LOGFONT lf{};
    const QFont* font = fonts.NormalFont.get();
    // A negative lfHeight asks for a character height, a positive one for a cell height: 11 pixels
    // become -11. A QFont sized in points reports a pixel size of -1 and so takes the default
    // height.
    lf.lfHeight = -(font && font->pixelSize() > 0 ? font->pixelSize() : LanguageFontPixelHeight());
    // Only two weights come out: a demibold font is still below Bold and becomes 400.
    lf.lfWeight = font && font->weight() >= QFont::Bold ? kBoldWeight : kNormalWeight;
    lf.lfCharSet = BYTE(fonts.CharSet());
    const QByteArray face = font ? font->family().toLatin1() : QByteArray(kFallbackFace);
    // At most LF_FACESIZE - 1 bytes are copied into the zeroed structure, so a long face name is
    // cut but stays null-terminated.
    std::memcpy(lf.lfFaceName, face.constData(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    return lf;
}

// ---- Geometry -------------------------------------------------------------------------------------

CSize CDlgEditView::GetDialogBaseUnits() const {
    if (!m_layout) return CSize();
    return CSize(m_layout->GetMetrics().baseUnitX, m_layout->GetMetrics().baseUnitY);
}

CRect CDlgEditView::CoordinatesToRect(const CCoordinates& coordinates) const {
    return m_layout ? m_layout->CoordinatesToRect(coordinates) : CRect();
}

void CDlgEditView::SetDialogRect(const CRect& rect) {
    if (!m_layout) return;
    m_layout->SetDialogRect(rect);
    // Read after the layout has taken the new rectangle; the form object and the form size must
    // both get this same result.
    const CSize scroll = m_layout->GetScrollSize();
    if (CZedavUvezOb* viewObject = GetViewObject()) {
        viewObject->ScrollWidth = scroll.cx;
        viewObject->ScrollHeight = scroll.cy;
    }
    SetFormSize(scroll.cx, scroll.cy);
    if (m_frameTracker) m_frameTracker->m_rect = m_layout->GetOuterRect();
}

void CDlgEditView::ClientToView(CRect& rect) const {
    if (m_layout) m_layout->ClientToView(rect);
}

void CDlgEditView::ViewToClient(CRect& rect) const {
    if (m_layout) m_layout->ViewToClient(rect);
}

bool CDlgEditView::IsComboBox(const CDialogItem& item) {
    return CCoordinateWriter::IsComboBox(item);
}

bool CDlgEditView::IsIconStatic(const CDialogItem& item) {
    return CCoordinateWriter::IsIconStatic(item);
}

CDialogItem* CDlgEditView::ItemOf(const CHyperOb* object) {
    // The cast checks nothing: ClientData must hold a CDialogItem or null.
    return object ? static_cast<CDialogItem*>(object->ClientData) : nullptr;
}

// ---- Write-back -----------------------------------------------------------------------------------

bool CDlgEditView::StoreAllCoordinates() {
    if (!m_layout || !m_dialog) return false;
    std::vector<CObjectRect> objects;
    for (CHyperOb* object : GetObjects()) {
        CRect rect;
        // Objects without an item have no record to write to and are left out.
        if (CDialogItem* item = ItemOf(object)) objects.push_back({object->GetRect(rect, nullptr), item});
    }
    return CCoordinateWriter(*m_layout, *m_dialog).StoreAllCoordinates(m_layout->GetOuterRect(), objects);
}

void CDlgEditView::RectToCoordinates(const CRect& clientRect, CTransCoord& record) const {
    if (m_layout && m_dialog) CCoordinateWriter(*m_layout, *m_dialog).RectToCoordinates(clientRect, record);
}
