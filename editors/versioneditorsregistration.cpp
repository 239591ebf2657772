/*
 * Describes three editors to the opener as CEditorKind values and registers them. EditorKind
 * builds the part they share, and each Register function adds its own fill, which casts the view
 * to the class given to EditorKind, so both must name the same class. The version and DLGINIT
 * editors each show one resource object and also set canOpen; the #define editor is filled from
 * the project and the document's key and sets none.
 */
#include "editors/versioneditorsregistration.h"

#include "editors/dlginiteditor.h"
#include "editors/editordocument.h"
#include "editors/hashdefeditor.h"
#include "editors/verinfoeditor.h"
#include "host/editoropener.h"
#include "model/dlginit.h"
#include "model/resourcekey.h"
#include "model/versioninfo.h"

namespace {

// The kind's document, and the selection of an item in a document opened again.
template <class View> CEditorKind EditorKind(int typeCode) {
    CEditorKind kind;
    kind.typeCodes = {typeCode};
    kind.newView = [] { return new View; };
    kind.newDocument = [] { return std::make_unique<CEditorDocument>(); };
    kind.selectItem = [](CView& view, const CResourceKey& key) {
        static_cast<View&>(view).SelectItem(key, COL_TARGET);
    };
    return kind;
}

} // namespace

void RegisterVersionInfoEditor(CEditorOpener& editors) {
    CEditorKind kind = EditorKind<CVerInfoEditor>(TypeVersionInfo);
    // The type code alone does not settle it: a resource object of another class is turned down,
    // because the editor can show only a CVersionInfoResource.
    kind.canOpen = [](CProject&, CResourceObject& resource) {
        return dynamic_cast<CVersionInfoResource*>(&resource) != nullptr;
    };
    // The cast gives null when the document holds no such resource, and ShowVersionInfo then
    // leaves the grid empty.
    kind.fill = [](CView& view, CResourceDoc& document, const CResourceKey* key) {
        static_cast<CVerInfoEditor&>(view).ShowVersionInfo(
            dynamic_cast<CVersionInfoResource*>(document.GetResource()), key);
    };
    editors.Register(std::move(kind));
}

void RegisterDlgInitEditor(CEditorOpener& editors) {
    CEditorKind kind = EditorKind<CDlgInitEditor>(TypeDlgInit);
    kind.canOpen = [](CProject&, CResourceObject& resource) {
        return dynamic_cast<CDlgInitResource*>(&resource) != nullptr;
    };
    kind.fill = [](CView& view, CResourceDoc& document, const CResourceKey* key) {
        static_cast<CDlgInitEditor&>(view).ShowResource(
            dynamic_cast<CDlgInitResource*>(document.GetResource()), key);
    };
    editors.Register(std::move(kind));
}

void RegisterHashDefEditor(CEditorOpener& editors) {
    CEditorKind kind = EditorKind<CHashDefEditor>(TypeHashDefine);
    kind.fill = [](CView& view, CResourceDoc& document, const CResourceKey* key) {
        static_cast<CHashDefEditor&>(view).ShowDefines(document.GetProject(), document.GetFileIndex(),
                                                       document.IsConditional(), key, document.IsFiltered(),
                                                       false);
    };
    editors.Register(std::move(kind));
}

void RegisterVersionEditors(CEditorOpener& editors) {
    RegisterVersionInfoEditor(editors);
    RegisterDlgInitEditor(editors);
    RegisterHashDefEditor(editors);
}
