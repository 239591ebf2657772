#pragma once
// The parser plug-in registered for a test suite that imports and exports modules through it.
#include <string>

namespace plugintest {

// The build folder (TRAMVIK_BUILD, set by ctest), where the plug-in and tramvik-regsvr are.
std::string BuildDir();

// Registers the plug-in into the registry file the process uses (its folder is made when missing and
// removed again by Unregister, which also restores TRAMVIK_CONFIG_HOME). False when the registration
// tool failed.
bool RegisterPlugin();
void UnregisterPlugin();

} // namespace plugintest
