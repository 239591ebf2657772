// The paint control's drawing tools: pen, eraser, fill, line and shapes, airbrush, colour picker,
// magnifier and text.
#include <QApplication>
#include <cmath>

#include "imageeditor/paintctrl.h"
#include "imageeditor/paintmodes.h"

namespace {
// Carries out the mouse work of the drawing tools on the control's image. A drag runs through
// StartTool, ContinueTool and FinishTool, with DrawShape doing the drawing for the current mode.
// Pen, eraser, fill and airbrush push an undo step first and then change the image directly, while
// rubber-band shapes and moved text are previewed over a snapshot and pushed only on release. The
// text functions keep the text redrawable by undoing its last rendering before they draw it again.
constexpr double kRadiansPerDegree = 0.017453292519494328;
constexpr int kDegreesInCircle = 360;
// The text frame may start this many image pixels outside the image.
constexpr int kTextFrameReach = 5;
} // namespace

// Fill uses only the start point; the other tools use both ends. Returns FALSE without an image or
// in a mode that draws nothing.
BOOL CPntCtrl::DrawShape(CPoint from, CPoint to) {
    if (!HasImage()) return FALSE;
    using namespace paintmode;
    // Erasing paints the transparent colour, so erased areas turn transparent, or white when no
    // such colour is set.
    const COLORREF erase = m_transparentColour == graphic::kNoColour ? graphic::kWhite : m_transparentColour;
    switch (m_mode) {
    case kFill:
        return m_image.FloodFill(from.x, from.y, m_fillColour);
    case kPen:
    case kLine:
        return m_image.DrawLine(from.x, from.y, to.x, to.y, m_lineWidth, m_foreColour);
    case kEraser:
        return m_image.DrawLine(from.x, from.y, to.x, to.y, m_eraserWidth, erase);
    case kRectangle:
    case kRoundRect:
    case kFilledRect:
    case kFilledRoundRect:
        return m_image.DrawRect(from.x, from.y, to.x, to.y, m_lineWidth, m_foreColour,
                                m_mode == kFilledRect || m_mode == kFilledRoundRect,
                                m_mode == kRoundRect || m_mode == kFilledRoundRect);
    case kEllipse:
    case kFilledEllipse:
        return m_image.DrawEllipse(from.x, from.y, to.x, to.y, m_lineWidth, m_foreColour,
                                   m_mode == kFilledEllipse);
    default:
        return FALSE;
    }
}

// Copies the whole image, replacing an earlier snapshot. The preview functions go back to this
// copy before each redraw.
BOOL CPntCtrl::SaveStroke() {
    if (!HasImage()) return FALSE;
    m_strokeSnapshot = std::make_unique<CDIBSection>(m_image);
    return TRUE;
}

// With drop set the snapshot is freed after copying back, which ends the preview. Without a
// snapshot the image is left alone and FALSE returned.
BOOL CPntCtrl::RestoreStroke(BOOL drop) {
    if (!m_strokeSnapshot) return FALSE;
    m_image.Copy(*m_strokeSnapshot);
    if (drop) m_strokeSnapshot.reset();
    return TRUE;
}

void CPntCtrl::StartTool(CPoint p) {
    using namespace paintmode;
    if (m_mode == kPen || m_mode == kEraser || m_mode == kFill) {
        // Pushed before the first pixel changes, so one undo takes back the whole stroke. If it
        // fails, the drag is called off and nothing is drawn.
        if (!PushUndo()) {
            m_drawing = false;
            return;
        }
        DrawShape(p, p);
        SetModified(TRUE);
    } else if (IsRubberBand(m_mode)) {
        // Only a snapshot for now: the shape is a preview until release, and the undo step is
        // pushed in FinishTool.
        if (!SaveStroke()) {
            m_drawing = false;
            return;
        }
        DrawShape(p, p);
    } else if (m_mode == kAirbrush) {
        if (!PushUndo()) {
            m_drawing = false;
            return;
        }
        m_airbrushTimer.start();
    }
}

