#include "editors/hexviewregistration.h"

#include "editors/hexview.h"
#include "host/editoropener.h"
#include "model/resourcekey.h"
#include "model/userresource.h"
#include "project/project.h"
#include "project/projectdatabase.h"

CMultiDocTemplate* RegisterHexView(CEditorOpener& editors) {
    CEditorKind kind;
    kind.typeCodes = {TypeUserResource};
    kind.newView = [] { return new CHexView; };
    kind.canOpen = [](CProject&, CResourceObject& resource) {
        return dynamic_cast<CUserResource*>(&resource) != nullptr;
    };
    // The target data is asked from the project's storage first; the view keeps a pointer into the
    // resource, whose document closes before the store changes.
    kind.fill = [](CView& view, CResourceDoc& document, const CResourceKey*) {
        auto* resource = dynamic_cast<CUserResource*>(document.GetResource());
        CProject* project = document.GetProject();
        if (resource)
            static_cast<CHexView&>(view).ShowResource(*resource, project ? &project->GetDatabase() : nullptr);
    };
    return editors.Register(std::move(kind));
}
