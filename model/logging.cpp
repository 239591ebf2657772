#include "model/logging.h"

#include "model/qacounters.h"
#include "model/resourcekey.h"
#include "model/textpiece.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// A string-table text formatted without arguments: "%%" shows as "%".
std::string FormatWithoutArguments(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return out;
}

} // namespace

std::string CMessageSeverity::GetPrefix() const {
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

int LogMessage(const std::string& text, const CResourceKey* key) {
    COutputSink* sink = AfxGetAppContext()->GetOutputSink();
    return sink ? sink->AddLine(OutputPane::Log, text, key) : -1;
}

int LogMessage(const std::string& text, const CResourceKey* key, LCID lcid) {
    COutputSink* sink = AfxGetAppContext()->GetOutputSink();
    return sink ? sink->AddLineIn(OutputPane::Log, text, key, lcid) : -1;
}

int LogMessageId(UINT id, const CResourceKey* key) {
    return LogMessage(FormatWithoutArguments(LoadResString(id)), key);
}

void ReportParseError(const std::string& text, ParseSeverity severity, const CTextPiece* piece,
                      const CResourceKey* key) {
    COutputSink* sink = AfxGetAppContext()->GetOutputSink();
    if (!sink) return;
    std::string message = CMessageSeverity(severity).GetPrefix() + text;
    if (piece) {
        std::string location = piece->GetLocationText();
        sink->AddMessage(OutputPane::ParseErrors, message, &location, key);
    } else {
        sink->AddMessage(OutputPane::ParseErrors, message, nullptr, key);
    }
}

void ReportParseError(const std::string& text, ParseSeverity severity, const CTextPiece* piece,
                      const CResourceKey* key, LCID lcid) {
    COutputSink* sink = AfxGetAppContext()->GetOutputSink();
    if (!sink) return;
    std::string message = CMessageSeverity(severity).GetPrefix() + text;
    std::string location = piece ? piece->GetLocationText() : std::string();
    sink->AddMessageIn(OutputPane::ParseErrors, message, piece ? &location : nullptr, key, lcid);
}

void ReportParseErrorId(UINT id, ParseSeverity severity, const CTextPiece* piece, const CResourceKey* key) {
    ReportParseError(FormatWithoutArguments(LoadResString(id)), severity, piece, key);
}

void ReportQaError(const std::string& text, const CResourceKey* key) {
    COutputSink* sink = AfxGetAppContext()->GetOutputSink();
    if (!sink) return;
    if (!GetQaCounters()->Count(key)) return;
    sink->AddLine(OutputPane::QaErrors, text, key);
}

void ReportQaError(const std::string& text, const CResourceKey* key, LCID lcid) {
    ReportQaError(*GetQaCounters(), text, key, lcid);
}

void ReportQaError(CQaCounters& counters, const std::string& text, const CResourceKey* key, LCID lcid) {
    COutputSink* sink = AfxGetAppContext()->GetOutputSink();
    if (!sink) return;
    if (!counters.Count(key)) return;
    sink->AddLineIn(OutputPane::QaErrors, text, key, lcid);
}
