// The image editor's view: loading, the dialog bar, write-back, reload, hotspot, printing.
#include "imageeditor/painterview.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QVBoxLayout>

#include "host/editorcommands.h"
#include "imageeditor/imageresizedlg.h"
#include "imageeditor/paintctrl.h"
#include "imageeditor/painterbarbutton.h"
#include "imageeditor/painterdialogbar.h"
#include "imageeditor/paintmodes.h"
#include "imageeditor/painttoolbar.h"
#include "imageeditor/pnttextfmtbar.h"
#include "model/flags.h"
#include "model/graphicresource.h"
#include "model/iconcursor.h"
#include "platform/core/appcontext.h"
#include "platform/framework/prompts.h"

namespace {
// Joins one graphic resource to the paint control, its preview and two bars. Load attaches
// m_edited to the resource, and LoadImage puts one of its images, numbered from 1, into the
// control; edits stay in the control until WriteBack stores them and marks the resource. The
// enabled flags hold what the loaded image allows, and UpdateBar combines them with the preview's
// state, so a changed flag needs a call to it. m_filling is set while the code itself changes the
// lists, and the selection handlers return at once during that time.
const QColor kWorkspace(128, 128, 128); // COLOR_APPWORKSPACE
constexpr int kPreviewOffset = 4;
constexpr int kPrintScale = 6;
constexpr int kPreviewHeight = 100;
constexpr int kViewHeight = 350;
// The image editor's own commands of the edit menu.
enum : UINT { ID_EDIT_CLEAR = 57632, ID_EDIT_SELECT_ALL = 57642, ID_EDIT_UNDO = 57643 };
} // namespace

CPainterPreView::CPainterPreView(const CPntCtrl& ctrl, QWidget* parent) : QWidget(parent), m_ctrl(ctrl) {
    setFocusPolicy(Qt::ClickFocus);
    // Qt does not clear the background of such a widget, so paintEvent must fill the whole area
    // each time, even when there is no image to draw.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPainterPreView::SetSuspended(bool suspended) {
    m_suspended = suspended;
    update();
}

// Returns the former setting, so that a caller can put it back.
bool CPainterPreView::SetMasked(bool masked) {
    const bool previous = m_masked;
    m_masked = masked;
    update();
    return previous;
}

void CPainterPreView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kWorkspace);
    // After a failed load only the grey area shows, not a picture the control may still hold.
    if (m_suspended || !m_ctrl.GetDib().IsValid()) return;
    if (m_masked)
        m_ctrl.GetDib().DrawTransparent(painter, kPreviewOffset, kPreviewOffset,
                                        m_ctrl.GetTransparentColour());
    else
        m_ctrl.GetDib().Draw(painter, kPreviewOffset, kPreviewOffset);
}

void CPainterPreView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// Gaining the focus, by click or otherwise, makes the preview active; the view then disables the
// dialog bar until the paint control has the focus again.
void CPainterPreView::focusInEvent(QFocusEvent* event) {
    emit activated();
    QWidget::focusInEvent(event);
}

