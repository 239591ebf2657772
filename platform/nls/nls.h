#pragma once
// National-language support: the system's ANSI code page, lead-byte tests of the double-byte code
// pages, the table of known locales and conversion between code pages and UTF-16.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/win32types.h"

enum : UINT {
    CP_ACP = 0,      // the system's ANSI code page
    CP_OEMCP = 1,
    CP_UTF7 = 65000,
    CP_UTF8 = 65001,
};

namespace nls {

// The ANSI code page of the system the program behaves as. Defaults to 1252; the shell sets it from
// the profile value "System Code Page" at start-up.
UINT GetSystemCodePage();
void SetSystemCodePage(UINT codePage);

// Resolves CP_ACP (0) to the system code page; every other value is returned unchanged.
UINT ResolveCodePage(UINT codePage);

// True when `codePage` is one of the double-byte ANSI code pages (932, 936, 949, 950, 1361).
bool IsDbcsCodePage(UINT codePage);

} // namespace nls

// True when `byte` starts a two-byte character in `codePage` (CP_ACP: the system code page).
// Always false for single-byte code pages.
bool IsDBCSLeadByteEx(UINT codePage, BYTE byte);
// The same test on the system code page.
bool IsDBCSLeadByte(BYTE byte);
