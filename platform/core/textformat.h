#pragma once
// printf-style formatting into a std::string (the class library's CString::Format).
#include <cstdarg>
#include <string>

std::string FormatTextV(const char* format, va_list args);
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
