/*
 * Moves glossary units to and from text files. Export reads the run's export settings once, has
 * each field turn a unit into its value, gathers the records in a buffer and commits the file at
 * the end. Reading goes the other way: lines are cut by marker or by delimiter, each piece goes to
 * its field, and the finished unit passes through AddReadUnit and AddUnit. The preview cuts lines
 * with the same helpers but fills rows of strings. Both work from the format, path, lists and
 * separators held in members, so TakeImportSettings has to run first.
 */
#include "project/glossary.h"

#include <chrono>
#include <string_view>
#include <vector>

#include "model/logging.h"
#include "model/runcontext.h"
#include "parsing/script/parseexceptions.h"
#include "parsing/script/parsemessages.h"
#include "parsing/script/rcfile.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

// Progress of the export goes out at most this often.
constexpr std::chrono::milliseconds kProgressInterval(33);
// The export hands its text to the file in pieces of about this size.
constexpr std::size_t kWriteChunk = 64 * 1024;

// Posts the export's progress to the current progress dialog, at most once per interval.
class CExportProgress {
public:
    explicit CExportProgress(const CRunContext& run) : m_sink(run.Progress()) {}
    void Begin() {
        if (!m_sink) return;
        m_sink->PostStatus(IDS_CREATING_EXPORT_FILE);
        m_sink->PumpMessages(1);
    }
    // `done` of `total` units visited; `last`: the final post, which always goes out.
    void Step(std::size_t done, std::size_t total, bool last = false) {
        if (!m_sink) return;
        const auto now = std::chrono::steady_clock::now();
        // The first call has no earlier post to measure from, so m_posted is tested before m_last
        // is used. `last` skips the wait so that the closing 100 percent is posted.
        if (!last && m_posted && now - m_last < kProgressInterval) return;
        m_posted = true;
        m_last = now;
        // With no units the division would be by zero, so the result is 100. Otherwise the
        // percentage is rounded down: 1 of 3 gives 33.
        m_sink->PostProgress(total ? static_cast<int>(done * 100 / total) : 100);
        m_sink->PumpMessages(1);
    }

private:
    CProgressSink* m_sink;
    bool m_posted = false;
    std::chrono::steady_clock::time_point m_last;
};

std::string TrimmedSpaces(std::string_view text) {
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return std::string();
    const std::size_t e = text.find_last_not_of(" \t");
    return std::string(text.substr(b, e - b + 1));
}

// An empty `part` never matches. CLineCutter depends on this: without a qualifier it must not
// enter TakeQualified, and an empty delimiter must not match at each position. The size test comes
// first because compare throws when `at` lies past the end.
bool StartsWith(std::string_view text, std::size_t at, std::string_view part) {
    return !part.empty() && text.size() >= at + part.size() && text.compare(at, part.size(), part) == 0;
}

// Each field not yet taken in this record, in list order, looks for its marker in the line; a field that
// finds it takes what follows the marker, and later fields search only that rest.
template <class Take>
void TakeMarkedValues(std::string_view rest, const std::vector<std::string>& markers,
                      std::vector<bool>& taken, Take take) {
    for (std::size_t i = 0; i < markers.size(); ++i) {
        // A field takes at most one value per record. Fields that share a marker are therefore
        // filled in list order: the first line with that marker goes to the first field, the next
        // such line to the second.
        if (taken[i]) continue;
        const std::size_t at = rest.find(markers[i]);
        if (at == std::string_view::npos) continue;
        // The value is all that follows the marker, later markers included: with markers <A> and
        // <B>, the line <A>1<B>2 gives the first field 1<B>2 and the second 2.
        rest.remove_prefix(at + markers[i].size());
        take(i, std::string(rest));
        taken[i] = true;
    }
}

// The next value of a delimited line, taken from `rest`. A value opening with the qualifier runs to
// the closing qualifier that stands before the delimiter or the line end (a doubled closing qualifier
// is part of the text); any other value runs to the delimiter and loses a qualifier around it. Once
// the line is used up every later value is "".
class CLineCutter {
public:
    // `keepLast`: a value that runs to the end of the line keeps its qualifier (the preview shows it).
    CLineCutter(std::string_view line, std::string delimiter, int qualifierIndex, bool keepLast = false)
        : m_rest(line), m_delimiter(std::move(delimiter)), m_qualifierIndex(qualifierIndex),
          m_open(GetQualifierText(qualifierIndex, true)), m_close(GetQualifierText(qualifierIndex, false)),
          m_keepLast(keepLast) {}