void CPntCtrl::ContinueTool(CPoint p) {
    using namespace paintmode;
    if (m_mode == kPen || m_mode == kEraser) {
        DrawShape(m_lastPoint, p);
        SetModified(TRUE);
    } else if (IsRubberBand(m_mode)) {
        // The previous preview is wiped first; otherwise the shapes of all mouse moves would pile
        // up in the image.
        if (RestoreStroke(FALSE)) DrawShape(m_dragStart, p);
    } else if (m_mode == kAirbrush) {
        Spray(p, m_sprayRadiusFactor * m_lineWidth);
        SetModified(TRUE);
    }
}

void CPntCtrl::FinishTool(CPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    using namespace paintmode;
    if (button == Qt::RightButton) {
        if (m_mode == kMagnify) StepMagnify(false);
        return;
    }
    if (button != Qt::LeftButton) return;
    if (m_mode == kAirbrush) {
        m_airbrushTimer.stop();
    } else if (IsRubberBand(m_mode)) {
        // The restore must come before the push: it takes the preview out, so the undo step holds
        // the image without the shape. If the push fails, the shape is dropped.
        if (!RestoreStroke(TRUE) || !PushUndo()) return;
        DrawShape(m_dragStart, p);
        SetModified(TRUE);
        Redraw();
    } else if (m_mode == kColourPicker) {
        PickColour(p);
    } else if (m_mode == kMagnify) {
        // A left click zooms in, and Alt with a left click or a right click zooms out.
        StepMagnify(!(modifiers & Qt::AltModifier));
    }
}

// A point outside the image is ignored and the picker stays active. Otherwise the sampled colour
// is set for lines and fills, and the tool used before comes back after the signal.
void CPntCtrl::PickColour(CPoint p) {
    if (!HasImage() || !m_image.GetBounds().PtInRect(p)) return;
    SetForeColour(m_image.GetPixel(p.x, p.y));
    m_fillColour = m_foreColour;
    emit colourSampled();
    SetMode(m_previousMode);
}

void CPntCtrl::StepMagnify(bool up) {
    const int step = StepZoom(GetZoom(), up);
    // StepZoom gives -1 past the first or last step; the zoom then stays and no signal is sent.
    if (step <= 0) return;
    m_zoomScale = step * 0.01;
    UpdateScrollBars();
    emit magnificationChanged();
    Redraw();
}

// Sprays on while the mouse is held still. The timer stops itself once the drag has ended or the
// mode has changed, and the position is converted at each tick so that scrolling is taken into
// account.
void CPntCtrl::SprayTick() {
    if (!m_drawing || m_mode != paintmode::kAirbrush) {
        m_airbrushTimer.stop();
        return;
    }
    Spray(ClientToImage(m_lastClient), m_sprayRadiusFactor * m_lineWidth);
    Redraw();
    SetModified(TRUE);
}

void CPntCtrl::Spray(CPoint point, int radius) {
    if (!HasImage()) return;
    const int reach = std::max(radius, 1); // never a remainder by 0
    for (int i = 0; i < m_dotsPerSpray; ++i) {
        // Angle and distance are drawn independently, so the dots lie denser towards the centre.
        // At 45 degrees and distance 9 the offset is 6.36, truncated to 6 on both axes.
        const double angle = (m_random() % kDegreesInCircle) * kRadiansPerDegree;
        const int distance = m_random() % reach;
        m_image.DrawPoint(point.x + int(std::cos(angle) * distance),
                          point.y + int(std::sin(angle) * distance), 1, m_foreColour);
    }
}

// Undo alters the selection, but the text frame must survive it, so the frame is saved and put
// back whether or not anything was undone.
BOOL CPntCtrl::UndoKeepingSelection() {
    const CRect frame = m_selection;
    const BOOL undone = Undo();
    m_selection = frame;
    return undone;
}

