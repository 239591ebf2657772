#pragma once
// Messages of the script reader and lexer to the output panes.
#include <string>

// Severity of a parse message: 0 Note, 1 Warning, 2 Alert, 3 Error, 4 Bug, 5 none.
enum ParseSeverity { sevNote = 0, sevWarning = 1, sevAlert = 2, sevError = 3, sevBug = 4, sevPlain = 5 };

// Where a message points: a file and the span of the text it is about.
struct CParseLocation {
    std::string file;
    int startLine = 0, startChar = 0, endLine = 0, endChar = 0;
};

// Adds a message with its severity prefix to the Parse Errors pane, with a row for the location when
// one is given.
void ReportParseMessage(const std::string& text, int severity, const CParseLocation* location = nullptr);
// Appends a row to the Log pane.
void LogParseMessage(const std::string& text);
// printf-style formatting into a std::string.
std::string FormatParseText(const char* format, ...) __attribute__((format(printf, 1, 2)));
