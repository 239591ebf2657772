// The paint control's selection and clipboard: tracking the selection frame with the select tool, the
// floating pixels of a move, copy or paste, and the cut, copy, paste and clear commands.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "imageeditor/paintctrl.h"
#include "imageeditor/paintmodes.h"
#include "platform/framework/prompts.h"
#include "resources/stringids.h"

namespace {
// An image of exactly this many colours takes floating pixels unchanged, transparent colour or not.
constexpr int kOpaqueTransferColours = 256;
} // namespace

// The flag is shared by placed text and placed pixels; the mode tells them apart.
BOOL CPntCtrl::IsFloating() const {
    return m_textOrFloatActive && m_mode != paintmode::kText;
}

void CPntCtrl::SetSelection(const CRect* rect, BOOL moveContent) {
    SetSelection(rect);
    // Content follows the frame as stored by the call above, not the caller's rectangle. A null
    // rect moves nothing.
    if (rect && moveContent) MoveContent(m_selection);
}

// Paste asks this when filling the buffer and DrawFloat when drawing it, so both treat the
// transparent colour alike.
bool CPntCtrl::UsesTransparentTransfer() const {
    return m_image.GetColourCount() != kOpaqueTransferColours && m_transparencyEnabled &&
           m_transparentColour != graphic::kNoColour;
}

// Copies the pixels under rect into the floating buffer and remembers where they came from. The
// image is not changed; the source is cleared only once a drag moves it. When read-only, just the
// frame is set.
BOOL CPntCtrl::LiftSelection(const CRect& rect) {
    if (m_readOnly) {
        SetSelection(&rect);
        return TRUE;
    }
    m_float.Empty();
    m_floatSource = rect;
    if (rect.Width() == 0 || rect.Height() == 0 || !HasImage()) return FALSE;
    // The buffer takes the image's planes, depth and palette, so that pixels can go there and back
    // without a change of colour format.
    std::vector<COLORREF> palette = m_image.GetLogPalette();
    if (!m_float.Create(rect.Width(), rect.Height(), m_image.GetPlanes(), m_image.GetBitsPerPixel(),
                        palette.empty() ? nullptr : &palette))
        return FALSE;
    return m_float.DrawFrom(m_image, 0, 0, rect.TopLeft(), rect.Size());
}

BOOL CPntCtrl::DrawFloat(const CRect& rect) {
    if (!HasImage()) return FALSE;
    if (!m_float.IsValid()) return TRUE;
    // A frame that touches or passes the left or top edge is placed by its opposite side. Pixels
    // 30 wide in a frame from 0 to 20 are drawn at x = -10, so their right edge stays at 20 and
    // the left part falls outside the image.
    const int x = rect.left <= 0 ? rect.right - m_float.GetWidth() : rect.left;
    const int y = rect.top <= 0 ? rect.bottom - m_float.GetHeight() : rect.top;
    const COLORREF transparent = UsesTransparentTransfer() ? m_transparentColour : graphic::kNoColour;
    m_image.DrawFrom(m_float, x, y, CPoint(0, 0), CSize(m_float.GetWidth(), m_float.GetHeight()),
                     transparent);
    Redraw();
    return TRUE;
}

// Runs for each step of a drag. It first goes back to the snapshot taken at the start, so no trail
// of earlier positions remains; this also brings back the source pixels, which is why they are
// cleared again each time.
void CPntCtrl::MoveContent(const CRect& rect) {
    if (m_mode == paintmode::kMoveSelection && m_strokeSnapshot) {
        RestoreStroke(FALSE);
        if (m_moveClearsSource) Clear(&m_floatSource, FALSE);
        DrawFloat(rect);
    } else if (m_mode == paintmode::kText && !m_text.isEmpty() && m_strokeSnapshot) {
        RestoreStroke(FALSE);
        DrawPlacedText(rect);
        Redraw();
    }
    OnTrack();
}

void CPntCtrl::BeginSelectionTrack(CPoint client, Qt::KeyboardModifiers modifiers) {
    if (!HasImage() || !m_selectionShown) return;
    CRect reach = m_image.GetBounds();
    // The margin lets a drag start slightly outside the image.
    reach.InflateRect(m_margin.cx, m_margin.cy);
    if (!reach.PtInRect(ClientToImage(client))) return;
    m_selTracker = std::make_unique<CPntTracker>(*this, client);
    const int hit = m_selTracker->GetHit();
    if (hit != CPntTracker::kHitInside) m_textOrFloatActive = false; // placed pixels stay where they are
    m_selectionShown = false;
    Redraw();
    if (hit == CPntTracker::kHitInside) {
        // Pixels already placed keep the move or copy choice of their first drag; Ctrl is read
        // only when freshly lifted pixels are dragged.
        if (m_textOrFloatActive)
            UndoKeepingSelection(); // the previous placement goes: one copy however often it is dragged
        else
            m_moveClearsSource = !(modifiers & Qt::ControlModifier);
        m_modeBeforeMove = m_mode;
        m_mode = paintmode::kMoveSelection;
        // The snapshot must precede the clearing and drawing below, which are only a preview until
        // EndSelectionTrack.
        SaveStroke();
        if (m_moveClearsSource) Clear(&m_floatSource, FALSE);
        DrawFloat(m_selection);
    }
    OnBeginTrack();
}

