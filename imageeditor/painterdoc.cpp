// The image editor's document.
#include "imageeditor/painterdoc.h"

#include "imageeditor/painterview.h"

// Has the first view store its edits, and answers true whatever the result.
bool CPainterDoc::SaveModified() {
    if (auto* view = dynamic_cast<CPainterView*>(GetFirstView())) view->StoreImage();
    return true;
}
