#pragma once
// The parts of a script text that a pseudo-translation copies unchanged: escape sequences (\n, \t, \a,
// \\, \", octal and hexadecimal numbers), a doubled quote, a doubled hotkey marker, and the format
// directives of printf (%s, %-10.3f, %I64d) and of FormatMessage (%1, %1!d!, %n, %%). An accent
// or a filler digit inside one would change what the compiled program shows, or stop the script from
// compiling.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CKeptSpan {
    std::size_t begin = 0, end = 0; // byte offsets, end exclusive
    bool operator==(const CKeptSpan&) const = default;
};

// The kept spans of `text`, written in `codePage`, in text order. In a double-byte code page a trail
// byte is never taken for the start of a span (0x5C, the backslash, is a trail byte in Shift-JIS).
std::vector<CKeptSpan> FindKeptSpans(std::string_view text, unsigned codePage);
