// Registration of the image editor with the shell's editor opener.
#include "imageeditor/painterregistration.h"

#include <QTimer>

#include "host/editoropener.h"
#include "imageeditor/painterdoc.h"
#include "imageeditor/painterframe.h"
#include "imageeditor/painterview.h"
#include "model/graphicresource.h"
#include "model/resourcekey.h"
#include "project/project.h"
#include "project/projectdatabase.h"

// Describes the image editor to the shell through factories and callbacks, and returns the
// template that Register gives back. canOpen admits only resources that are a CGraphicResource.
// fill then has the resource provide its target image and loads it into the new view.
CMultiDocTemplate* RegisterImageEditor(CEditorOpener& editors) {
    CEditorKind kind;
    kind.typeCodes = {TypeBitmap, TypeCursor, TypeIcon};
    kind.newView = [] { return new CPainterView; };
    kind.newDocument = [] { return std::make_unique<CPainterDoc>(); };
    kind.newFrame = []() -> CMDIChildWnd* { return new CPainterFrame; };
    kind.canOpen = [](CProject&, CResourceObject& resource) {
        return dynamic_cast<CGraphicResource*>(&resource) != nullptr;
    };
    kind.fill = [](CView& view, CResourceDoc& document, const CResourceKey*) {
        auto* resource = dynamic_cast<CGraphicResource*>(document.GetResource());
        CProject* project = document.GetProject();
        // The result is dropped: the call is there so that a target image exists before Load
        // attaches to the resource.
        if (resource)
            resource->GetImage(project ? &project->GetDatabase() : nullptr, CGraphicResource::Target);
        // A missing resource takes the closing path too. The timer lets the opening finish first,
        // and having the view as its context it is cancelled if the view goes earlier.
        if (resource && static_cast<CPainterView&>(view).Load(*resource)) return;
        // A damaged image: the editor closes once it is open, writing nothing back.
        QTimer::singleShot(0, &view, [&document] { document.OnCloseDocument(); });
    };
    return editors.Register(std::move(kind));
}
