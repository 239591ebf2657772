#pragma once
// The command ids of the layout view (the dialog editor's menus, tool bar and accelerators carry them).
#include "platform/core/win32types.h"

namespace layoutcmd {
enum : UINT {
    kPrint = 57607,
    kDelete = 57632,
    kSelectAll = 57642,
    kUndo = 57643,
    kRedo = 57644,
    kLeft = 60417,
    kRight = 60418,
    kTop = 60419,
    kBottom = 60420,
    kSpaceAcross = 60421,
    kSpaceDown = 60422,
    kCentreHorizontal = 60423,
    kCentreVertical = 60424,
    kHorzCentre = 60425,
    kVertCentre = 60426,
    kWidth = 60427,
    kHeight = 60428,
    kBoth = 60429,
    kGridSettings = 60433,
    kViewGrid = 60434,
    kCheckHotkeys = 60437,
    kBringToFront = 60439,
    kSendToBack = 60440,
    kSelectionTool = 60447,
    kGroup = 60565,
    kUngroup = 60566,
    kRegroup = 60567,
    kRulerBars = 60576,
    kBringForward = 60601,
    kSendBackward = 60602,
};
} // namespace layoutcmd
