#pragma once
// How every part of the program reports: progress and count lines to the Log pane, parse problems
// with a severity and a file position to the Parse Errors pane, quality findings to the QA Errors pane.
// Each function takes the context of the command that reports and reaches the output bar it was given;
// without an output bar it does nothing.
#include <string>

#include "platform/core/win32types.h"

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

// Adds a row to the Log pane of the context's output bar with a copy of the key (which may be null);
// returns the new row's index (-1 when the context has no output bar). The second form takes a text in
// the code page of a language (the pane shows it converted from that code page); LogMessageId a fixed
// text from the string table ("%%" shows as "%").
int LogMessage(const CRunContext& run, const std::string& text, const CResourceKey* key = nullptr);
int LogMessage(const CRunContext& run, const std::string& text, const CResourceKey* key, LCID lcid);
int LogMessageId(const CRunContext& run, UINT id, const CResourceKey* key = nullptr);
// Adds a prefixed message to the Parse Errors pane and, when a piece is given, a child row with the
// piece's location.
void ReportParseError(const CRunContext& run, const std::string& text, ParseSeverity severity,
                      const CTextPiece* piece = nullptr, const CResourceKey* key = nullptr);
void ReportParseError(const CRunContext& run, const std::string& text, ParseSeverity severity,
                      const CTextPiece* piece, const CResourceKey* key, LCID lcid);
void ReportParseErrorId(const CRunContext& run, UINT id, ParseSeverity severity,
                        const CTextPiece* piece = nullptr, const CResourceKey* key = nullptr);
// Adds a quality finding to the QA Errors pane, counted in the context's counters: at most five findings
// per resource type code (index 11 for findings without a key) reach the pane in one run, the counters
// keep counting.
void ReportQaError(const CRunContext& run, const std::string& text, const CResourceKey* key = nullptr);
void ReportQaError(const CRunContext& run, const std::string& text, const CResourceKey* key, LCID lcid);
