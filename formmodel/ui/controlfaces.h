#pragma once
// The classic faces the drop-down controls and the flat tool bar draw, named by use: the 3-D edges of
// one and two pixels and the scroll bar's down-arrow button (the platform's DrawEdge and
// DrawFrameControl on a painter).
#include "platform/framework/geometry.h"

class QPainter;

enum class EdgeKind {
    ThinRaised, // one pixel: highlight, shadow
    ThinSunken, // one pixel: shadow, highlight
    Raised,     // two pixels, raised
    Sunken,     // two pixels, sunken
};

void DrawEdge(QPainter& painter, const CRect& rect, EdgeKind kind);

struct ArrowFace {
    bool pushed = false;
    bool flat = false;
    bool inactive = false;
};
// The down-arrow button of a scroll bar filling `rect`.
void DrawScrollDownArrow(QPainter& painter, const CRect& rect, ArrowFace face);
