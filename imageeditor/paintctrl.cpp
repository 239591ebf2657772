// The paint control: state, image, settings, history, notifications, mouse and keyboard routing.
#include "imageeditor/paintctrl.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <random>

#include "imageeditor/drawtextflags.h"
#include "imageeditor/paintmodes.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "platform/framework/qtgeometry.h"
#include "resources/stringids.h"

// The whole-image selection set at the end is empty here, since no image is loaded yet.
CPntCtrl::CPntCtrl(QWidget* parent)
    : QAbstractScrollArea(parent), m_textFormat(drawtext::kDefaultFormat),
      m_textFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Delivers moves without a pressed button too; mouseMoveEvent needs them to update the cursor
    // and the keyboard focus.
    viewport()->setMouseTracking(true);
    // Qt does not erase the viewport before painting, so the paint code has to cover the whole
    // exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_airbrushTimer.setInterval(kAirbrushIntervalMs);
    connect(&m_airbrushTimer, &QTimer::timeout, this, &CPntCtrl::SprayTick);
    // The engine is shared so that copies of the std::function continue one sequence. It has the
    // default seed, so the sequence is the same for each control; the mask clears the top bit and
    // keeps the int non-negative.
    auto engine = std::make_shared<std::mt19937>();
    m_random = [engine]() { return int((*engine)() & 0x7FFFFFFF); };
    ResetSelection();
}

CPntCtrl::~CPntCtrl() {
    // By now the derived part of the object is gone, so the virtual SetStatusText called from here
    // is this class's own, not an override.
    ResetStatusText();
}

// A refused bitmap changes nothing. The selection is reset only after the new image is in place,
// because it takes that image's bounds.
BOOL CPntCtrl::SetImage(const CDibBitmap& bitmap) {
    if (!m_image.SetBitmap(bitmap)) return FALSE;
    SetModified(FALSE);
    m_history.Clear();
    ResetSelection();
    UpdateScrollBars();
    Redraw();
    return TRUE;
}

BOOL CPntCtrl::ResizeImage(int cx, int cy) {
    // The snapshot must be taken before the resize, while the old picture still exists.
    if (!HasImage() || !PushUndo()) return FALSE;
    if (!m_image.Resize(cx, cy, 1, m_image.GetBitsPerPixel(), CPoint(0, 0))) {
        m_history.DropNewest(); // the image is as it was: so are the history and the modified flag
        return FALSE;
    }
    SetModified(TRUE);
    UpdateScrollBars();
    ResetSelection();
    Redraw();
    return TRUE;
}

CDibBitmap CPntCtrl::CreateMaskBitmap() const {
    CDibBitmap mask;
    if (!HasImage()) return mask;
    mask.width = m_image.GetWidth();
    mask.height = m_image.GetHeight();
    mask.bitCount = 1;
    // Two four-byte entries: index 0 is black, index 1 white. The bits start as 0, so only pixels
    // of the transparent colour need writing below.
    mask.colours = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    mask.bits.assign(mask.ImageSize(), 0);
    const std::size_t stride = mask.RowBytes();
    for (int y = 0; y < mask.height; ++y) {
        BYTE* row = mask.bits.data() + std::size_t(mask.height - 1 - y) * stride; // rows bottom-up
        for (int x = 0; x < mask.width; ++x)
            if (m_image.GetPixel(x, y) == m_transparentColour) row[x / 8] |= BYTE(0x80 >> (x % 8));
    }
    return mask;
}

void CPntCtrl::SetGrid(BOOL shown, int minimumZoomPercent) {
    m_gridShown = shown;
    m_gridMinimumZoom = minimumZoomPercent;
    Redraw();
}

void CPntCtrl::SetTransparency(BOOL enabled) {
    m_transparencyEnabled = enabled;
    Redraw();
}

void CPntCtrl::SetTransparentColour(COLORREF colour) {
    m_transparentColour = colour;
    if (m_transparencyEnabled) Redraw();
}

void CPntCtrl::SetForeColour(COLORREF colour) {
    m_foreColour = colour;
    // Runs the current text through UpdateText again so that text still being placed takes the new
    // colour; format and font changes do the same.
    if (m_mode == paintmode::kText) UpdateText(m_text);
}

void CPntCtrl::SetText(const QString& text) {
    if (m_mode == paintmode::kText) UpdateText(text);
}

void CPntCtrl::SetTextFormat(UINT format) {
    m_textFormat = format;
    if (m_mode == paintmode::kText) UpdateText(m_text);
}

void CPntCtrl::SetTextFont(const QFont& font) {
    m_textFont = font;
    if (m_mode == paintmode::kText) UpdateText(m_text);
}

// Only arms the pick. The next left press in mousePressEvent clears the flag and reports the
// pixel, even when the control is read-only.
BOOL CPntCtrl::BeginHotspotPick() {
    m_hotspotPick = true;
    viewport()->setCursor(CursorAt(CPoint()));
    return TRUE;
}

