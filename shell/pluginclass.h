#pragma once
// The binary parser plug-in (kestrum.kpz) that the program loads through COM, and the registration
// tool, both installed beside the program.
#include "plugin/records/iparse.h"

inline constexpr CLSID kParserPluginClass = CLSID_ParserPlugin;
inline constexpr const char* kParserPluginFile = kParserPluginFileName;
inline constexpr const char* kRegistrationToolFile = "tramvik-regsvr";