    std::string Next() {
        if (m_usedUp) return std::string();
        std::string value;
        if (m_keepLast && (m_delimiter.empty() || m_rest.find(m_delimiter) == std::string_view::npos)) {
            value = std::string(m_rest);
            m_rest = std::string_view();
            m_usedUp = true;
            return value;
        }
        // The qualified form is tried first so that a delimiter between qualifiers stays text:
        // with comma and double quote, "a,b",c gives a,b and then c. When no fitting closing
        // qualifier is found, TakeQualified leaves m_rest alone and the plain cut below applies.
        if (StartsWith(m_rest, 0, m_open) && TakeQualified(value)) return value;
        // Searching for an empty delimiter would succeed at position 0 and yield empty values
        // without end, so it is treated as not found and the whole line becomes one value.
        const std::size_t at = m_delimiter.empty() ? std::string_view::npos : m_rest.find(m_delimiter);
        if (at == std::string_view::npos) {
            value = std::string(m_rest);
            m_rest = std::string_view();
            m_usedUp = true;
        } else {
            value = std::string(m_rest.substr(0, at));
            // A delimiter at the very end leaves an empty rest without setting m_usedUp: the line
            // a, gives a, then an empty value from the branch above, which marks the line as used
            // up.
            m_rest.remove_prefix(at + m_delimiter.size());
        }
        return StripQualifier(value, m_qualifierIndex);
    }

private:
    bool TakeQualified(std::string& value) {
        std::size_t p = m_open.size();
        while ((p = m_rest.find(m_close, p)) != std::string_view::npos) {
            const std::size_t after = p + m_close.size();
            // The pair is stepped over and stays doubled in the value: for "a""b",c the search
            // meets the pair at positions 2 and 3, goes on at 4, stops at 5 before the comma and
            // returns a""b.
            if (StartsWith(m_rest, after, m_close)) {
                p = after + m_close.size();
                continue;
            }
            const bool atEnd = after == m_rest.size();
            if (atEnd || StartsWith(m_rest, after, m_delimiter)) {
                value = std::string(m_rest.substr(m_open.size(), p - m_open.size()));
                if (atEnd) {
                    m_rest = std::string_view();
                    m_usedUp = true;
                } else {
                    m_rest.remove_prefix(after + m_delimiter.size());
                }
                return true;
            }
            p = after;
        }
        return false;
    }

    // A view into the caller's line, which has to stay alive and unchanged while the cutter is in
    // use; the readers fetch the next line only after their last Next.
    std::string_view m_rest;
    std::string m_delimiter;
    int m_qualifierIndex;
    std::string m_open;
    std::string m_close;
    bool m_keepLast;
    bool m_usedUp = false;
};

} // namespace

CGlossary::CGlossary(LCID sourceLcid, LCID targetLcid, const CSettingsReader* exportSettings)
    : m_exportSettings(exportSettings) {
    SetLanguages(sourceLcid, targetLcid);
    // A virtual call from a constructor: this class's version runs, even while an object of a
    // derived class is being built.
    ResetFileName();
}

bool CGlossary::Open(const std::string&, CFileTable&, std::string&) {
    return true;
}

bool CGlossary::Create(const std::string&, CFileTable&, std::string&) {
    return true;
}

void CGlossary::ResetFileName() {
    m_format = GlossaryTermbase;
    m_defaultFileName = LoadResString(IDS_GLOSSARY_DEFAULT_FILE_NAME);
}

bool CGlossary::AddUnit(const CLeverageUnit& unit) {
    if (unit.GetSourceForm().IsEmpty()) return false;
    if (unit.HasTranslation()) {
        if (!HasLanguagesOf(unit, false)) return false;
        CLeverageMemory::AddUnit(unit);
        return true;
    }
    if (!IsSwitchOn(m_exportSettings, switches::GlossaryExport::IncludeUntranslated)) return false;
    CLeverageUnit copy(unit);
    copy.SetTargetText(CCodePageString(unit.GetSourcePiece().GetText(), GetTargetLcid()));
    copy.SetTargetFileKey(unit.GetSourcePiece().GetFileKey());
    // Checked only now, on the copy, because by this point its target text carries the glossary's
    // target language.
    if (!HasLanguagesOf(copy, false)) return false;
    CLeverageMemory::AddUnit(copy);
    return true;
}

// ---- export ----

std::vector<std::string> CGlossary::GetMarkers(const CQuoralexFieldList& fields,
                                               const CProjectInfo* languages) {
    // Position i belongs to field i. WriteQuoralexRecord and TakeMarkedValues index by that
    // position, so the markers must be built again when the field list changes.
    std::vector<std::string> markers;
    markers.reserve(fields.size());
    for (const CQuoralexField& field : fields)
        markers.push_back(field.GetMarker(languages));
    return markers;
}

