#pragma once
// Helpers of the plug-in tests: compiling fixture scripts with the mingw resource compiler and
// splitting a compiled .res file into its resources.
#include <optional>
#include <string>
#include <vector>

#include "plugin/records/records.h"

#include "tests/support/tools.h"

struct ResEntry {
    CResId type{WORD(0)};
    CResId name{WORD(0)};
    WORD language = 0;
    std::vector<BYTE> data;
};

// Compiles a script of tests/fixtures/plugin into a .res file in `folder`; nullopt when it fails.
std::optional<std::string> CompileFixtureRes(const std::string& script, const std::string& folder);
// The resources of a .res file, in file order (the empty leading entry left out).
std::vector<ResEntry> SplitRes(const std::string& bytes);
std::string Hex(const std::vector<BYTE>& bytes);
