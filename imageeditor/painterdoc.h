#pragma once
// CPainterDoc: the image editor's document. It has no file of its own: closing or saving it stores the
// edited image into the resource (never asking), and the application then saves the project.
#include "host/resourcedoc.h"

class CPainterDoc : public CResourceDoc {
public:
    bool SaveModified() override;
};