std::string CGlossary::WriteQuoralexRecord(const CLeverageUnit& unit, CQuoralexFieldList& fields,
                                           const std::vector<std::string>& markers,
                                           const GlossaryValueOptions& options, const CFileTable& files) {
    std::string record = "**\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // GetValue must run before IsEmptyMarked, because it sets or clears the mark for this
        // unit. A marked field loses its whole line, while an empty but unmarked value, such as
        // that of a unit with no target file, still writes its marker.
        std::string value = fields[i].GetValue(unit, options, files);
        if (fields[i].IsEmptyMarked()) continue;
        record += markers[i];
        record += value;
        record += '\n';
    }
    return record;
}

std::string CGlossary::WriteDelimitedRecord(const CLeverageUnit& unit, CGlossaryFieldList& fields,
                                            const std::string& delimiter, const GlossaryValueOptions& options,
                                            const CFileTable& files) {
    std::string record;
    const std::size_t count = fields.size();
    for (std::size_t i = 0; i < count; ++i) {
        CGlossaryField& field = fields[i];
        std::string value = field.GetValue(unit, options, files);
        if (field.IsEmptyMarked()) continue;
        record += value;
        // With the line-feed delimiter the last value gets one too, so the closing line feed makes
        // an empty line that ends the record: values a and b give a, b and an empty line. With a
        // comma they give the single line a,b.
        if (i + 1 < count || delimiter == "\n") record += delimiter;
    }
    record += '\n';
    return record;
}

int CGlossary::Export(const CRunContext& run, const std::string& path) {
    CExportProgress progress(run);
    progress.Begin();
    // Read once, so each record of an export follows the same settings. Not const, because
    // GetValue stores the empty mark in the fields.
    GlossaryExportSettings settings = GlossaryExportSettings::FromSettings(run.Settings());
    const GlossaryValueOptions options = settings.ValueOptions();
    const std::string delimiter = GetDelimiterText(settings.delimiterIndex);
    const std::vector<std::string> markers = GetMarkers(settings.quoralexFields, run.Project());
    int count = 0;
    try {
        CRCFile file(run, path, CRCFile::Replacing{});
        const std::size_t total = GetUnits().GetCount();
        std::size_t visited = 0;
        std::string text;
        for (const CLeverageUnit& unit : GetUnits()) {
            progress.Step(visited++, total);
            // AddUnit made a similar choice when the unit came in, but by the settings the
            // glossary was built with and as they stood then; this test follows the run's settings
            // now.
            if (!settings.includeUntranslated && !unit.HasTranslation()) continue;
            if (settings.format == GlossaryTermbase)
                text += WriteQuoralexRecord(unit, settings.quoralexFields, markers, options, run.Files());
            else if (settings.format == GlossaryDelimited)
                text += WriteDelimitedRecord(unit, settings.customFields, delimiter, options, run.Files());
            else
                continue;
            ++count;
            if (text.size() >= kWriteChunk) {
                file.WriteString(text);
                text.clear();
            }
        }
        file.WriteString(text);
        progress.Step(total, total, true);
        std::string error;
        // Commit comes after the last write, since it puts the finished file in place. Its failure
        // is logged here, unlike the exceptions caught below.
        if (!file.Commit(error)) {
            LogMessage(run, FormatParseText(LoadResString(IDS_SCRIPT_OUTPUT_NOT_OPENED).c_str(), path.c_str(),
                                            error.c_str()));
            return -1;
        }
    } catch (const CParseFileException&) {
        return -1; // reported by the file
    }
    const UINT done =
        settings.format == GlossaryTermbase ? IDS_PROJECT_EXPORTED_AS_GLOSSARY : IDS_GLOSSARY_SAVED_AS;
    LogMessage(run, FormatParseText(LoadResString(done).c_str(), path.c_str()));
    return count;
}

// ---- reading ----

void CGlossary::TakeImportSettings(const GlossaryImportSettings& settings) {
    m_quoralexFields = settings.quoralexFields;
    m_customFields = settings.customFields;
    m_format = settings.format;
    m_filePath = settings.filePath;
    m_delimiterIndex = settings.delimiterIndex;
    m_qualifierIndex = settings.qualifierIndex;
}

