#pragma once
// The commands of the main window's menus and tool bars that go to the active editor's view, which
// handles them for what it shows: print, the clipboard commands and Delete Item.
#include "platform/core/win32types.h"

enum : UINT {
    ID_FILE_PRINT = 57607,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_DELETE_ITEM = 33002,
};
