#pragma once
// Texts moved between code pages whole: the page a language's texts are kept in, whether bytes are
// valid text of a page, and conversions that say when a character could not be carried over.
#include <string>
#include <string_view>

#include "platform/core/win32types.h"

namespace nls {

// The code page texts of `language` are kept in: its ANSI code page, or the system's for a language
// without one.
UINT TextCodePage(LCID language);

// True when `bytes` are whole characters of `codePage`: well-formed UTF-8 for CP_UTF8, no lead byte
// without its second byte in a double-byte page; every byte of a single-byte page.
bool IsValidText(UINT codePage, std::string_view bytes);

// `bytes` of `from` as bytes of `to` in `out`; false (and `out` as it was) when a character has no
// place in `to` or the bytes would not come back the same.
bool ConvertExactly(UINT from, UINT to, std::string_view bytes, std::string& out);
// `bytes` of `from` as bytes of `to`; a character `to` cannot hold becomes '?', and the result is then
// false. Equal pages copy the bytes.
bool Convert(UINT from, UINT to, std::string_view bytes, std::string& out);

} // namespace nls
