/*
 * Looks up texts by number and data blocks by type and name in tables linked into the program. The
 * text table is parsed once, on first use, into a sorted map that all the string functions then
 * share. Blobs skip that step: each lookup walks their list from the start.
 */
#include "platform/core/resstrings.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "platform/core/asciicase.h"

extern const unsigned char tramvik_string_table[];
extern const std::size_t tramvik_string_table_size;
struct TramvikBlob {
    const char* type;
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
extern const TramvikBlob tramvik_blobs[];

namespace {

// The first text of a repeated id stays in entries; each further occurrence adds the id to
// duplicates, so an id found three times is listed there twice.
struct Table {
    std::map<unsigned, std::string> entries;
    std::vector<unsigned> duplicates;
};

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is. Before any
        // character other than t, n or r the backslash is dropped, so a doubled one yields one.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

const Table& TheTable() {
    static Table table;
    static std::once_flag once;
    // Concurrent first callers wait here until the table is complete; nothing changes it
    // afterwards, so readers need no lock.
    std::call_once(once, [] {
        std::string_view all(reinterpret_cast<const char*>(tramvik_string_table), tramvik_string_table_size);
        std::size_t pos = 0;
        while (pos < all.size()) {
            std::size_t end = all.find('\n', pos);
            // The last line may lack a newline; pos then passes the end and the loop stops.
            if (end == std::string_view::npos) end = all.size();
            std::string_view line = all.substr(pos, end - pos);
            pos = end + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.empty() || line[0] == '#') continue;
            // "<id><TAB><name><TAB><text>": the name is for code only (resources/stringids.h).
            std::size_t tab = line.find('\t');
            // Lines without an id or without a second tab are skipped silently.
            if (tab == std::string_view::npos || tab == 0) continue;
            std::size_t nameEnd = line.find('\t', tab + 1);
            if (nameEnd == std::string_view::npos) continue;
            unsigned id = 0;
            bool ok = true;
            // Builds the number digit by digit: "120" gives 1, then 12, then 120. A single
            // non-digit, even a space, rejects the line.
            for (char c : line.substr(0, tab)) {
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    ok = false;
                else
                    id = id * 10 + unsigned(c - '0');
            }
            if (!ok) continue;
            // emplace leaves an existing entry untouched, which is what makes the first text win.
            auto [it, inserted] = table.entries.emplace(id, Unescape(line.substr(nameEnd + 1)));
            if (!inserted) table.duplicates.push_back(id);
        }
    });
    return table;
}

} // namespace

std::string LoadResString(unsigned id) {
    const auto& t = TheTable().entries;
    auto it = t.find(id);
    return it == t.end() ? std::string() : it->second;
}

bool HasResString(unsigned id) {
    return TheTable().entries.count(id) != 0;
}

std::vector<unsigned> ResStringIds() {
    std::vector<unsigned> ids;
    for (const auto& e : TheTable().entries)
        ids.push_back(e.first);
    return ids;
}

std::vector<unsigned> DuplicateResStringIds() {
    return TheTable().duplicates;
}

std::string_view FindResourceBlob(std::string_view type, std::string_view name) {
    // An entry with a null type ends the list.
    for (const TramvikBlob* b = tramvik_blobs; b->type; ++b)
        if (EqualsNoCaseAscii(type, b->type) && EqualsNoCaseAscii(name, b->name))
            return {reinterpret_cast<const char*>(b->data), b->size};
    return {};
}
