/*
 * Formats printf-style arguments into a string in two passes, one to measure and one to write; an
 * empty result or an error gives an empty string.
 */
#include "parsing/parsemessages.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string FormatParseText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up its argument list, so the writing pass needs another.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        out.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}
