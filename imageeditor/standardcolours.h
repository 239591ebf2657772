#pragma once
// The sixteen named colours of the paint control, in the order of its colour table; the default palette
// of an image starts with them.
#include <array>

#include "model/graphic.h"

struct SNamedColour {
    COLORREF colour; // 0x00BBGGRR
    const char* name;
};

inline constexpr std::array<SNamedColour, 16> kStandardColours = {{
    {0x000000, "Black"},
    {0xFFFFFF, "White"},
    {0xFF0000, "Blue"},
    {0x00FF00, "Bright green"},
    {0xFFFF00, "Cyan"},
    {0x0000FF, "Red"},
    {0xFF00FF, "Magenta"},
    {0x00FFFF, "Yellow"},
    {0x800000, "Dark Blue"},
    {0x008000, "Dark Green"},
    {0x808000, "Dark Cyan"},
    {0x000080, "Dark red"},
    {0x800080, "Dark Magenta"},
    {0x008080, "Dark yellow"},
    {0x808080, "Grey - 50%"},
    {0xC0C0C0, "Light grey"},
}};
