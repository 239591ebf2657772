#pragma once
// The numbers of the predefined resource types in a module's resource directory.
#include "platform/core/win32types.h"

enum : WORD {
    RT_CURSOR = 1,
    RT_BITMAP = 2,
    RT_ICON = 3,
    RT_MENU = 4,
    RT_DIALOG = 5,
    RT_STRING = 6,
    RT_ACCELERATOR = 9,
    RT_GROUP_CURSOR = 12,
    RT_GROUP_ICON = 14,
    RT_VERSION = 16,
    RT_DLGINIT = 240,
    RT_TOOLBAR = 241,
};
