#pragma once
// The classic control faces and fonts on Qt: DrawFrameControl through Qt's built-in "Windows" style with
// a palette of the classic system colours (platform/framework/gdi/syscolor.h), DrawEdge on a painter, and
// the QFont a LOGFONT asks for. Device units throughout (the painter's own transform applies).
#include <QFont>
#include <QPainter>
#include <QPalette>

#include "platform/core/logfont.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/geometry.h"

class QStyle;

// Qt's "Windows" style, made once and deleted with the application; the application's own style when
// Qt has no "Windows" style.
QStyle* ClassicStyle();
// A palette of the classic system colours (button face, shadows, highlight, window, texts).
QPalette ClassicPalette();

// The face of a control (DFC_ kind, DFCS_ part and state bits) in rect:
// - DFC_SCROLL: a scroll arrow (up, down, left, right; the combo box's arrow points down) on a raised
//   button face; DFCS_PUSHED draws it flat in the shadow colour with the arrow one pixel down and right,
//   DFCS_FLAT flat without the push offset, DFCS_INACTIVE the arrow greyed (etched); DFCS_SCROLLSIZEGRIP
//   the size grip.
// - DFC_BUTTON: DFCS_BUTTONPUSH a push button face (sunken with DFCS_PUSHED), DFCS_BUTTONCHECK and
//   DFCS_BUTTON3STATE a check box, DFCS_BUTTONRADIO a radio button (checked with DFCS_CHECKED; greyed
//   with DFCS_INACTIVE).
// - DFC_CAPTION: the caption buttons (close, minimize, maximize, restore, help) on a raised face.
// DFCS_ADJUSTRECT leaves the inside of the face's 2-pixel edge in rect. Other kinds (DFC_MENU,
// DFC_POPUPMENU) are not drawn: FALSE.
BOOL DrawFrameControl(QPainter& painter, CRect* rect, UINT type, UINT state);
// CDC::DrawEdge's rules (platform/framework/gdi/dc.h) on a painter.
BOOL DrawEdge(QPainter& painter, CRect* rect, UINT edge, UINT flags);

// The font a LOGFONT describes. Height: negative is the character height in pixels (Qt's pixel size);
// positive is the cell height (the pixel size is chosen so that the font's height fits it); 0 is the
// classic default of 8 points at 96 dots per inch (11 pixels). Width, when not 0, stretches the font to
// that average character width. Weight 0 is normal, else Qt's weight of the same number (1 to 1000).
// Italic, underline and strike-out as given; the face name as given (fontconfig substitutes a missing
// face); the pitch and family give the style hint (fixed pitch: monospace; roman: serif; swiss: sans
// serif; script; decorative); NONANTIALIASED_QUALITY turns anti-aliasing off. Escapement and
// orientation are the caller's (rotate the painter).
QFont FontFromLogFont(const LOGFONT& font);
