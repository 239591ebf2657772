#pragma once
// The text steps of leverage: hotkey markers out and back in, and the decoding of a text's escapes into
// the form under which a leverage memory compares texts. Positions count bytes.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/codepagestring.h"

// Removes the text's hotkey marker and puts it into `marker`; returns where it stood, or -1 (text and
// marker unchanged) when the text has none. "&&" pairs are no marker. In a double-byte language a
// marker "(&X)" (an upper-case letter X, after at least two bytes of text) is removed whole, with the
// space before it when there is one, and the position is that of the "(" or the space.
int StripHotkey(CCodePageString& text, std::string& marker);
// Where StripHotkey finds the marker of `text` (double-byte: the text is in a double-byte language):
// its first byte and its length; start -1 when the text has none.
struct CHotkeyPlace {
    int start = -1;
    std::size_t length = 0;
};
CHotkeyPlace FindHotkey(std::string_view text, bool doubleByte);
// The text with the marker put back at `position` (at the end when the position lies past it); the
// text unchanged for a position below 0.
std::string InsertHotkey(const std::string& text, int position, const std::string& marker);

// The resource compiler's numeric escapes decoded (UnescapeRcString), except those that decode to a
// backslash ("\x5C", "\134"), which stay as written like those of the double quote: a backslash
// taken into a leveraged target would change the meaning of the script literal.
CCodePageString DecodeLeverageEscapes(const CCodePageString& text);

// The marker double-byte targets get when the translation has none: " (&X)".
std::string MakeDoubleByteMarker(const std::string& letter);
// Where the run of '.' and ':' that ends the text begins (the text's length when there is none).
std::size_t TrailingPunctuationStart(const std::string& text);
