/*
 * Formats in two passes: the first only measures the result, the second writes it into a buffer of
 * that size.
 */
#include "platform/core/textformat.h"

#include <cstdio>
#include <vector>

std::string FormatTextV(const char* format, va_list args) {
    va_list copy;
    // Each pass uses up its argument list, so the measuring pass gets a copy.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    // A formatting error (negative) and an empty result both give an empty string.
    if (n > 0) {
        // One more for the terminating zero, which the result leaves out.
        std::vector<char> buffer(std::size_t(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        out.assign(buffer.data(), std::size_t(n));
    }
    return out;
}

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatTextV(format, args);
    va_end(args);
    return out;
}
