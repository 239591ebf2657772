/*
 * Translates the named edge kinds and arrow flags into the platform's drawing constants and lets
 * the platform paint them.
 */
#include "formmodel/ui/controlfaces.h"

#include "platform/framework/classicstyle.h"

void DrawEdge(QPainter& painter, const CRect& rect, EdgeKind kind) {
    UINT edge = EDGE_RAISED;
    switch (kind) {
    case EdgeKind::ThinRaised:
        edge = BDR_RAISEDINNER;
        break;
    case EdgeKind::ThinSunken:
        edge = BDR_SUNKENOUTER;
        break;
    case EdgeKind::Raised:
        edge = EDGE_RAISED;
        break;
    case EdgeKind::Sunken:
        edge = EDGE_SUNKEN;
        break;
    }
    // The platform call takes a pointer to a rectangle, so it gets a copy and the caller's rect
    // stays unchanged.
    CRect r = rect;
    DrawEdge(painter, &r, edge, BF_RECT);
}

void DrawScrollDownArrow(QPainter& painter, const CRect& rect, ArrowFace face) {
    UINT state = DFCS_SCROLLDOWN;
    if (face.pushed) state |= DFCS_PUSHED;
    if (face.flat) state |= DFCS_FLAT;
    if (face.inactive) state |= DFCS_INACTIVE;
    CRect r = rect;
    DrawFrameControl(painter, &r, DFC_SCROLL, state);
}
