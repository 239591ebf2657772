#pragma once
// Comparing what the script parse makes of a resource script with what the GNU resource compiler makes of
// the same script: windres compiles it and writes the compiled resources back as a script, whose
// resources are counted.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/win32types.h"

class CResourceStore;

// One script of a list of real scripts, and the language of its texts.
struct CExtraScript {
    std::string path;
    LCID lcid = 0x409;
};
// The scripts of a list: one script a line, its path and then its source LCID (hexadecimal with 0x, or
// decimal; 1033 when left out). Blank lines and lines starting with '#' are passed over. A relative path
// is taken from `folder` when one is given.
std::vector<CExtraScript> ReadScriptList(const std::string& text, const std::string& folder = {});
// The scripts TRAMVIK_EXTRA_CORPUS names: its value is such a list, or names a file that holds one.
std::vector<CExtraScript> ExtraScripts();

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

// The text of a string windres writes back (between its quotes, without the L of a wide string): a
// wide string's escapes are UTF-16 units, a narrow string's escapes are bytes of `codePage`; a doubled
// quote stands for one. Any other escaped character stands for itself.
std::u16string DecodeWindresText(const std::string& text, bool wide, unsigned codePage);

// Compiles `script` with `windres` (its include folder `folder`) to a .res file in `workFolder` and writes
// that back as a script into `decompiled`. On failure `decompiled` holds windres's messages instead.
bool WindresRoundTrip(const std::string& windres, const std::string& script, const std::string& folder,
                      const std::string& workFolder, std::string& decompiled);
// The same with several include folders, searched in their order.
bool WindresRoundTrip(const std::string& windres, const std::string& script,
                      const std::vector<std::string>& folders, const std::string& workFolder,
                      std::string& decompiled);
