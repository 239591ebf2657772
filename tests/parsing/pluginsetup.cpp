/*
 * Runs the registration tool against this process's registry folder for a test suite, and undoes
 * the setup afterwards. RegisterPlugin records the earlier state in the file's static variables
 * and UnregisterPlugin reads it back, so calls must come in pairs, in that order.
 */
#include "tests/parsing/pluginsetup.h"

#include <cstdlib>
#include <filesystem>

#include "platform/registry/registry.h"
#include "plugin/records/iparse.h"
#include "tests/support/tools.h"

namespace fs = std::filesystem;

namespace plugintest {

namespace {
bool s_madeFolder = false;
bool s_hadConfig = false;
std::string s_folder;
std::string s_oldConfig;
} // namespace

std::string BuildDir() {
    const char* build = std::getenv("TRAMVIK_BUILD");
    return build ? build : ".";
}

bool RegisterPlugin() {
    // The process keeps one registry store whose file is fixed when it is first used.
    const fs::path folder = fs::path(CRegistry::Instance().FilePath()).parent_path();
    // Checked before create_directories, since afterwards the folder would exist either way and
    // cleanup could not tell whether to delete it.
    s_madeFolder = !fs::exists(folder);
    s_folder = folder.string();
    fs::create_directories(folder);
    const char* old = std::getenv("TRAMVIK_CONFIG_HOME");
    // Keeps an unset variable apart from one set to an empty string; s_oldConfig is empty for
    // both.
    s_hadConfig = old != nullptr;
    s_oldConfig = old ? old : "";
    setenv("TRAMVIK_CONFIG_HOME", folder.c_str(), 1);
    const ToolRun run =
        RunWithTimeout({BuildDir() + "/tramvik-regsvr", "/s", BuildDir() + "/" + kParserPluginFileName});
    CRegistry::Instance().Reload();
    return run.exitCode == 0;
}

void UnregisterPlugin() {
    if (s_hadConfig)
        setenv("TRAMVIK_CONFIG_HOME", s_oldConfig.c_str(), 1);
    else
        unsetenv("TRAMVIK_CONFIG_HOME");
    if (s_madeFolder) {
        // With an error_code, remove_all reports a file system failure there instead of throwing
        // during teardown.
        std::error_code error;
        fs::remove_all(s_folder, error);
    }
}

} // namespace plugintest