bool CGlossary::ReadFile(const CRunContext& run) {
    try {
        CRCFile file(run, m_filePath, true);
        if (m_format == GlossaryTermbase)
            ReadQuoralexRecords(file, run.Project(), run.Files());
        else if (m_format == GlossaryDelimited)
            ReadDelimitedRecords(file, run.Files());
        return true;
    } catch (const CParseFileException& e) {
        if (CPrompts* prompts = run.Prompts())
            prompts->MessageBox(FormatParseText(LoadResString(IDS_SCRIPT_INPUT_NOT_OPENED).c_str(),
                                                m_filePath.c_str(), e.GetErrorText().c_str()),
                                MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

void CGlossary::AddReadUnit(const CLeverageUnit& unit) {
    // AddUnit alone is not enough: while untranslated items are included it would fill in the
    // source text as target, and the unit would enter the glossary as translated.
    if (unit.HasTranslation()) AddUnit(unit);
}

void CGlossary::ReadQuoralexRecords(CRCFile& file, const CProjectInfo* project, CFileTable& files) {
    const std::vector<std::string> markers = GetMarkers(m_quoralexFields, project);
    const GlossaryLanguages languages = Languages();
    std::vector<bool> taken(markers.size(), false);
    CLeverageUnit unit;
    bool inRecord = false;
    std::string line;
    while (file.ReadLine(line)) {
        // A record has no closing line: it ends at the next "**" or at the end of the file, which
        // is why a unit is added here and once more after the loop.
        if (TrimmedSpaces(line) == "**") {
            if (inRecord) AddReadUnit(unit);
            unit = CLeverageUnit();
            inRecord = true;
            // Without this reset, fields filled in the previous record would be passed over in the
            // new one.
            taken.assign(markers.size(), false);
        }
        if (!inRecord) continue; // lines before the first record have no unit to go to
        TakeMarkedValues(line, markers, taken, [&](std::size_t field, std::string value) {
            m_quoralexFields[field].SetUnitValue(unit, value, languages, files);
        });
    }
    if (inRecord) AddReadUnit(unit);
}

void CGlossary::ReadDelimitedRecords(CRCFile& file, CFileTable& files) {
    const std::string delimiter = GetDelimiterText(m_delimiterIndex);
    const GlossaryLanguages languages = Languages();
    std::string line;
    while (file.ReadLine(line)) {
        CLeverageUnit unit;
        if (delimiter == "\n") {
            // One line per field; the line after them (the empty line that ends a record) is dropped.
            bool more = true;
            for (const CGlossaryField& field : m_customFields) {
                field.SetUnitValue(unit, more ? StripQualifier(line, m_qualifierIndex) : std::string(),
                                   languages, files);
                // The next line is fetched after the last field too: with two fields, the lines a,
                // b and an empty one are consumed, and the outer loop starts at the following
                // record. If the file ends early, the remaining fields get empty texts.
                if (more && !file.ReadLine(line)) {
                    more = false;
                    line.clear();
                }
            }
        } else {
            // Next must be called once per field in list order, fixed fields included, to keep
            // columns and fields in step.
            CLineCutter cutter(line, delimiter, m_qualifierIndex);
            for (const CGlossaryField& field : m_customFields)
                field.SetUnitValue(unit, cutter.Next(), languages, files);
        }
        AddReadUnit(unit);
    }
}

std::vector<std::vector<std::string>> CGlossary::ReadPreviewRows(const CRunContext& run) const {
    CRCFile file(run, m_filePath, true);
    if (m_format == GlossaryTermbase) return PreviewQuoralexRecords(file, run.Project());
    if (m_format == GlossaryDelimited) return PreviewDelimitedRecords(file);
    return {};
}

std::vector<std::vector<std::string>> CGlossary::PreviewQuoralexRecords(CRCFile& file,
                                                                        const CProjectInfo* project) const {
    const std::vector<std::string> markers = GetMarkers(m_quoralexFields, project);
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> taken;
    std::string line;
    while (file.ReadLine(line)) {
        if (rows.size() > kPreviewRecords) break; // the row after the last shown record stays empty
        if (TrimmedSpaces(line) == "**") {
            rows.emplace_back(markers.size());
            taken.assign(markers.size(), false);
        }
        // `taken` has no elements until the first "**", so earlier lines must not reach
        // TakeMarkedValues, which indexes it.
        if (rows.empty()) continue;
        TakeMarkedValues(line, markers, taken, [&](std::size_t field, std::string value) {
            rows.back()[field] = std::move(value);
        });
    }
    return rows;
}

std::vector<std::vector<std::string>> CGlossary::PreviewDelimitedRecords(CRCFile& file) const {
    const std::string delimiter = GetDelimiterText(m_delimiterIndex);
    const std::size_t columns = m_customFields.size();
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (rows.size() < kPreviewLines && file.ReadLine(line)) {
        std::vector<std::string> row;
        if (delimiter == "\n") {
            bool more = true;
            for (std::size_t i = 0; i < columns; ++i) {
                row.push_back(more ? StripQualifier(line, m_qualifierIndex) : std::string());
                // `line` needs no clearing here, as `more` alone decides whether it is used again;
                // the rest of the row is filled with empty strings to keep its width.
                if (more && !file.ReadLine(line)) more = false;
            }
        } else {
            CLineCutter cutter(line, delimiter, m_qualifierIndex, true);
            for (std::size_t i = 0; i < columns; ++i)
                row.push_back(cutter.Next());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