CPainterView::CPainterView(QWidget* parent) : CView(parent) {
    m_bar = new CPainterDialogBar(this);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_ctrl = new CPntCtrl(m_splitter);
    // The control must exist by now, as the preview reads its image from it at each paint.
    m_preview = new CPainterPreView(*m_ctrl, m_splitter);
    m_splitter->addWidget(m_ctrl);
    m_splitter->addWidget(m_preview);
    m_splitter->setSizes({kViewHeight, kPreviewHeight});
    m_toolBar = new CPaintToolBar(true, this);
    m_ctrl->SetTextToolBar(std::make_unique<CPntTextFmtBar>(m_ctrl));
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(m_toolBar, 0, Qt::AlignTop);
    body->addWidget(m_splitter, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addLayout(body, 1);

    // QWidget::update has several overloads, so the one without arguments has to be picked
    // explicitly.
    for (auto signal : {&CPntCtrl::imageChanged, &CPntCtrl::magnificationChanged, &CPntCtrl::colourSampled,
                        &CPntCtrl::modeChanged})
        connect(m_ctrl, signal, m_preview, qOverload<>(&QWidget::update));
    for (auto signal : {&CPntCtrl::imageChanged, &CPntCtrl::colourSampled, &CPntCtrl::modeChanged})
        connect(m_ctrl, signal, m_toolBar, &CPaintToolBar::Refresh);
    connect(m_ctrl, &CPntCtrl::hotspotPicked, this, &CPainterView::OnHotspotPicked);
    connect(m_preview, &CPainterPreView::activated, this, [this] { SetPreviewActive(true); });
    // The focus may land on the control or on its viewport, and both end the preview's turn. Focus
    // on another widget changes nothing here.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_ctrl || now == m_ctrl->viewport()) SetPreviewActive(false);
    });
    connect(m_bar->ZoomIn(), &QAbstractButton::clicked, this, &CPainterView::OnZoomIn);
    connect(m_bar->ZoomOut(), &QAbstractButton::clicked, this, &CPainterView::OnZoomOut);
    connect(m_bar->ZoomList(), &QComboBox::activated, this, &CPainterView::OnZoomSelChange);
    connect(m_bar->ImageList(), &QComboBox::activated, this, &CPainterView::OnImageSelChange);
    connect(m_bar->Resize(), &QAbstractButton::clicked, this, &CPainterView::OnResizeImage);
    connect(m_bar->Hotspot(), &QAbstractButton::clicked, this, &CPainterView::OnHotspot);
    RegisterCommands();
    UpdateBar();
}

CPainterView::~CPainterView() {
    disconnect(qApp, nullptr, this, nullptr); // focus changes while the children go reach no half-gone view
    // The control is a child and is destroyed only after this body, so its image can still be read
    // here.
    StoreImage();
    m_toolBar->SetPaintCtrl(nullptr); // a docked bar outlives the view
}

void CPainterView::RegisterCommands() {
    OnCommand(ID_EDIT_COPY, [this] { m_ctrl->Copy(); });
    OnCommand(ID_EDIT_CUT, [this] { m_ctrl->Cut(); });
    OnCommand(ID_EDIT_PASTE, [this] { m_ctrl->Paste(); });
    OnCommand(ID_EDIT_CLEAR, [this] { m_ctrl->Clear(nullptr, TRUE); });
    OnCommand(ID_DELETE_ITEM, [this] { m_ctrl->Clear(nullptr, TRUE); });
    OnCommand(ID_EDIT_UNDO, [this] { m_ctrl->UndoCommand(); });
    OnCommand(ID_EDIT_SELECT_ALL, [this] { m_ctrl->SetMode(paintmode::kSelect); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    // Copying leaves the image as it is, so it stays available when the control is read-only,
    // unlike the editing commands below.
    OnUpdateCommand(ID_EDIT_COPY, [](CCmdUI& ui) { ui.Enable(true); });
    for (UINT id : {UINT(ID_EDIT_CUT), UINT(ID_EDIT_CLEAR), UINT(ID_DELETE_ITEM), UINT(ID_EDIT_SELECT_ALL)})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(!m_ctrl->IsReadOnly()); });
    OnUpdateCommand(ID_EDIT_PASTE,
                    [this](CCmdUI& ui) { ui.Enable(m_ctrl->CanPaste() && !m_ctrl->IsReadOnly()); });
    OnUpdateCommand(ID_EDIT_UNDO,
                    [this](CCmdUI& ui) { ui.Enable(m_ctrl->CanUndo() && !m_ctrl->IsReadOnly()); });
}

// With no resource loaded the answer is false.
bool CPainterView::IsLocked() const {
    return m_resource && m_resource->GetFlags().Test(Locked);
}

void CPainterView::SetReadOnly(bool readOnly) {
    m_ctrl->SetReadOnly(readOnly);
    m_toolBar->Refresh();
}

