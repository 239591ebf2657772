/*
 * Draws the standard parts of form controls onto a device context and prepares caption and path
 * text. The drawing routines build their lines from one-pixel filled rectangles laid over each
 * other, so the order of the fills decides the colour of shared corner pixels. They keep no state
 * between calls, and only the scroll-bar routine changes its caller's rectangle. The mnemonic
 * lookup runs the ampersand parser on a copy of the caption and reads the byte at the index it
 * reports.
 */
#include "formmodel/formdraw.h"

#include <algorithm>

#include "platform/core/asciicase.h"
#include "platform/framework/gdi/classicdraw.h"
#include "platform/framework/gdi/syscolor.h"
#include "platform/framework/gdi/sysmetrics.h"
#include "platform/nls/nls.h"

void StripMnemonic(std::string& text, int* position) {
    *position = -1;
    // The scan consumes this copy while text is rebuilt from nothing; without an ampersand text is
    // never cleared and keeps its content.
    std::string work = text;
    bool rebuilding = false;
    std::size_t i;
    while ((i = work.find('&')) != std::string::npos) {
        if (!rebuilding) {
            text.clear();
            rebuilding = true;
        }
        // Each pass folds one pair and leaves i just past the kept ampersand, so an odd run ends
        // on its mnemonic ampersand. "A&&&B" becomes "A&&B" with i = 2; then "A&" moves to text
        // and "&B" stays in work.
        while (i + 1 < work.size() && work[i + 1] == '&') {
            work.erase(i + 1, 1); // "&&": one literal "&" stays
            ++i;
        }
        text += work.substr(0, i);
        work = work.substr(i);
        if (work == "&") break; // a lone "&" at the end stays
        // After a folded pair the rest may be empty or start with an ordinary character, which is
        // no mnemonic: "A&&B" leaves "B" here.
        if (work.empty() || work[0] != '&') continue;
        *position = int(text.size());
        text += work[1];
        work = work.substr(2);
    }
    if (rebuilding) text += work;
}

int GetMnemonicChar(const std::string& caption, UINT codePage) {
    std::string text = caption;
    int position = -1;
    StripMnemonic(text, &position);
    if (position < 0) return 0;
    // The BYTE cast keeps accented letters positive where char is signed; a negative result could
    // not be told apart from an error by callers.
    const BYTE c = BYTE(text[std::size_t(position)]);
    if (IsDBCSLeadByteEx(codePage, c)) return 0;
    return c;
}

std::string ExtractFileTitleLower(const std::string& path) {
    // The colon counts only when the path has no slash at all. A path ending in a separator gives
    // an empty title.
    std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) cut = path.rfind(':');
    return AsciiLower(cut == std::string::npos ? path : path.substr(cut + 1));
}

namespace {
// Right and bottom are exclusive, so a line one pixel thick spans n to n + 1.
void Line(CDC& dc, int left, int top, int right, int bottom, COLORREF colour) {
    dc.FillSolidRect(CRect(left, top, right, bottom), colour);
}

void Frame(CDC& dc, const CRect& r, COLORREF colour) {
    Line(dc, r.left, r.top, r.right, r.top + 1, colour);
    Line(dc, r.left, r.bottom - 1, r.right, r.bottom, colour);
    Line(dc, r.left, r.top, r.left + 1, r.bottom, colour);
    Line(dc, r.right - 1, r.top, r.right, r.bottom, colour);
}
} // namespace

BOOL Draw3DFrame(CDC& dc, const CRect& rect, UINT flags, int highlightWidth, COLORREF highlightColour,
                 int shadowWidth, COLORREF shadowColour) {
    const COLORREF black = GetSysColor(COLOR_BTNTEXT);
    CRect r = rect;
    // Flags 0 give one black frame, kFrameDefault gives two, and kFrameNoOuter together with
    // kFrameDefault still gives one.
    const int outer = ((flags & kFrameNoOuter) ? 0 : 1) + ((flags & kFrameDefault) ? 1 : 0);
    for (int i = 0; i < outer; ++i) {
        Frame(dc, r, black);
        r.DeflateRect(1, 1);
    }
    Line(dc, r.left, r.bottom - 1, r.right, r.bottom, black);
    Line(dc, r.right - 1, r.top, r.right, r.bottom, black);
    // Takes the black bottom and right lines out of the working rectangle, so that the shading
    // below does not paint over them.
    r.right -= 1;
    r.bottom -= 1;
    if (flags & kFramePressed) {
        // Halving rounds down: a shadow width of 2 or 3 draws one line, a width of 1 none. The
        // highlight arguments play no part in the pressed look.
        for (int i = 0; i < shadowWidth / 2; ++i) {
            Line(dc, r.left, r.top, r.right, r.top + 1, shadowColour);
            Line(dc, r.left, r.top, r.left + 1, r.bottom, shadowColour);
            r.left += 1;
            r.top += 1;
        }
        return TRUE;
    }
    // The larger width sets the number of passes, and each side stops at its own. Highlight 1 and
    // shadow 2 draw both in the first pass and only shadow in the second. The highlight comes last
    // within a pass, so it owns the bottom-left and top-right corner pixels.
    for (int i = 0; i < std::max(highlightWidth, shadowWidth); ++i) {
        if (i < shadowWidth) {
            Line(dc, r.left, r.bottom - 1, r.right, r.bottom, shadowColour);
            Line(dc, r.right - 1, r.top, r.right, r.bottom, shadowColour);
        }
        if (i < highlightWidth) {
            Line(dc, r.left, r.top, r.right, r.top + 1, highlightColour);
            Line(dc, r.left, r.top, r.left + 1, r.bottom, highlightColour);
        }
        r.DeflateRect(1, 1);
    }
    return TRUE;
}

