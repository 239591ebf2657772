#pragma once
// The pictures and button texts of tool bar commands that have no picture of their own in the style:
// the Print button and the dialog editor's commands on the "Layout Bar" (align, space evenly, centre,
// make the same size, order, group, grid and ruler bars). Each picture is drawn at 16 by 16 pixels.
#include <QIcon>

#include "platform/core/win32types.h"

// The picture of a command; a null icon for commands it does not know.
QIcon ToolBarPicture(UINT id);
// The button text of a command the tool bars show; null when it has none here.
const char* ToolBarButtonText(UINT id);
