#pragma once
// The class of the binary parser plug-in (kestrum.kpz) that the program loads through COM.
#include "platform/com/com.h"

// {06776512-FF14-4B58-A501-77870E4048C9}, ProgID "VRQT".
inline constexpr CLSID kParserPluginClass = {
    0x06776512, 0xFF14, 0x4B58, {0xA5, 0x01, 0x77, 0x87, 0x0E, 0x40, 0x48, 0xC9}};
// The file name of the plug-in library, installed beside the program.
inline constexpr const char* kParserPluginFile = "kestrum.kpz";
// The registration tool, installed beside the program.
inline constexpr const char* kRegistrationToolFile = "tramvik-regsvr";
