#pragma once
// The program's own pictures: PNG data blocks of type BITMAP named by their id.
#include <QPixmap>

#include "platform/core/win32types.h"

// The picture of the id; a null picture when there is none.
QPixmap LoadResourcePicture(UINT id);
