#pragma once
// Comparing what the script parse makes of a resource script with what the GNU resource compiler makes of
// the same script: windres compiles it and writes the compiled resources back as a script, whose
// resources are counted.
#include <iosfwd>
#include <string>
#include <vector>

class CResourceStore;

// Runs a program by its argument vector (no shell) with a time bound of 60 s; true on exit status 0.
// What the program writes to its standard output and error goes to `output` when given.
bool RunTool(const std::vector<std::string>& args, std::string* output = nullptr);

struct CKindCounts {
    int dialogs = 0, controls = 0, menus = 0, strings = 0, versions = 0;
    bool operator==(const CKindCounts&) const = default;
};
std::ostream& operator<<(std::ostream& os, const CKindCounts& c);

// Counts what windres writes back of a compiled script (-O rc): dialogs and the controls of their
// bodies, menus, string-table entries and version resources.
CKindCounts CountDecompiled(const std::string& text);
// Counts the same kinds in a store's own lists (the conditional list left out).
CKindCounts CountStore(const CResourceStore& store);

// Compiles `script` with `windres` (its include folder `folder`) to a .res file in `workFolder` and writes
// that back as a script into `decompiled`. On failure `decompiled` holds windres's messages instead.
bool WindresRoundTrip(const std::string& windres, const std::string& script, const std::string& folder,
                      const std::string& workFolder, std::string& decompiled);
