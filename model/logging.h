#pragma once
// How every part of the program reports: progress and count lines to the Log pane, parse problems
// with a severity and a file position to the Parse Errors pane, quality findings to the QA Errors pane.
// Each function has a form that takes the context of the command that reports, and reaches the output
// bar it was given; the forms without one reach the application context's. Without an output bar they
// do nothing.
#include <string>

#include "platform/core/win32types.h"

class CQaCounters;
class CRunContext;
class CTextPiece;
struct CResourceKey;

// Severity of a parse message; any value past sevBug shows without a prefix.
enum ParseSeverity : int {
    sevNote = 0,
    sevWarning = 1,
    sevAlert = 2,
    sevError = 3,
    sevBug = 4,
    sevPlain = 5
};

class CMessageSeverity {
public:
    explicit CMessageSeverity(ParseSeverity severity = sevPlain) : m_severity(severity) {}
    virtual ~CMessageSeverity() = default;
    ParseSeverity GetSeverity() const { return m_severity; }
    // The text that precedes a message of this severity ("Error: ", ...); empty for sevPlain and unknown
    // ones.
    std::string GetPrefix() const;

private:
    ParseSeverity m_severity;
};

// Adds a row to the Log pane with a copy of the key (which may be null); returns the new row's index
// (-1 when there is no output bar).
int LogMessage(const std::string& text, const CResourceKey* key = nullptr);
// The same for a text in the code page of a language (the pane shows it converted from that code page).
int LogMessage(const std::string& text, const CResourceKey* key, LCID lcid);
// The same with a fixed text from the string table ("%%" shows as "%").
int LogMessageId(UINT id, const CResourceKey* key = nullptr);
// Adds a prefixed message to the Parse Errors pane and, when a piece is given, a child row with the
// piece's location.
void ReportParseError(const std::string& text, ParseSeverity severity, const CTextPiece* piece = nullptr,
                      const CResourceKey* key = nullptr);
void ReportParseError(const std::string& text, ParseSeverity severity, const CTextPiece* piece,
                      const CResourceKey* key, LCID lcid);
void ReportParseErrorId(UINT id, ParseSeverity severity, const CTextPiece* piece = nullptr,
                        const CResourceKey* key = nullptr);
// Adds a quality finding to the QA Errors pane; at most five findings per resource type code (index 11
// for findings without a key) reach the pane in one run, the counters keep counting.
void ReportQaError(const std::string& text, const CResourceKey* key = nullptr);
// The same for a text in the code page of a language.
void ReportQaError(const std::string& text, const CResourceKey* key, LCID lcid);
// The same, counted in the counters of a QA run.
void ReportQaError(CQaCounters& counters, const std::string& text, const CResourceKey* key, LCID lcid);

// The same functions for a command that runs in a context of its own: the rows go to the context's
// output bar, and quality findings are counted in the context's counters.
int LogMessage(const CRunContext& run, const std::string& text, const CResourceKey* key = nullptr);
int LogMessage(const CRunContext& run, const std::string& text, const CResourceKey* key, LCID lcid);
int LogMessageId(const CRunContext& run, UINT id, const CResourceKey* key = nullptr);
void ReportParseError(const CRunContext& run, const std::string& text, ParseSeverity severity,
                      const CTextPiece* piece = nullptr, const CResourceKey* key = nullptr);
void ReportParseError(const CRunContext& run, const std::string& text, ParseSeverity severity,
                      const CTextPiece* piece, const CResourceKey* key, LCID lcid);
void ReportParseErrorId(const CRunContext& run, UINT id, ParseSeverity severity,
                        const CTextPiece* piece = nullptr, const CResourceKey* key = nullptr);
void ReportQaError(const CRunContext& run, const std::string& text, const CResourceKey* key = nullptr);
void ReportQaError(const CRunContext& run, const std::string& text, const CResourceKey* key, LCID lcid);
