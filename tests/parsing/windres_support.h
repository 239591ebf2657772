#pragma once
// Comparing what the script parse makes of a resource script with what the GNU resource compiler makes of
// the same script: windres compiles it and writes the compiled resources back as a script, whose
// resources are counted.
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/core/win32types.h"
#include "tests/support/tools.h"

class CResourceStore;

// One script of a list of real scripts, and the language of its texts.
struct CExtraScript {
    std::string path;
    LCID lcid = 0x409;
    LCID target = 0; // of a translation made by a test (0: the test's own choice)
};
// The scripts of a list: one script a line, its path, its source LCID (hexadecimal with 0x, or decimal;
// 1033 when left out) and perhaps a target LCID after it. Blank lines and lines starting with '#' are passed
// over. A relative path is taken from `folder` when one is given.
std::vector<CExtraScript> ReadScriptList(const std::string& text, const std::string& folder = {});
// The scripts TRAMVIK_EXTRA_CORPUS names: its value is such a list, or names a file that holds one.
std::vector<CExtraScript> ExtraScripts();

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
// quote stands for one, \n, \t and \r for their control characters.
std::u16string DecodeWindresText(const std::string& text, bool wide, unsigned codePage);
// The string-table entries of windres's script of a .res file (its wide strings), by number, as UTF-8.
std::map<int, std::string> DecompiledStrings(const std::string& decompiled);

// True when `bytes` begin with a UTF-16 byte-order mark (little- or big-endian).
bool IsUtf16Script(const std::string& bytes);
// True when `bytes` begin with the UTF-8 byte-order mark.
bool HasUtf8ByteOrderMark(const std::string& bytes);
// The UTF-8 text of a UTF-16 script (its byte-order mark gives the byte order), or a UTF-8 script
// without its byte-order mark, with "#pragma code_page(65001)" as its first line, so that windres
// (which cannot read UTF-16 and reads past a UTF-8 byte-order mark) reads it as the resource compiler
// reads the original. Other bytes come back as they are.
std::string WindresReadableText(const std::string& bytes);
// The script windres is handed for `script`: the script itself, or, when it or a file beside it is
// UTF-16 or has a UTF-8 byte-order mark, a copy in `workFolder` beside copies of every such file of its
// folder, each made by WindresReadableText under its own name, so that its includes find them first.
std::string WindresReadableScript(const std::string& script, const std::string& workFolder);

// Compiles `script` with `windres` (its include folder `folder`) to a .res file in `workFolder` and writes
// that back as a script into `decompiled` (a UTF-16 script from its WindresReadableScript). On failure
// `decompiled` holds windres's messages instead.
bool WindresRoundTrip(const std::string& windres, const std::string& script, const std::string& folder,
                      const std::string& workFolder, std::string& decompiled);
// The same with several include folders, searched in their order.
bool WindresRoundTrip(const std::string& windres, const std::string& script,
                      const std::vector<std::string>& folders, const std::string& workFolder,
                      std::string& decompiled);
