#pragma once
// The geometry of a dialog shown in the dialog editor, in view pixels: dialog units to pixels and back,
// the dialog's outer, client and caption rectangles, the grid origin, the scroll size, each control's
// rectangle and the minimum size of its tracker.
#include "dialogeditor/core/dialogmetrics.h"
#include "model/coordinates.h"
#include "platform/framework/geometry.h"

// The coordinates a record is shown and compared with: its target set, or its source set when all four
// target values read as 0.
const CCoordinates& ReferenceCoordinates(const CTransCoord& record);

class CDialogLayout {
public:
    // Without a caption the frame and caption sizes count 0.
    CDialogLayout(const CDialogMetrics& metrics, bool hasCaption);

    const CDialogMetrics& GetMetrics() const { return m_metrics; }
    bool HasCaption() const { return m_hasCaption; }

    // Dialog units to pixels and back: horizontal values and widths at 102 %, vertical ones at 103 %.
    int ScaleX(int units) const;
    int ScaleY(int units) const;
    int UnscaleX(int pixels) const;
    int UnscaleY(int pixels) const;

    // The rectangle of a coordinate set in pixels, relative to the dialog's client origin.
    CRect CoordinatesToRect(const CCoordinates& coordinates) const;
    // Lays the dialog out from its pixel rectangle.
    void SetDialogRect(const CRect& rect);
    // From client-relative pixels to view pixels and back: margin x across, margin y + frame height +
    // caption height down.
    void ClientToView(CRect& rect) const;
    void ViewToClient(CRect& rect) const;

    int GetDialogWidth() const { return m_dialogWidth; }
    int GetDialogHeight() const { return m_dialogHeight; }
    const CRect& GetOuterRect() const { return m_outer; }
    const CRect& GetClientRect() const { return m_client; }
    const CRect& GetCaptionRect() const { return m_caption; }
    // The point from which the grid is drawn and snapped: the client rectangle's top-left corner.
    CPoint GetGridOrigin() const { return m_client.TopLeft(); }
    // The view's scroll size: 3/2 of the dialog's extent from the view's origin.
    CSize GetScrollSize() const;

    // The view rectangle of a control: its reference coordinates moved by ClientToView; a combo box is
    // shown 12 dialog units high.
    CRect ItemRect(const CTransCoord& coordinates, bool isComboBox) const;
    // The client-relative rectangle of the dialog as stored: (0, 0, dialog width, dialog height) for the
    // outer rectangle given.
    CRect DialogClientRect(const CRect& outerRect) const;

private:
    CDialogMetrics m_metrics;
    bool m_hasCaption;
    int m_dialogWidth = 1;
    int m_dialogHeight = 1;
    CRect m_outer, m_client, m_caption;
};

// The height at which the editor shows a combo box, in dialog units.
constexpr int ComboBoxShownHeight = 12;
// A tracker's minimum size: the factory's minimum lowered to the object's size, 5 where not positive.
CSize TrackerMinimumSize(CSize minimum, const CRect& objectRect);