void Draw3DEdge(CDC& dc, const CRect& rect, BOOL active) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF black = GetSysColor(COLOR_BTNTEXT);
    CRect r = rect;
    if (!active) {
        // Drawn before the inset so that the base line spans the full width of rect, not just the
        // narrowed tab. For a width of 60 the inset is 1, from 80 on it is 2, below 40 it is 0.
        Line(dc, r.left, r.bottom - 1, r.right, r.bottom, light);
        const int inset = std::min(2, r.Width() / 40);
        r.left += inset;
        r.right -= inset;
        r.top += 2;
    }
    // Tested after the inset. At 5 by 3 the top line and the sides are still one pixel long;
    // anything smaller would give empty or reversed lines. An inactive tab has its base line by
    // then.
    if (r.Width() < 5 || r.Height() < 3) return;
    Line(dc, r.left, r.top + 2, r.left + 1, r.bottom, light);        // left side
    Line(dc, r.left + 1, r.top + 1, r.left + 2, r.top + 2, light);   // cut corner
    Line(dc, r.left + 2, r.top, r.right - 2, r.top + 1, light);      // top line
    Line(dc, r.right - 2, r.top + 1, r.right - 1, r.top + 2, black); // cut corner
    Line(dc, r.right - 2, r.top + 2, r.right - 1, r.bottom, shadow); // inner right side
    Line(dc, r.right - 1, r.top + 2, r.right, r.bottom, black);      // outer right side
}

void DrawScrollBarFrames(CDC& dc, CRect* rect, BOOL horizontal, BOOL vertical) {
    const CRect before = *rect;
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int arrowWidth = GetSystemMetrics(SM_CXHSCROLL);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int arrowHeight = GetSystemMetrics(SM_CYVSCROLL);
    const COLORREF track = GetSysColor(COLOR_SCROLLBAR);
    if (horizontal) {
        // Stops short of the vertical bar's column. As rect->bottom shrinks before the vertical
        // bar is laid out, that bar ends above this one and the corner between them stays free.
        CRect bar(rect->left, rect->bottom - barHeight, rect->right - (vertical ? barWidth : 0),
                  rect->bottom);
        dc.FillSolidRect(bar, track);
        CRect left(bar.left, bar.top, bar.left + arrowWidth, bar.bottom);
        dc.DrawFrameControl(&left, DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE);
        CRect right(bar.right - arrowWidth, bar.top, bar.right, bar.bottom);
        dc.DrawFrameControl(&right, DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE);
        rect->bottom -= barHeight;
    }
    if (vertical) {
        CRect bar(rect->right - barWidth, rect->top, rect->right, rect->bottom);
        dc.FillSolidRect(bar, track);
        CRect up(bar.left, bar.top, bar.right, bar.top + arrowHeight);
        dc.DrawFrameControl(&up, DFC_SCROLL, DFCS_SCROLLUP | DFCS_INACTIVE);
        CRect down(bar.left, bar.bottom - arrowHeight, bar.right, bar.bottom);
        dc.DrawFrameControl(&down, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
        rect->right -= barWidth;
    }
    if (horizontal && vertical) {
        CRect inner = before;
        inner.DeflateRect(1, 1);
        // Works from the original rectangle, since rect has lost both bars by now. For 0 to 100
        // with 17-pixel bars the frame covers 82 to 100 and the face 82 to 99, so only the frame's
        // right and bottom lines stay visible.
        CRect corner(inner.right - barWidth, inner.bottom - barHeight, inner.right + 1, inner.bottom + 1);
        Frame(dc, corner, GetSysColor(COLOR_WINDOW));
        dc.FillSolidRect(CRect(inner.right - barWidth, inner.bottom - barHeight, inner.right, inner.bottom),
                         GetSysColor(COLOR_BTNFACE));
    }
}
