#include "formmodel/dispatch.h"

#include <algorithm>
#include <cctype>

const DispatchEntry* FindDispatchEntry(const std::vector<DispatchEntry>& entries, const std::string& name) {
    const auto same = [&name](const DispatchEntry& e) {
        const std::string_view entry(e.name);
        return entry.size() == name.size() &&
               std::equal(entry.begin(), entry.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    const auto found = std::find_if(entries.begin(), entries.end(), same);
    return found == entries.end() ? nullptr : &*found;
}

const DispatchEntry* FindDispatchEntry(const std::vector<DispatchEntry>& entries, LONG id) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [id](const DispatchEntry& e) { return e.id == id; });
    return found == entries.end() ? nullptr : &*found;
}
