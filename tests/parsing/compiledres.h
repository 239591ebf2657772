#pragma once
// The texts of a compiled resource file (.res), read from its bytes: for judging a compiler's output
// where its own decompiler cannot read it back (windres refuses a version resource whose last value
// ends on half of a 4-byte unit, as windres and llvm-rc both compile it).
#include <map>
#include <string>

// The string-table entries and version-information values of a .res file, by where they stand:
// "STRING <id>" and "VERSION <resource>/<block>/<key>" (a resource named by a number is written as that
// number, a block by its key). Nothing comes of bytes that are no .res file; a resource cut short gives
// what stands before the cut.
std::map<std::string, std::u16string> CompiledTexts(const std::string& res);
