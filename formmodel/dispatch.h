#pragma once
// The automation dispatch table of the form objects: each class lists its entries after its base's
// (name, dispatch identifier, method or property, value type, read-only); names are looked up without
// regard to case. The objects answer property gets and sets and method calls by identifier
// (CHyperBaseOb::GetDispatchProperty, SetDispatchProperty, InvokeDispatchMethod).
#include <string>
#include <vector>

#include "formmodel/variant.h"

enum DispatchKind : int { kDispatchMethod = 1, kDispatchProperty = 2 };

struct DispatchEntry {
    const char* name = "";
    LONG id = 0;
    DispatchKind kind = kDispatchProperty;
    WORD type = VT_EMPTY; // of the property or the method's result
    bool readOnly = false;
};

// The entry with that name (case ignored) or identifier, or null.
const DispatchEntry* FindDispatchEntry(const std::vector<DispatchEntry>& entries, const std::string& name);
const DispatchEntry* FindDispatchEntry(const std::vector<DispatchEntry>& entries, LONG id);