BOOL CPntCtrl::DrawPlacedText(const CRect& frame) {
    return m_image.DrawText(m_text, frame, m_textFormat, m_foreColour, &m_textFont);
}

// Each change replaces the last rendering instead of adding to it: going from "A" to "AB" undoes
// "A", pushes again and draws "AB", which leaves one undo step. An empty text ends after the undo.
void CPntCtrl::UpdateText(const QString& text) {
    if (m_mode != paintmode::kText || !m_textOrFloatActive) return;
    // Undo takes back the previous rendering; the text stays active (Undo itself ends it).
    if (!m_text.isEmpty()) UndoKeepingSelection();
    m_textOrFloatActive = true;
    m_text = text;
    if (m_text.isEmpty() || !PushUndo()) return;
    DrawPlacedText(m_selection);
    SetModified(TRUE);
    Redraw();
}

void CPntCtrl::BeginTextTrack(CPoint p) {
    if (!HasImage() || !m_selectionShown) return;
    CRect reach = m_image.GetBounds();
    reach.InflateRect(kTextFrameReach, kTextFrameReach);
    if (!reach.PtInRect(p)) return;
    // A press outside the frame, or with the whole image selected, starts a new frame; a press
    // inside moves the existing one.
    const bool outside = !m_selection.PtInRect(p) || m_selection == m_image.GetBounds();
    if (outside) m_textOrFloatActive = false; // the text drawn so far stays as pixels
    // The drawn text is taken out of the image before the move, so that the snapshot below shows
    // what lies under it.
    if (m_textOrFloatActive && !m_text.isEmpty()) {
        UndoKeepingSelection();
        m_textOrFloatActive = true;
    } else {
        m_text.clear();
        if (m_textToolBar) m_textToolBar->Clear(), m_textToolBar->Show();
    }
    if (!m_text.isEmpty()) {
        SaveStroke();
        DrawPlacedText(m_selection);
    }
    m_selectionShown = false;
    OnBeginTrack();
    m_textTracking = true;
    m_trackRubberBand = outside;
    m_trackStart = m_selection;
    m_trackRect = outside ? CRect(p, p) : m_selection;
}

void CPntCtrl::MoveTextTrack(CPoint p) {
    if (m_trackRubberBand) {
        m_trackRect = CRect(m_dragStart, p);
        m_trackRect.NormalizeRect();
    } else {
        // Offsets the starting frame by the whole drag, not the last frame by a step: a left edge
        // at 10 dragged from x 12 to 20 lands at 18.
        m_trackRect = m_trackStart;
        m_trackRect.OffsetRect(p - m_dragStart);
    }
    if (!m_text.isEmpty() && m_strokeSnapshot) {
        RestoreStroke(FALSE);
        DrawPlacedText(m_trackRect);
    }
    OnTrack();
}

void CPntCtrl::EndTextTrack() {
    m_textTracking = false;
    OnEndTrack();
    bool tracked = !m_trackRect.IsRectEmpty();
    // RestoreStroke stands first in the condition so that the snapshot is released even when the
    // tracked frame is empty.
    if (!m_text.isEmpty()) tracked = RestoreStroke(TRUE) && tracked;
    if (tracked && !m_text.isEmpty() && PushUndo()) {
        DrawPlacedText(m_trackRect);
        SetModified(TRUE);
    }
    m_selectionShown = true;
    m_textOrFloatActive = true;
    if (tracked)
        m_selection = m_trackRect;
    else
        ResetSelection();
    Redraw();
}

// Ends the drag without a new undo step: the image returns to the snapshot, the text is no longer
// active and the selection is reset.
void CPntCtrl::CancelTextTrack() {
    m_textTracking = false;
    OnEndTrack();
    if (!m_text.isEmpty()) RestoreStroke(TRUE);
    m_selectionShown = true;
    m_textOrFloatActive = false;
    ResetSelection();
}
