/*
 * Formats printf-style message text into a std::string by handing its variable arguments to
 * FormatTextV.
 */
#include "parsing/script/parsemessages.h"

#include <cstdarg>

#include "platform/core/textformat.h"

std::string FormatParseText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatTextV(format, args);
    va_end(args);
    return out;
}
