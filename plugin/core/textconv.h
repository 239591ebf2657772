#pragma once
// Text conversion of the plug-in's codecs: record texts are bytes in the ANSI code page of the record's
// language, resource texts are UTF-16.
#include <cstddef>
#include <string>

#include "platform/core/win32types.h"

namespace kestrum {

// The default ANSI code page of a language (LANGID in the low 16 bits); 0 when the language has none,
// which the conversions take as the system's ANSI code page.
UINT AnsiCodePageOf(DWORD language);

// UTF-16 units to code-page bytes; characters the code page cannot hold become '?'.
std::string WideToAnsi(const char16_t* units, std::size_t count, UINT codePage);
// Code-page bytes to UTF-16; bytes the code page leaves undefined map one-to-one.
std::u16string AnsiToWide(const std::string& text, UINT codePage);

} // namespace kestrum
