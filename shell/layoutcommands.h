#pragma once
// Command ids of the dialog editor's layout commands, which the "Layout Bar" carries.
#include "platform/core/win32types.h"

enum : UINT {
    ID_ALIGN_LEFT = 60417,
    ID_ALIGN_RIGHT = 60418,
    ID_ALIGN_TOP = 60419,
    ID_ALIGN_BOTTOM = 60420,
    ID_SPACE_ACROSS = 60421,
    ID_SPACE_DOWN = 60422,
    ID_CENTER_HORIZONTAL = 60423,
    ID_CENTER_VERTICAL = 60424,
    ID_SAME_WIDTH = 60427,
    ID_SAME_HEIGHT = 60428,
    ID_SAME_SIZE = 60429,
    ID_VIEW_GRID = 60434,
    ID_BRING_TO_FRONT = 60439,
    ID_SEND_TO_BACK = 60440,
    ID_GROUP = 60565,
    ID_UNGROUP = 60566,
    ID_REGROUP = 60567,
    ID_RULER_BARS = 60576,
};
