#pragma once
// The system measures the drop-down controls lay out with, in one struct that tests replace: edge size,
// small caption height, the message font and the height of its "M", and the work area a popup must fit
// on. The defaults are the classic ones (the platform's system metrics, "Tahoma" 8 points).
#include <QFont>
#include <QRect>

#include "platform/framework/geometry.h"

struct DropDownMetrics {
    CSize edge{2, 2};            // the 3-D edge of a window
    int smallCaptionHeight = 15; // a tool window's caption
    QFont messageFont;           // the message font of the non-client metrics
    int textHeight = 0;          // the height of "M" in the message font; 0: measured
    QRect workArea;              // where popups must fit; empty: the available area of the screen

    DropDownMetrics();
    int MeasureTextHeight() const;
    // The work area, or that of the screen holding `point`, or the primary screen's.
    QRect WorkAreaAt(const QPoint& point) const;
};

const DropDownMetrics& GetDropDownMetrics();
// Replaces the metrics (tests); the classic ones when `metrics` is null.
void SetDropDownMetrics(const DropDownMetrics* metrics);

// The stock GUI font of the tool bars: "MS Sans Serif", 8 points.
QFont GetDefaultGuiFont();
