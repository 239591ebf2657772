#pragma once
// Severities and text formatting of the messages of the script reader and lexer.
#include <string>

// Severity of a parse message: 0 Note, 1 Warning, 2 Alert, 3 Error, 4 Bug, 5 none.
enum ParseSeverity { sevNote = 0, sevWarning = 1, sevAlert = 2, sevError = 3, sevBug = 4, sevPlain = 5 };

// printf-style formatting into a std::string.
std::string FormatParseText(const char* format, ...) __attribute__((format(printf, 1, 2)));
