#pragma once
// What a ruler shows, worked out without a device: the tick lines and the numbered labels of a strip of
// a given length for the layout view's scroll origin, zoom and units, and the rectangle of the pointer
// mark. The ruler control paints the result; tests read it directly (text extents come from a function,
// so no font is needed).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/geometry.h"

namespace ruler {

inline constexpr unsigned kInches = 100;                // units value: 100 pixels per inch at zoom 100
inline constexpr unsigned kCentimetres = 254;           // units value: 254 tenths of a millimetre per inch
inline constexpr int kHorzHeight = 19;                  // the horizontal ruler's height
inline constexpr int kVertWidth = 16;                   // the vertical ruler's width
inline constexpr int kCornerWidth = 16;                 // the corner box at the horizontal ruler's left end
inline constexpr int kHorzTopGap = 3;                   // the horizontal strip starts this far below the top
inline constexpr int kEdge = 2;                         // the sunken edge around the drawing area
inline constexpr int kHorzStart = kCornerWidth + kEdge; // where the horizontal drawing area starts

// Units other than inches or centimetres (a damaged profile value) are read as inches.
unsigned ValidUnits(unsigned units);

struct Tick {
    CPoint from;
    CPoint to;
    bool medium = false;
};

struct Label {
    std::string text;
    CPoint at; // the text's reference point; a vertical label runs upward from it
};

struct Picture {
    std::vector<Tick> ticks;
    std::vector<Label> labels;
};

struct Scale {
    bool horizontal = true;
    unsigned origin = 0; // pixels of the ruler's zero point before the drawing area's start
    unsigned zoom = 100; // percent
    unsigned units = kInches;
};

// The text's width and height in pixels in the ruler's font (unturned).
using TextExtent = std::function<CSize(const std::string&)>;

// The ticks and labels of the drawing area `area` (the strip inside its sunken edge).
Picture Layout(const Scale& scale, const CRect& area, const TextExtent& extent);

// The rectangle of the pointer mark at `position` (the layout view's client x or y) of `width` pixels in
// a ruler control whose client rectangle is `client`; none when the mark would lie outside the strip.
std::optional<CRect> PointerMark(const CRect& client, bool horizontal, int position, int width);

} // namespace ruler
