/*
 * Supplies the default type name and code name of form objects, and passes document and frame
 * queries on to the owning view.
 */
#include "formmodel/hyperbaseob.h"

#include <cassert>

#include "platform/core/resstrings.h"
#include "resources/stringids.h"

IMPLEMENT_SERIAL(CPluginHyperBaseOb, RUNTIME_CLASS(CObject), 0)
IMPLEMENT_SERIAL(CHyperVBPSOb, RUNTIME_CLASS(CObject), 0)
IMPLEMENT_SERIAL(CHyperBaseOb, RUNTIME_CLASS(CHyperVBPSOb), 0)

std::string CHyperBaseOb::LoadTypeName(std::string& text, UINT stringId) const {
    text = HasResString(stringId) ? LoadResString(stringId) : LoadResString(IDS_FORM_OBJECT_TYPE);
    // Without a line feed, find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find('\n'));
    return text;
}

std::string CHyperBaseOb::GetTypeName() const {
    std::string text;
    return LoadTypeName(text, IDS_FORM_OBJECT_TYPE);
}

int CHyperBaseOb::SetCode(const std::string& base, int number) {
    // Base "Text" with 3 gives "Text3", with -1 just "Text"; duplicates are not checked here.
    Code = number < 0 ? base : base + std::to_string(number);
    return number;
}

CHyperBaseOb* CHyperBaseOb::GetViewDocument() const {
    // The assert works in debug builds only, so callers must set View first.
    assert(View);
    return View->GetViewDocumentObject();
}

CHyperBaseOb* CHyperBaseOb::GetViewFrameObject() const {
    assert(View);
    return View->GetViewFrameObject();
}
