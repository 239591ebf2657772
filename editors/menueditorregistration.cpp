/*
 * Describes the menu editor to the application's editor registry as a set of callbacks: what it
 * opens, how its view is made and filled, and how an item is selected.
 */
#include "editors/menueditorregistration.h"

#include "editors/editordocument.h"
#include "editors/menueditor.h"
#include "host/editoropener.h"
#include "model/menu.h"
#include "model/resourcekey.h"

CMultiDocTemplate* RegisterMenuEditor(CEditorOpener& editors) {
    CEditorKind kind;
    kind.typeCodes = {TypeMenu};
    kind.newView = [] { return new CMenuEditor; };
    kind.newDocument = [] { return std::make_unique<CEditorDocument>(); };
    kind.canOpen = [](CProject&, CResourceObject& resource) {
        return dynamic_cast<CMenuResource*>(&resource) != nullptr;
    };
    // The static_cast relies on newView making a CMenuEditor; a resource of another class arrives
    // as null, which shows nothing.
    kind.fill = [](CView& view, CResourceDoc& document, const CResourceKey* key) {
        static_cast<CMenuEditor&>(view).ShowMenu(dynamic_cast<CMenuResource*>(document.GetResource()), key);
    };
    kind.selectItem = [](CView& view, const CResourceKey& key) {
        static_cast<CMenuEditor&>(view).SelectItem(key);
    };
    return editors.Register(std::move(kind));
}