// The message box appears whether or not there is an output sink to log to.
void CPainterView::Report(const std::string& text) {
    if (COutputSink* sink = AfxGetAppContext()->GetOutputSink())
        sink->AddMessage(OutputPane::Log, text, nullptr, nullptr);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// FALSE makes the opener close the editor. A resource without images still counts as loaded; it
// just has nothing to show. FillImageList comes after LoadImage(1) and selects entry 0, which is
// that image.
BOOL CPainterView::Load(CGraphicResource& resource) {
    m_resource = &resource;
    if (!m_edited.Attach(resource)) {
        m_preview->SetSuspended(true);
        Report(m_edited.GetProblem());
        return FALSE;
    }
    SetReadOnly(IsLocked());
    if (m_edited.GetImageCount() == 0) {
        UpdateBar();
        return TRUE;
    }
    if (!LoadImage(1, true)) return FALSE;
    FillImageList();
    UpdateBar();
    return TRUE;
}

// Serves the first load, a choice in the list and the reload in OnUpdate. With `initial` a bitmap
// starts at kBitmapZoom; otherwise it keeps the zoom in use. Icons and cursors always get
// kIconZoom with the grid on, and their zoom and resize controls are disabled.
BOOL CPainterView::LoadImage(int number, bool initial) {
    const std::unique_ptr<CDibBitmap> bitmap = m_edited.Load(number);
    if (!bitmap || !m_ctrl->SetImage(*bitmap)) {
        m_preview->SetSuspended(true);
        // The problem text can be empty when the image was read but the control refused it, hence
        // the general message.
        Report(m_edited.GetProblem().empty() ? "The image cannot be shown." : m_edited.GetProblem());
        return FALSE;
    }
    const bool bitmapKind = m_edited.GetKind() == CEditedImage::kBitmap;
    m_ctrl->SetTransparency(!bitmapKind);
    m_preview->SetMasked(!bitmapKind);
    m_ctrl->SetTransparentColour(m_edited.GetTransparentColour());
    if (bitmapKind) {
        m_ctrl->SetGrid(FALSE, kBitmapGridZoom);
        if (initial) m_zoom = kBitmapZoom;
        m_ctrl->SetZoom(UINT(m_zoom));
        m_zoomInEnabled = m_zoom < kMaxListedZoom;
        m_zoomOutEnabled = m_zoom > kBitmapZoom;
        m_zoomListEnabled = true;
        m_resizeEnabled = !IsLocked();
        m_hotspotEnabled = false;
    } else {
        m_zoom = kIconZoom;
        m_ctrl->SetGrid(TRUE, kIconZoom);
        m_ctrl->SetZoom(kIconZoom);
        m_zoomInEnabled = m_zoomOutEnabled = m_zoomListEnabled = m_resizeEnabled = false;
        m_hotspotEnabled = m_edited.GetKind() == CEditedImage::kCursor && !IsLocked();
    }
    m_imageListEnabled = true;
    m_preview->SetSuspended(false);
    // The tool bar is tied to the control only once an image has been set in it.
    m_toolBar->SetPaintCtrl(m_ctrl);
    ShowHotspot();
    return TRUE;
}

void CPainterView::FillImageList() {
    m_filling = true;
    QComboBox* images = m_bar->ImageList();
    images->clear();
    for (int n = 1; n <= m_edited.GetImageCount(); ++n)
        images->addItem(QString::fromStdString(m_edited.DescribeImage(n)));
    images->setCurrentIndex(0);
    QComboBox* zooms = m_bar->ZoomList();
    if (m_edited.GetKind() != CEditedImage::kBitmap) {
        // The icon zoom is appended only when the list lacks it, so filling again adds no
        // duplicate.
        if (zooms->findText(QString::number(kIconZoom)) < 0) zooms->addItem(QString::number(kIconZoom));
        zooms->setCurrentIndex(zooms->findText(QString::number(kIconZoom)));
    } else {
        zooms->setCurrentIndex(0);
    }
    m_filling = false;
}

void CPainterView::ShowHotspot() {
    if (m_edited.GetKind() != CEditedImage::kCursor) {
        m_bar->HotspotText()->clear();
        return;
    }
    int x = 0, y = 0;
    // The cast relies on the check above: a resource of the cursor kind has a CIconCursor as its
    // image.
    auto* images = static_cast<CIconCursor*>(m_resource->GetTargetImage());
    if (images && images->GetHotspot(m_edited.GetCurrent(), x, y))
        m_bar->HotspotText()->setText(tr("Hotspot - (%1, %2)").arg(x).arg(y));
    else
        m_bar->HotspotText()->setText(tr("Hotspot undefined"));
}

// A control is usable only while the preview is inactive and its own flag is set. The flags
// survive the preview's turn, so the bar returns to its earlier state afterwards.
void CPainterView::UpdateBar() {
    const bool on = !m_previewActive;
    m_bar->ZoomIn()->setEnabled(on && m_zoomInEnabled);
    m_bar->ZoomOut()->setEnabled(on && m_zoomOutEnabled);
    m_bar->ZoomList()->setEnabled(on && m_zoomListEnabled);
    m_bar->Resize()->setEnabled(on && m_resizeEnabled);
    m_bar->ImageList()->setEnabled(on && m_imageListEnabled);
    m_bar->Hotspot()->setEnabled(on && m_hotspotEnabled);
}

void CPainterView::SetPreviewActive(bool active) {
    m_previewActive = active;
    UpdateBar();
}

// Having nothing to store counts as success: no resource, no edits or no current image. The
// argument chooses the mark: translated for a store by StoreImage, merely modified for the one
// OnUpdate makes before reloading.
BOOL CPainterView::WriteBack(bool markTranslated) {
    if (!m_resource || !m_ctrl->IsModified() || m_edited.GetCurrent() == 0) return TRUE;
    if (!m_edited.Store(m_ctrl->GetDib())) {
        Report(m_edited.GetProblem());
        return FALSE; // the control keeps its edits and history
    }
    if (markTranslated)
        m_resource->SetTranslated(true);
    else
        m_resource->SetModified(true);
    // Cleared only after a successful store, so a later call, such as the destructor's after
    // SaveModified, finds nothing left to do.
    m_ctrl->SetModified(FALSE);
    return TRUE;
}

BOOL CPainterView::StoreImage() {
    return WriteBack(true);
}

void CPainterView::OnUpdate(CView*, LPARAM, void*) {
    if (!m_resource || m_edited.GetCurrent() == 0) return;
    // This comes before the reload, which replaces the picture in the control. The lock is then
    // read again, as the update may have changed it.
    WriteBack(false);
    SetReadOnly(IsLocked());
    // Remembered before attaching again, so that the same image is shown afterwards.
    const int current = m_edited.GetCurrent();
    if (!m_edited.Attach(*m_resource) || !LoadImage(current, false)) return;
    m_filling = true;
    m_bar->ImageList()->setCurrentIndex(current - 1);
    // For a bitmap the first entry is selected, whatever the number.
    if (m_edited.GetKind() == CEditedImage::kBitmap) m_bar->ImageList()->setCurrentIndex(0);
    m_filling = false;
    UpdateBar();
    m_preview->update();
}

// The zoom must be a multiple of kZoomStep that the list contains, since its position is computed:
// with a step of 100, 300 selects entry 2. The callers update the enabled flags and the bar.
void CPainterView::SetZoomControls(int zoom) {
    m_zoom = zoom;
    m_ctrl->SetZoom(UINT(zoom));
    m_filling = true;
    m_bar->ZoomList()->setCurrentIndex(zoom / kZoomStep - 1);
    m_filling = false;
}

void CPainterView::OnZoomIn() {
    // A full step must still fit below the maximum. With a step of 100 and a maximum of 500, 400
    // goes to 500 and disables the button, while 500 stops here.
    if (m_zoom > kMaxListedZoom - kZoomStep) return;
    SetZoomControls(m_zoom + kZoomStep);
    m_zoomOutEnabled = true;
    if (m_zoom >= kMaxListedZoom) m_zoomInEnabled = false;
    UpdateBar();
}

void CPainterView::OnZoomOut() {
    // The lowest zoom is one step: 200 goes to 100 and disables the button, while 100 stops here
    // instead of reaching 0.
    if (m_zoom < 2 * kZoomStep) return;
    SetZoomControls(m_zoom - kZoomStep);
    m_zoomInEnabled = true;
    if (m_zoom <= kZoomStep) m_zoomOutEnabled = false;
    UpdateBar();
}

void CPainterView::OnZoomSelChange(int index) {
    if (m_filling || index < 0) return;
    // The inverse of the position computed in SetZoomControls: with a step of 100, entry 2 gives
    // 300.
    SetZoomControls(index * kZoomStep + kZoomStep);
    m_zoomInEnabled = m_zoom < kMaxListedZoom;
    m_zoomOutEnabled = m_zoom > kZoomStep;
    UpdateBar();
}

void CPainterView::OnImageSelChange(int index) {
    const int number = index + 1;
    if (m_filling || number == m_edited.GetCurrent() || m_edited.GetKind() == CEditedImage::kBitmap) return;
    // The edits belong to the image still current in m_edited, so they must be stored before
    // LoadImage moves on to another. If that fails the switch is dropped and the list goes back to
    // the old entry.
    if (m_ctrl->IsModified() && !StoreImage()) {
        m_filling = true;
        m_bar->ImageList()->setCurrentIndex(m_edited.GetCurrent() - 1); // the edits stay on screen
        m_filling = false;
        return;
    }
    if (number <= m_edited.GetImageCount()) LoadImage(number, false);
    m_preview->update();
}

bool CPainterView::RunResizeDialog(CImageResizeDlg& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

void CPainterView::OnResizeImage() {
    const CSize size = m_ctrl->GetImageSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    CImageResizeDlg dialog(this);
    dialog.SetCurrentSize(size.cx, size.cy);
    if (!RunResizeDialog(dialog)) return;
    // The list entry is rewritten only once the control has resized the image, and the depth is
    // read from the result.
    if (!m_ctrl->ResizeImage(dialog.GetNewWidth(), dialog.GetNewHeight())) return;
    std::string depth;
    CEditedImage::ColourDepthName(m_ctrl->GetDib().GetBitsPerPixel(), depth);
    // currentIndex is -1 when nothing is selected; entry 0 is used then.
    const int index = std::max(m_bar->ImageList()->currentIndex(), 0);
    m_filling = true;
    // Removing the entry can move the selection to a neighbour, so it is set again after the
    // insertion.
    m_bar->ImageList()->removeItem(index);
    m_bar->ImageList()->insertItem(index, QStringLiteral("BMP: %1x%2, %3")
                                              .arg(dialog.GetNewWidth())
                                              .arg(dialog.GetNewHeight())
                                              .arg(QString::fromStdString(depth)));
    m_bar->ImageList()->setCurrentIndex(index);
    m_filling = false;
    m_preview->update();
}

// Starts a pick that OnHotspotPicked finishes. The control is read-only meanwhile, so that the
// click does not edit the image, and the image list is disabled because the hotspot is written to
// whichever image is current when the click arrives.
void CPainterView::OnHotspot() {
    m_ctrl->SetMode(paintmode::kNone);
    SetReadOnly(true);
    m_ctrl->BeginHotspotPick();
    m_hotspotPending = true;
    m_imageListEnabled = m_hotspotEnabled = false;
    UpdateBar();
}

void CPainterView::OnHotspotPicked(QPoint imagePixel) {
    // A pick that OnHotspot did not start is ignored.
    if (!m_hotspotPending) return;
    m_hotspotPending = false;
    auto* images = static_cast<CIconCursor*>(m_resource->GetTargetImage());
    // The hotspot goes straight into the resource's image, not through WriteBack, so the resource
    // is marked here and pending pixel edits stay pending.
    if (images && images->SetHotspot(m_edited.GetCurrent(), imagePixel.x(), imagePixel.y())) {
        m_resource->SetTranslated(true);
    }
    ShowHotspot();
    // The control returns to what the lock allows, not simply to writable.
    SetReadOnly(IsLocked());
    m_imageListEnabled = true;
    m_hotspotEnabled = !IsLocked();
    UpdateBar();
}

void CPainterView::PrintImage(QPainter& painter) const {
    const CDIBSection& dib = m_ctrl->GetDib();
    // One pixel is drawn as 6 x 6 units with one unit added to each side: a 32 x 32 image takes
    // 193 x 193.
    const int cx = kPrintScale * dib.GetWidth() + 1, cy = kPrintScale * dib.GetHeight() + 1;
    const COLORREF transparent = m_ctrl->GetTransparentColour();
    // Transparency is used only for icons and cursors that have a transparent colour; everything
    // else is drawn in full.
    if (m_edited.GetKind() != CEditedImage::kBitmap && transparent != graphic::kNoColour)
        dib.StretchDrawTransparent(painter, 0, 0, cx, cy, transparent);
    else
        dib.StretchDraw(painter, 0, 0, cx, cy);
}

void CPainterView::OnFilePrint() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Declared after the printer, the painter is destroyed before it, and that ends the print job.
    QPainter painter(&printer);
    PrintImage(painter);
}