void CPntCtrl::SetTextToolBar(std::unique_ptr<CTextToolBarLink> bar) {
    m_textToolBar = std::move(bar);
}

// The select and text tools force the selection frame on, and leaving them brings back the earlier
// setting. That restore must precede the save below: going from select to text with the frame
// normally hidden restores false, saves false and shows true. Otherwise the forced true would be
// saved and the frame would stay on afterwards.
void CPntCtrl::SetMode(int mode) {
    m_textOrFloatActive = false;
    m_text.clear();
    if (m_textToolBar) m_textToolBar->Clear();
    ResetSelection();
    if (m_mode == paintmode::kSelect || m_mode == paintmode::kText) m_selectionShown = m_savedSelectionShown;
    m_previousMode = m_mode;
    m_mode = mode;
    SetStatusText(GetModeDescription(mode));
    if (mode == paintmode::kSelect || mode == paintmode::kText) {
        m_savedSelectionShown = m_selectionShown;
        m_selectionShown = true;
    }
    Redraw();
    viewport()->setCursor(CursorAt(m_lastClient));
    emit modeChanged();
    if (m_textToolBar) {
        if (mode == paintmode::kText)
            m_textToolBar->Show();
        else
            m_textToolBar->Hide();
    }
}

const char* CPntCtrl::GetModeDescription(int mode) const {
    return paintmode::Description(mode);
}

void CPntCtrl::SetStatusText(const std::string& text) {
    AfxGetAppContext()->ShowStatusText(text);
}

void CPntCtrl::ResetStatusText() {
    SetStatusText(LoadResString(IDS_READY));
}

// The whole image counts as the selection when nothing narrower is chosen; without an image it is
// an empty rectangle.
void CPntCtrl::ResetSelection() {
    m_selection = m_image.GetBounds();
}

// Null is ignored. Corners may come in either order, but the rectangle is not clipped to the
// image.
void CPntCtrl::SetSelection(const CRect* rect) {
    if (!rect) return;
    m_selection = *rect;
    m_selection.NormalizeRect();
    if (m_selectionShown) Redraw();
}

void CPntCtrl::ShowSelection(BOOL shown) {
    m_selectionShown = shown;
    Redraw();
}

// With `undoable` false the pixels change without a snapshot, without the modified flag and
// without imageChanged, so such a caller must handle these itself.
BOOL CPntCtrl::Clear(const CRect* rect, BOOL undoable) {
    if (m_readOnly || !HasImage()) return FALSE;
    if (undoable && !PushUndo()) return FALSE;
    const COLORREF colour = m_transparentColour == graphic::kNoColour ? graphic::kWhite : m_transparentColour;
    if (!m_image.FillRect(rect ? rect : &m_selection, colour)) {
        // Nothing was filled, so the snapshot just pushed would be an undo step without effect.
        if (undoable) m_history.DropNewest();
        return FALSE;
    }
    if (undoable) SetModified(TRUE);
    Redraw();
    return TRUE;
}

BOOL CPntCtrl::PushUndo() {
    return HasImage() && m_history.Push(m_image);
}

// Swaps the picture through the history and emits imageChanged directly, leaving the modified flag
// as it is. The selection is reset because the restored image may have another size, for instance
// after ResizeImage.
BOOL CPntCtrl::Undo() {
    if (m_readOnly || m_history.IsEmpty()) return FALSE;
    m_textOrFloatActive = false;
    if (!m_history.Undo(m_image)) return FALSE;
    emit imageChanged();
    ResetSelection();
    Redraw();
    return TRUE;
}

BOOL CPntCtrl::Redo() {
    if (m_readOnly || !m_history.Redo(m_image)) return FALSE;
    emit imageChanged();
    Redraw();
    return TRUE;
}

// Undo as the user asks for it: in text mode the tool bar is cleared first, so the typed text does
// not outlive the picture it was drawn on.
BOOL CPntCtrl::UndoCommand() {
    if (m_readOnly) return FALSE;
    if (m_mode == paintmode::kText && m_textToolBar) m_textToolBar->Clear();
    return Undo();
}

// Setting the flag emits imageChanged on each call, even if it was already set. Clearing it also
// empties the history, so undo cannot go back past that point.
void CPntCtrl::SetModified(BOOL modified) {
    m_modified = modified;
    if (modified)
        emit imageChanged();
    else
        m_history.Clear();
}

