/*
 * Turns report calls into rows on the output sink that a run context supplies. The public
 * functions fetch the sink, the file table or the QA counters from the context and hand them to
 * file-local helpers, which check for a null sink and choose the pane. The overloads with an LCID
 * take the same route but end in the sink's "In" methods. The functions taking a string id load
 * the text, reduce doubled percent signs and then join the plain text overload.
 */
#include "model/logging.h"

#include "model/qacounters.h"
#include "model/resourcekey.h"
#include "model/runcontext.h"
#include "model/textpiece.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// A string-table text formatted without arguments: "%%" shows as "%".
std::string FormatWithoutArguments(const std::string& text) {
    // Of a "%%" pair the first sign is copied and the index steps over the second, so "50%% done"
    // gives "50% done" and "%%%" gives "%%". A single sign stays as it is.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return out;
}

int AddLogLine(COutputSink* sink, const std::string& text, const CResourceKey* key) {
    return sink ? sink->AddLine(OutputPane::Log, text, key) : -1;
}

int AddLogLineIn(COutputSink* sink, const std::string& text, const CResourceKey* key, LCID lcid) {
    return sink ? sink->AddLineIn(OutputPane::Log, text, key, lcid) : -1;
}

void AddParseError(COutputSink* sink, const CFileTable& files, const std::string& text,
                   ParseSeverity severity, const CTextPiece* piece, const CResourceKey* key) {
    // Leaving here also spares the string-table lookup for the prefix and the work on the
    // location.
    if (!sink) return;
    std::string message = CMessageSeverity(severity).GetPrefix() + text;
    std::string location = piece ? piece->GetLocationText(files) : std::string();
    // The pointer tells "no piece" (null, no location row) from a piece whose location text
    // happens to be empty.
    sink->AddMessage(OutputPane::ParseErrors, message, piece ? &location : nullptr, key);
}

void AddParseErrorIn(COutputSink* sink, const CFileTable& files, const std::string& text,
                     ParseSeverity severity, const CTextPiece* piece, const CResourceKey* key, LCID lcid) {
    if (!sink) return;
    std::string message = CMessageSeverity(severity).GetPrefix() + text;
    std::string location = piece ? piece->GetLocationText(files) : std::string();
    sink->AddMessageIn(OutputPane::ParseErrors, message, piece ? &location : nullptr, key, lcid);
}

void AddQaError(COutputSink* sink, CQaCounters& counters, const std::string& text, const CResourceKey* key) {
    // Count both records the finding and decides whether it may be shown, so it must run once per
    // finding. The sink is tested first: without one, nothing is counted.
    if (!sink || !counters.Count(key)) return;
    sink->AddLine(OutputPane::QaErrors, text, key);
}

void AddQaErrorIn(COutputSink* sink, CQaCounters& counters, const std::string& text, const CResourceKey* key,
                  LCID lcid) {
    if (!sink || !counters.Count(key)) return;
    sink->AddLineIn(OutputPane::QaErrors, text, key, lcid);
}

} // namespace

std::string CMessageSeverity::GetPrefix() const {
    // Values outside the listed severities fall to the default, so their message text appears
    // bare.
    switch (m_severity) {
    case sevNote:
        return LoadResString(IDS_PREFIX_NOTE);
    case sevWarning:
        return LoadResString(IDS_PREFIX_WARNING);
    case sevAlert:
        return LoadResString(IDS_PREFIX_ALERT);
    case sevError:
        return LoadResString(IDS_PREFIX_ERROR);
    case sevBug:
        return LoadResString(IDS_PREFIX_BUG);
    default:
        return std::string();
    }
}

int LogMessage(const CRunContext& run, const std::string& text, const CResourceKey* key) {
    return AddLogLine(run.Output(), text, key);
}

int LogMessage(const CRunContext& run, const std::string& text, const CResourceKey* key, LCID lcid) {
    return AddLogLineIn(run.Output(), text, key, lcid);
}

int LogMessageId(const CRunContext& run, UINT id, const CResourceKey* key) {
    // Only texts loaded by id have "%%" reduced; text passed in by a caller is logged unchanged.
    return LogMessage(run, FormatWithoutArguments(LoadResString(id)), key);
}

void ReportParseError(const CRunContext& run, const std::string& text, ParseSeverity severity,
                      const CTextPiece* piece, const CResourceKey* key) {
    AddParseError(run.Output(), run.Files(), text, severity, piece, key);
}

void ReportParseError(const CRunContext& run, const std::string& text, ParseSeverity severity,
                      const CTextPiece* piece, const CResourceKey* key, LCID lcid) {
    AddParseErrorIn(run.Output(), run.Files(), text, severity, piece, key, lcid);
}

void ReportParseErrorId(const CRunContext& run, UINT id, ParseSeverity severity, const CTextPiece* piece,
                        const CResourceKey* key) {
    ReportParseError(run, FormatWithoutArguments(LoadResString(id)), severity, piece, key);
}

void ReportQaError(const CRunContext& run, const std::string& text, const CResourceKey* key) {
    AddQaError(run.Output(), run.QaCounters(), text, key);
}

void ReportQaError(const CRunContext& run, const std::string& text, const CResourceKey* key, LCID lcid) {
    AddQaErrorIn(run.Output(), run.QaCounters(), text, key, lcid);
}
