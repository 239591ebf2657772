/*
 * Builds one CEditorKind and hands it to the opener, whose returned template goes back to the
 * caller. The static_casts in fill and selectItem rely on newView making a CStringTableEditor, so
 * the three must change together. A fill from here passes false for keepFonts.
 */
#include "editors/stringtableregistration.h"

#include "editors/editordocument.h"
#include "editors/stringtableeditor.h"
#include "host/editoropener.h"
#include "model/resourcekey.h"

CMultiDocTemplate* RegisterStringTableEditor(CEditorOpener& editors) {
    CEditorKind kind;
    kind.typeCodes = {TypeStringTable};
    kind.newView = [] { return new CStringTableEditor; };
    kind.newDocument = [] { return std::make_unique<CEditorDocument>(); };
    kind.fill = [](CView& view, CResourceDoc& document, const CResourceKey* key) {
        static_cast<CStringTableEditor&>(view).ShowStrings(document.GetProject(), key,
                                                           document.GetFileIndex(), document.IsConditional(),
                                                           document.IsFiltered(), false);
    };
    kind.selectItem = [](CView& view, const CResourceKey& key) {
        static_cast<CStringTableEditor&>(view).SelectItem(key, COL_TARGET);
    };
    return editors.Register(std::move(kind));
}