void CPntCtrl::MoveSelectionTrack(CPoint client) {
    const CRect tracked = m_selTracker->Move(client);
    if (tracked != m_selection) SetSelection(&tracked, TRUE);
}

void CPntCtrl::EndSelectionTrack(bool cancelled) {
    // Empties the member before OnEndTrack is called, while the tracker itself lives on for the
    // queries below.
    const std::unique_ptr<CPntTracker> tracker = std::move(m_selTracker);
    OnEndTrack();
    const CRect start = tracker->GetStartingFrame();
    m_selection = start; // back to the starting frame, without moving content
    BOOL result = !cancelled && tracker->HasChanged();
    CRect frame = result ? tracker->GetResult() : m_image.GetBounds();
    if (tracker->GetHit() == CPntTracker::kHitInside) {
        if (!result) frame = start, result = TRUE; // a click inside places the pixels where they are
        // Removes the preview before PushUndo, so the undo step holds the image as it was before
        // the drag; the move is then drawn again for good.
        result = RestoreStroke(TRUE) && result;
        if (m_mode == paintmode::kMoveSelection && PushUndo()) {
            if (m_moveClearsSource) Clear(&m_floatSource, FALSE);
            DrawFloat(frame);
            SetModified(TRUE);
        }
        m_mode = m_modeBeforeMove;
        m_textOrFloatActive = true;
    } else if (result) {
        // A new or resized frame lifts its pixels now, ready for a later drag from inside it.
        LiftSelection(frame);
    }
    m_selectionShown = true;
    if (result)
        m_selection = frame;
    else
        ResetSelection();
    Redraw();
}

BOOL CPntCtrl::Cut() {
    if (m_readOnly) return FALSE;
    if (m_mode == paintmode::kText) return m_textToolBar && m_textToolBar->CutText();
    // Copying comes first, so a failed copy leaves the image uncleared.
    if (!m_image.CopyToClipboard(&m_selection)) return FALSE;
    Clear(nullptr, TRUE);
    return TRUE;
}

BOOL CPntCtrl::Copy() {
    if (m_mode == paintmode::kText) return m_textToolBar && m_textToolBar->CopyText();
    return m_image.CopyToClipboard(&m_selection);
}

BOOL CPntCtrl::CanPaste() const {
    if (m_mode == paintmode::kText) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasText();
    }
    return CDIBSection::IsClipboardImageAvailable();
}

BOOL CPntCtrl::Paste() {
    if (m_readOnly) return FALSE;
    if (m_mode == paintmode::kText) return m_textToolBar && m_textToolBar->PasteText();
    const CSize clip = CDIBSection::GetClipboardImageSize();
    if (m_selection.Width() == 0 || m_selection.Height() == 0 || clip.cx == 0 || clip.cy == 0 || !HasImage())
        return FALSE;
    const bool larger = m_selection.Width() < clip.cx || m_selection.Height() < clip.cy;
    const bool whole = m_selection == m_image.GetBounds() || !m_selectionShown;
    CRect area(m_selection.TopLeft(), clip);
    // Asks only when the clipboard image exceeds a visible partial selection. With a 40 x 40 clip
    // and a 16 x 16 selection at (8, 8) in a 32 x 32 image, Yes pastes 16 x 16, and No limits the
    // area to the image, 24 x 24.
    if (larger && !whole) {
        if (AfxMessageBox(IDS_PAINT_CROP_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            area = m_selection;
        } else {
            area.right = std::min(area.right, m_image.GetWidth());
            area.bottom = std::min(area.bottom, m_image.GetHeight());
        }
    }
    SetSelection(&area);
    std::vector<COLORREF> palette = m_image.GetLogPalette();
    m_float.Empty();
    if (!m_float.Create(area.Width(), area.Height(), m_image.GetPlanes(), m_image.GetBitsPerPixel(),
                        palette.empty() ? nullptr : &palette))
        return FALSE;
    m_floatSource = area;
    BOOL pasted;
    if (UsesTransparentTransfer()) {
        // The buffer starts in the transparent colour: the clipboard's pixels of that colour, and any
        // part it does not cover, leave the image as it is.
        m_float.Fill(m_transparentColour);
        pasted = m_float.PasteTransparent(nullptr, m_transparentColour);
    } else {
        pasted = m_float.PasteFromClipboard(nullptr);
    }
    // The undo step is taken only after the clipboard was read, so a failed paste adds none.
    if (!pasted || !PushUndo()) return FALSE;
    DrawFloat(m_floatSource);
    SetModified(TRUE);
    // Pasted pixels have no source in the image to clear. With the flag below set, a later drag
    // undoes this placement and draws the pixels at the new position.
    m_moveClearsSource = false;
    m_textOrFloatActive = true;
    return TRUE;
}
