/*
 * Describes the accelerator editor to the opener. canOpen admits only resources that are
 * accelerator tables; fill can cast the view statically because newView made it, and a document
 * without such a table yields null, hence no rows.
 */
#include "editors/acceleditorregistration.h"

#include "editors/acceleditor.h"
#include "host/editoropener.h"
#include "model/accel.h"
#include "model/resourcekey.h"

CMultiDocTemplate* RegisterAcceleratorEditor(CEditorOpener& editors) {
    CEditorKind kind;
    kind.typeCodes = {TypeAccelerator};
    kind.newView = [] { return new CAccelEditor; };
    kind.canOpen = [](CProject&, CResourceObject& resource) {
        return dynamic_cast<CAccelResource*>(&resource) != nullptr;
    };
    kind.fill = [](CView& view, CResourceDoc& document, const CResourceKey*) {
        static_cast<CAccelEditor&>(view).ShowAccelerators(
            dynamic_cast<CAccelResource*>(document.GetResource()));
    };
    return editors.Register(std::move(kind));
}
