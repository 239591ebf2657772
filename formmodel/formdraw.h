#pragma once
// The drawing and caption helpers of the form objects: mnemonic ampersands, the button frame and
// property-tab outline, the inactive scroll bars of list and edit images, and file titles. Drawing goes
// through the device context in logical units; the bitmap-value routines are in formmodel/ui/dibimage.h.
#include <string>

#include "platform/framework/gdi/dc.h"

// Draw3DFrame state bits.
enum Frame3DFlag : UINT {
    kFramePressed = 0x0001, // the pressed look
    kFrameDefault = 0x4000, // one more black outer frame (the default button)
    kFrameNoOuter = 0x8000, // no black outer frame
};

// Removes the mnemonic ampersands of text in place: "&&" becomes "&", "&x" becomes "x" with *position
// := its index in the result (the last such counts), a lone "&" at the end stays; *position is -1
// without a mnemonic. "&File" -> "File", 0; "A&&B" -> "A&B", -1; "A&&&B" -> "A&B", 2; "&A&B" -> "AB",
// 1; "A&" -> "A&", -1.
void StripMnemonic(std::string& text, int* position);
// The byte after the caption's mnemonic ampersand, unsigned (1 to 255), so that accented letters of
// single-byte code pages count; 0 without a mnemonic or when that byte leads a double-byte character of
// codePage (CP_ACP: the system code page).
int GetMnemonicChar(const std::string& caption, UINT codePage = 0);
// The part after the last backslash (or slash), else after the last colon, else the whole path, in lower
// case: "C:\Forms\Main.FRM" -> "main.frm", "A:Name" -> "name".
std::string ExtractFileTitleLower(const std::string& path);

// A button frame inside rect: outer black frames (none with kFrameNoOuter, one more with
// kFrameDefault), a black bottom and right line, then pressed: shadowWidth / 2 shadow lines on the top
// and left; raised: shadow lines on the bottom and right and highlight lines on the top and left, one
// pixel inwards per line. TRUE.
BOOL Draw3DFrame(CDC& dc, const CRect& rect, UINT flags, int highlightWidth, COLORREF highlightColour,
                 int shadowWidth, COLORREF shadowColour);
// A property-tab outline in rect: when not active, a highlight line along the bottom first and the tab
// inset by min(2, width / 40) on the left and right and 2 at the top; then the highlight left side and
// top line with the top corners cut by 2 pixels, the shadow inner right side and the black (button
// text) outer right side with a black corner pixel.
void Draw3DEdge(CDC& dc, const CRect& rect, BOOL active);
// Inactive scroll bars (scroll-bar colour, inactive arrows at their ends) along the bottom and the right
// of rect as asked; rect loses them; with both, the corner square between them in the button face.
void DrawScrollBarFrames(CDC& dc, CRect* rect, BOOL horizontal, BOOL vertical);
