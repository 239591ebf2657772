// The dispatch entries of the automation base.
#include "formmodel/hyperbaseob.h"

namespace {
// The table entry and both property operations share this identifier, so they stay in step.
constexpr LONG kCodeId = -100;
}

void CHyperBaseOb::GetDispatchEntries(std::vector<DispatchEntry>& entries) const {
    entries.push_back({"Code", kCodeId, kDispatchProperty, VT_BSTR, false});
}

std::vector<DispatchEntry> CHyperBaseOb::GetDispatchTable() const {
    std::vector<DispatchEntry> entries;
    // The call is virtual, so an override's entries reach the table as well.
    GetDispatchEntries(entries);
    return entries;
}

BOOL CHyperBaseOb::GetDispatchProperty(LONG id, CVariant& value) {
    // FALSE leaves value untouched and tells the caller that the identifier was not handled here.
    if (id != kCodeId) return FALSE;
    value = CVariant::FromString(Code);
    return TRUE;
}

BOOL CHyperBaseOb::SetDispatchProperty(LONG id, const CVariant& value) {
    if (id != kCodeId) return FALSE;
    Code = value.ToString();
    return TRUE;
}

BOOL CHyperBaseOb::InvokeDispatchMethod(LONG, const std::vector<CVariant>&, CVariant&) {
    return FALSE;
}
