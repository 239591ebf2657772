#pragma once
// Windows modules built from fixture scripts by the outside tools, and the parser plug-in registered in
// a registry of the test's own, for tests that import real modules through the plug-in.
#include <memory>
#include <string>

class CTempDir;

// Compiles the fixture script `script` (a path below tests/fixtures, or an absolute path) into the 64-bit DLL
// `folder`/`moduleName` with mingw-w64 windres and gcc; "" when the tools are missing or a step fails.
std::string BuildFixtureModule(const std::string& script, const std::string& folder,
                               const std::string& moduleName);

// While it lives, the process-wide registry is a temporary one in which the parser plug-in of the
// build folder is registered (by the build's registration tool); the old registry comes back after.
class CRegisteredPlugin {
public:
    explicit CRegisteredPlugin(const std::string& pluginFileName);
    ~CRegisteredPlugin();
    CRegisteredPlugin(const CRegisteredPlugin&) = delete;
    CRegisteredPlugin& operator=(const CRegisteredPlugin&) = delete;
    bool IsRegistered() const { return m_registered; }
    // What the registration tool printed when it failed.
    const std::string& GetLog() const { return m_log; }

private:
    std::unique_ptr<CTempDir> m_folder;
    std::string m_oldConfig;
    bool m_hadConfig = false;
    bool m_registered = false;
    std::string m_log;
};
