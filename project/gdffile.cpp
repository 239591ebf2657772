/*
 * Turns glossary import settings into a tab-separated text of CRLF lines and back, and loads and
 * saves that text as a file. The text has four fixed lines (header, format, delimiter, qualifier),
 * then one line per field. Reading splits the text into lines and each line at its tabs, checks
 * the numbers against their ranges and unescapes the texts. One bad line rejects the whole text,
 * and the caller's settings change only after everything has been accepted.
 */
#include "project/gdffile.h"

#include <sys/stat.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/peresource/resupdate.h"
#include "project/levfile.h"

namespace gdffile {
namespace {

constexpr const char* kEol = "\r\n";
constexpr std::string_view kFormatTag = "FORMAT", kDelimiterTag = "DELIMITER", kQualifierTag = "QUALIFIER",
                           kQuoralexTag = "QFIELD", kCustomTag = "CFIELD";
// Upper bound for both the delimiter and the qualifier index, so 0 to 3 is accepted for each.
constexpr int kLastSeparatorIndex = 3;
// Kinds are stored as their numeric values, so renumbering the enum changes the meaning of saved
// files, and a kind placed after Other would be written but refused on reading.
constexpr int kLastFieldKind = static_cast<int>(GlossaryFieldKind::Other);

// Keeps empty parts: "a\t\tb" gives "a", "" and "b". The result has at least one part even for an
// empty line, which lets Parse look at parts[0] unchecked. The parts are views into the caller's
// text and must not outlive it.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
        parts.push_back(line.substr(start, tab - start));
    parts.push_back(line.substr(start));
    return parts;
}

// The number must fill the whole text: "12x", " 1", an empty text and a value too large for int
// all fail. On failure `value` is left as it was.
bool ReadInt(std::string_view text, int low, int high, int& value) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

// "tag <TAB> n" with n in [low, high].
bool ReadSetting(std::string_view line, std::string_view tag, int low, int high, int& value) {
    const auto parts = SplitTabs(line);
    return parts.size() == 2 && parts[0] == tag && ReadInt(parts[1], low, high, value);
}

// kind <TAB> fixed, the first two parts of a field line after its tag.
bool ReadKindAndFixed(std::string_view kindText, std::string_view fixedText, CGlossaryField& field) {
    int kind = 0, fixed = 0;
    // The range check comes before the cast below, so no number outside the enum's accepted range
    // becomes a kind.
    if (!ReadInt(kindText, 0, kLastFieldKind, kind) || !ReadInt(fixedText, 0, 1, fixed)) return false;
    field.SetKind(static_cast<GlossaryFieldKind>(kind));
    field.SetFixed(fixed != 0);
    return true;
}

// Expects five parts, counting the tag: tag, kind, fixed, marker, text. Unescaping follows the
// split, so the tabs that separate parts are found in the still escaped line. The list grows only
// when every part is good.
bool ReadQuoralexField(const std::vector<std::string_view>& parts, CQuoralexFieldList& list) {
    CQuoralexField field;
    std::string marker, text;
    if (parts.size() != 5 || !ReadKindAndFixed(parts[1], parts[2], field) ||
        !levfile::UnescapeField(std::string(parts[3]), marker) ||
        !levfile::UnescapeField(std::string(parts[4]), text))
        return false;
    field.SetMarker(marker);
    field.SetText(text);
    list.Add(field);
    return true;
}

bool ReadCustomField(const std::vector<std::string_view>& parts, CGlossaryFieldList& list) {
    CGlossaryField field;
    std::string text;
    if (parts.size() != 4 || !ReadKindAndFixed(parts[1], parts[2], field) ||
        !levfile::UnescapeField(std::string(parts[3]), text))
        return false;
    field.SetText(text);
    list.Add(field);
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Without this break, eol + 1 would wrap to 0 and the loop would never end on a last line
        // that has no newline.
        if (eol == std::string_view::npos) break;
        text.remove_prefix(eol + 1);
    }
    return lines;
}

} // namespace

// Does no range checks: an index outside 0 to 3 is written as it stands, and Parse then refuses
// the text.
std::string Format(const GlossaryImportSettings& settings) {
    std::ostringstream out;
    out << kHeader << kEol;
    out << kFormatTag << '\t' << settings.format << kEol;
    out << kDelimiterTag << '\t' << settings.delimiterIndex << kEol;
    out << kQualifierTag << '\t' << settings.qualifierIndex << kEol;
    for (const CQuoralexField& f : settings.quoralexFields)
        out << kQuoralexTag << '\t' << static_cast<int>(f.GetKind()) << '\t' << (f.IsFixed() ? 1 : 0) << '\t'
            << levfile::EscapeField(f.GetStoredMarker()) << '\t' << levfile::EscapeField(f.GetText()) << kEol;
    for (const CGlossaryField& f : settings.customFields)
        out << kCustomTag << '\t' << static_cast<int>(f.GetKind()) << '\t' << (f.IsFixed() ? 1 : 0) << '\t'
            << levfile::EscapeField(f.GetText()) << kEol;
    return out.str();
}

bool Parse(const std::string& text, GlossaryImportSettings& settings) {
    const std::vector<std::string_view> lines = SplitLines(text);
    GlossaryImportSettings read;
    read.filePath = settings.filePath;
    // The size test must stay first, as it guards the access to lines[0] to lines[3].
    if (lines.size() < 4 || lines[0] != kHeader ||
        !ReadSetting(lines[1], kFormatTag, GlossaryTermbase, GlossaryDelimited, read.format) ||
        !ReadSetting(lines[2], kDelimiterTag, 0, kLastSeparatorIndex, read.delimiterIndex) ||
        !ReadSetting(lines[3], kQualifierTag, 0, kLastSeparatorIndex, read.qualifierIndex))
        return false;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        if (lines[i].empty() && i + 1 == lines.size()) break; // the end of the last line
        const auto parts = SplitTabs(lines[i]);
        // Field lines may come in any mix of the two tags; each list keeps its own order. An
        // unknown tag, or an empty line before the last, fails the parse.
        const bool ok = parts[0] == kQuoralexTag ? ReadQuoralexField(parts, read.quoralexFields)
                        : parts[0] == kCustomTag ? ReadCustomField(parts, read.customFields)
                                                 : false;
        if (!ok) return false;
    }
    settings = std::move(read);
    return true;
}

ReadResult Read(const std::string& path, GlossaryImportSettings& settings) {
    struct stat st {};
    // Directories and other non-regular files are turned away here, before the stream is opened.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadResult::CannotOpen;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadResult::CannotOpen;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return ReadResult::CannotOpen;
    // An empty file gets this far and counts as Malformed, since it lacks the four fixed lines.
    return Parse(text.str(), settings) ? ReadResult::Ok : ReadResult::Malformed;
}

bool Write(const std::string& path, const GlossaryImportSettings& settings, std::string& error) {
    const std::string text = Format(settings);
    return peres::ReplaceFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()), error);
}

} // namespace gdffile
