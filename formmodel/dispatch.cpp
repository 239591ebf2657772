/*
 * Searches a dispatch table from front to back, by name or by identifier, and returns the first
 * match.
 */
#include "formmodel/dispatch.h"

#include <algorithm>

#include "platform/core/asciicase.h"

// The result points into the caller's vector, so it is valid only while that vector keeps its
// elements in place.
const DispatchEntry* FindDispatchEntry(const std::vector<DispatchEntry>& entries, const std::string& name) {
    const auto same = [&name](const DispatchEntry& e) { return EqualsNoCaseAscii(e.name, name); };
    const auto found = std::find_if(entries.begin(), entries.end(), same);
    return found == entries.end() ? nullptr : &*found;
}

const DispatchEntry* FindDispatchEntry(const std::vector<DispatchEntry>& entries, LONG id) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [id](const DispatchEntry& e) { return e.id == id; });
    return found == entries.end() ? nullptr : &*found;
}
