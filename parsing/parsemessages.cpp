#include "parsing/parsemessages.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/core/appcontext.h"

namespace {
const char* SeverityPrefix(int severity) {
    switch (severity) {
    case sevNote: return "Note: ";
    case sevWarning: return "Warning: ";
    case sevAlert: return "Alert: ";
    case sevError: return "Error: ";
    case sevBug: return "Bug: ";
    default: return "";
    }
}
} // namespace

void ReportParseMessage(const std::string& text, int severity, const CParseLocation* location) {
    COutputSink* sink = AfxGetAppContext()->GetOutputSink();
    if (!sink)
        return;
    std::string row = SeverityPrefix(severity) + text;
    if (location) {
        std::string where = location->file + "(" + std::to_string(location->startLine) + "," +
                            std::to_string(location->startChar) + ")";
        sink->AddMessage(OutputPane::ParseErrors, row, &where, nullptr);
    } else {
        sink->AddMessage(OutputPane::ParseErrors, row, nullptr, nullptr);
    }
}

void LogParseMessage(const std::string& text) {
    if (COutputSink* sink = AfxGetAppContext()->GetOutputSink())
        sink->AddLine(OutputPane::Log, text, nullptr);
}

std::string FormatParseText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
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