void CPntCtrl::mousePressEvent(QMouseEvent* event) {
    m_lastClient = FromQPoint(event->position().toPoint());
    if (event->button() != Qt::LeftButton) return;
    m_cancelled = false;
    const CPoint p = ClientToImage(m_lastClient);
    // Tested before the read-only and tool checks, so a pending pick works in each mode and never
    // starts a stroke.
    if (m_hotspotPick) {
        m_hotspotPick = false;
        viewport()->setCursor(CursorAt(m_lastClient));
        emit hotspotPicked(QPoint(p.x, p.y));
        return;
    }
    // Selecting changes no pixels, so it stays available on a read-only image.
    if (m_readOnly && m_mode != paintmode::kSelect) return;
    // The press starts nothing in these modes, but the release still reaches FinishTool.
    if (GetZoom() <= 0 || m_mode == paintmode::kNone || m_mode == paintmode::kMagnify ||
        m_mode == paintmode::kColourPicker)
        return;
    m_dragStart = m_lastPoint = p;
    if (m_mode == paintmode::kText) {
        BeginTextTrack(p);
    } else if (m_mode == paintmode::kSelect) {
        // The selection is tracked in client pixels, unlike the other tools, which get image
        // pixels.
        BeginSelectionTrack(m_lastClient, event->modifiers());
    } else if (m_mode != paintmode::kSelect && m_mode != paintmode::kMoveSelection) {
        m_drawing = true;
        StartTool(p);
    }
    Redraw();
}

void CPntCtrl::mouseMoveEvent(QMouseEvent* event) {
    m_lastClient = FromQPoint(event->position().toPoint());
    viewport()->setCursor(CursorAt(m_lastClient));
    // Focus follows the mouse: to the Text Tool bar while it is shown in text mode, otherwise to
    // the control, so that keys such as Escape and Delete arrive here.
    if (m_mode == paintmode::kText && m_textToolBar && m_textToolBar->IsShown())
        m_textToolBar->Focus();
    else if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // After Escape the button may still be held; these moves are ignored until it is released.
    if (!(event->buttons() & Qt::LeftButton) || m_cancelled || GetZoom() <= 0) return;
    const CPoint p = ClientToImage(m_lastClient);
    if (m_textTracking) {
        MoveTextTrack(p);
    } else if (m_selTracker) {
        MoveSelectionTrack(m_lastClient);
    } else if (m_drawing) {
        ContinueTool(p);
    } else {
        return;
    }
    // Updated only after the tool has run, so during ContinueTool m_lastPoint is still the
    // previous position.
    m_lastPoint = p;
    Redraw();
}

void CPntCtrl::mouseReleaseEvent(QMouseEvent* event) {
    m_lastClient = FromQPoint(event->position().toPoint());
    // The release that ends a cancelled drag must not finish the tool. The flag is cleared only at
    // the end, and only by the left button, so a right click in between does not revive the drag.
    const bool wasCancelled = m_cancelled;
    if (event->button() == Qt::LeftButton) m_drawing = false; // a right click does not end a left drag
    if (!wasCancelled && GetZoom() > 0) {
        if (m_textTracking && event->button() == Qt::LeftButton)
            EndTextTrack();
        else if (m_selTracker && event->button() == Qt::LeftButton)
            EndSelectionTrack(false);
        else
            FinishTool(ClientToImage(m_lastClient), event->button(), event->modifiers());
    }
    if (event->button() == Qt::LeftButton) m_cancelled = false;
}

// The order of the branches decides who gets a key. In text mode Delete is not taken as clearing
// the selection but can go to the edit box, and Ctrl+Z and Ctrl+Y are not acted on here during a
// stroke.
void CPntCtrl::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Escape) {
        OnEscape();
    } else if (event->key() == Qt::Key_Delete && m_mode != paintmode::kText) {
        OnDelete();
    } else if (ctrl && !m_drawing && (event->key() == Qt::Key_Z || event->key() == Qt::Key_Y)) {
        if (event->key() == Qt::Key_Z)
            UndoCommand();
        else
            Redo();
        if (m_mode == paintmode::kText && m_textToolBar) m_textToolBar->Clear();
    } else if (m_mode == paintmode::kText && m_textOrFloatActive && m_textToolBar &&
               m_textToolBar->IsShown()) {
        // Keys typed over the picture go on to the tool bar, so the user need not click its edit
        // box first.
        m_textToolBar->Focus();
        m_textToolBar->ForwardKey(*event);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void CPntCtrl::OnDelete() {
    if (m_readOnly) return;
    // A null rectangle means the current selection, so it must still be in place here and is reset
    // only afterwards.
    Clear(nullptr, TRUE);
    ResetSelection();
}

void CPntCtrl::OnEscape() {
    // Once a drag is cancelled, further Escapes do nothing until the button is released; otherwise
    // they could undo earlier steps.
    if (m_cancelled) return;
    if (m_selTracker) {
        m_cancelled = true;
        EndSelectionTrack(true);
        return;
    }
    const bool wasDrawing = m_drawing;
    // Set only when a drag is in progress. With no release to come, the flag would make later
    // Escapes do nothing until the next left click.
    if (wasDrawing || m_textTracking) m_cancelled = true;
    if (m_textTracking) {
        CancelTextTrack();
    } else if (paintmode::IsRubberBand(m_mode) || m_mode == paintmode::kColourPicker) {
        RestoreStroke(TRUE);
    } else if (m_mode == paintmode::kAirbrush) {
        m_airbrushTimer.stop();
        // The spray is undone only if one was running; otherwise Escape would take back an earlier
        // edit.
        if (wasDrawing) UndoCommand();
    } else {
        UndoCommand();
    }
    m_drawing = false;
    Redraw();
}
