/*
 * Builds resource-only DLLs with outside tools and swaps the process-wide registry for a temporary
 * one. BuildFixtureModule chains two commands through Step, while CRegisteredPlugin changes the
 * environment first, then reopens the registry, runs the registration tool and reloads; its
 * destructor undoes the change in the same order.
 */
#include "tests/support/testmodules.h"

#include <cstdlib>
#include <filesystem>

#include "platform/registry/registry.h"
#include "tests/support/fakes.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace {

constexpr int kToolSeconds = 120;

std::string BuildFolder() {
    const char* build = std::getenv("TRAMVIK_BUILD");
    return build ? build : ".";
}

bool Step(const std::vector<std::string>& argv) {
    return RunWithTimeout(argv, kToolSeconds, {}, {}, true).exitCode == 0;
}

} // namespace

std::string BuildFixtureModule(const std::string& script, const std::string& folder,
                               const std::string& moduleName) {
    const std::string windres = FindTool("x86_64-w64-mingw32-windres");
    const std::string gcc = FindTool("x86_64-w64-mingw32-gcc");
    if (windres.empty() || gcc.empty()) return {};
    const std::string source = fs::path(script).is_absolute() ? script : FixturePath(script);
    const std::string base = folder + "/" + moduleName;
    const std::string module = base;
    // The script's own folder is on the include path, so files it names relative to itself are
    // found.
    if (!Step({windres, "-I", fs::path(source).parent_path().string(), source, "-O", "coff", "-o",
               base + ".o"}))
        return {};
    // The module holds resources and no code, hence no standard libraries and no entry point.
    if (!Step({gcc, "-shared", "-nostdlib", "-Wl,--entry=0", "-o", module, base + ".o"})) return {};
    return fs::exists(module) ? module : std::string();
}

CRegisteredPlugin::CRegisteredPlugin(const std::string& pluginFileName)
    : m_folder(std::make_unique<CTempDir>()) {
    const char* old = std::getenv("TRAMVIK_CONFIG_HOME");
    m_hadConfig = old != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (old) m_oldConfig = old;
    setenv("TRAMVIK_CONFIG_HOME", m_folder->Path().c_str(), 1);
    // The process-wide store may be open on another file already (whichever test ran first).
    CRegistry::Instance().Open(CRegistry::DefaultFilePath());
    const ToolRun run =
        RunWithTimeout({BuildFolder() + "/tramvik-regsvr", "/s", BuildFolder() + "/" + pluginFileName},
                       kToolSeconds, {}, {}, true);
    m_registered = run.exitCode == 0;
    m_log = run.out;
    // The tool is a separate process, so its changes reach this one only by reading again.
    CRegistry::Instance().Reload();
}

CRegisteredPlugin::~CRegisteredPlugin() {
    if (m_hadConfig)
        setenv("TRAMVIK_CONFIG_HOME", m_oldConfig.c_str(), 1);
    else
        unsetenv("TRAMVIK_CONFIG_HOME");
    // Runs before m_folder is destroyed, so the registry leaves the temporary folder while that
    // still exists.
    CRegistry::Instance().Open(CRegistry::DefaultFilePath());
}
