#pragma once
// Helpers of the module reader and writer tests: running outside tools, building the fixture modules
// from tests/fixtures/pe with mingw-w64, and listing a module's resources the way wrestool does.
#include <string>
#include <vector>

#include "platform/peresource/peimage.h"
#include "tests/support/tools.h"

namespace petest {

// The shared runner and tool look-up (tests/support/tools.h) under the names these tests use.
using RunResult = ToolRun;
inline RunResult Run(const std::vector<std::string>& argv, int timeoutSeconds = 60,
                     const std::vector<std::string>& env = {}, const std::string& cwd = {},
                     bool withStderr = false) {
    return RunWithTimeout(argv, timeoutSeconds, env, cwd, withStderr);
}
inline bool HaveTool(const std::string& name) {
    return !FindTool(name).empty();
}

// The fixture modules, built once per test program into a temporary folder. Empty paths (and a
// reason) when the mingw-w64 tools are missing or fail.
struct Fixtures {
    std::string dir;
    std::string sample64;   // sample.rc in a 64-bit DLL
    std::string sample32;   // sample.rc in a 32-bit DLL
    std::string strings64;  // strings.c + strings.rc, a 64-bit console program
    std::string strings64g; // the same with debugging information and a COFF symbol table after the sections
    std::string error;
};
const Fixtures& GetFixtures();

// One line per resource: "type name language size", with texts in single quotes; the type and name of
// wrestool's form "--type=.. --name=.. --language=..".
struct ListedResource {
    std::string type, name;
    unsigned language = 0;
    unsigned long size = 0;
    unsigned long offset = 0;
    bool operator==(const ListedResource&) const = default;
};
std::vector<ListedResource> ListWithWrestool(const std::string& path, bool& ok);
std::vector<ListedResource> ListWithReader(const peres::CPeImage& image);
std::string Describe(const ListedResource& r);

// Writes `bytes` to `path` and reads the module back from that file for its resources: it must be the
// module read from the bytes, with the same refusal or the same resources and data bytes. Returns the
// first difference, empty when there is none.
std::string CompareFileRead(const std::vector<std::uint8_t>& bytes, const std::string& path);

// The Windows modules of the installed wine, sorted by name (empty when wine is missing).
std::vector<std::string> WineModules();

} // namespace petest
