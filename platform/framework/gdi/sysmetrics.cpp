#include "platform/framework/gdi/sysmetrics.h"

#include <iterator>

namespace {
// Indexes 24 to 27, 64 to 66 are unused and answer 0.
constexpr int kClassicMetrics[] = {
    1024, 768,       // screen
    16,   16,        // vertical scroll bar width, horizontal scroll bar height
    18,              // caption
    1,    1,         // border
    3,    3,         // dialog (fixed) frame
    16,   16,        // scroll thumbs
    32,   32,        // icon
    32,   32,        // cursor
    19,              // menu bar
    1024, 706,       // client area of a maximized window
    0,               // kanji window
    1,               // mouse present
    16,   16,        // vertical scroll arrow height, horizontal scroll arrow width
    0,    0,         // debug, swapped buttons
    0,    0,   0, 0, // reserved
    112,  27,        // minimum window
    18,   18,        // caption buttons
    4,    4,         // sizing frame
    112,  27,        // minimum tracking size
    4,    4,         // double-click rectangle
    75,   75,        // icon spacing
    0,    0,         // menu drop alignment, pen windows
    0,               // double-byte characters
    3,               // mouse buttons
    0,               // secure
    2,    2,         // 3-D edge
    160,  24,        // minimized window spacing
    16,   16,        // small icon
    16,              // small caption
    12,   15,        // small caption buttons
    18,   18,        // menu bar buttons
    8,               // arrangement
    160,  24,        // minimized window
    1036, 780,       // maximum tracking size
    1032, 776,       // maximized window
    1,               // network
    0,    0,   0,    // unused
    0,               // clean boot
    4,    4,         // drag rectangle
    0,               // show sounds
    13,   13,        // menu check mark
    0,    0,         // slow machine, Middle East
    1,               // mouse wheel
};
static_assert(std::size(kClassicMetrics) == SM_MOUSEWHEELPRESENT + 1, "one value per index");
} // namespace

int GetSystemMetrics(int index) {
    if (index < 0 || index >= int(std::size(kClassicMetrics))) return 0;
    return kClassicMetrics[index];
}
