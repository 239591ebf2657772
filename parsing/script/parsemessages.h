#pragma once
// Severities and text formatting of the messages of the script reader and lexer.
#include <string>

#include "model/logging.h" // ParseSeverity

// printf-style formatting into a std::string.
std::string FormatParseText(const char* format, ...) __attribute__((format(printf, 1, 2)));
