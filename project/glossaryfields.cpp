/*
 * Turns a unit's properties into the texts of glossary fields and back, and stores field lists and
 * export choices as settings strings. A field's kind selects the property; a fixed field writes
 * its own text and ignores what is read. Preparing a value also leaves an empty mark in the field,
 * which the record writers ask for right afterwards. The list writers and readers below form pairs
 * that must agree on the order of lines. When there are no settings, or the switch group has the
 * wrong length, the default lists are used instead.
 */
#include "project/glossaryfields.h"

#include <array>
#include <cstdlib>

#include "model/codepagestring.h"
#include "model/pathfuncs.h"
#include "model/projectinfo.h"
#include "platform/core/appcontext.h"
#include "platform/core/asciicase.h"
#include "platform/core/resstrings.h"
#include "platform/nls/nls.h"
#include "project/leveragetext.h"
#include "project/leverageunit.h"
#include "project/textunittype.h"
#include "resources/stringids.h"

namespace {

// The primary-language part of a locale identifier.
constexpr LCID kPrimaryLanguageMask = 0x3FF;

// ---- cleaning an exported text ----

std::string CollapseDoubledAmpersands(std::string text) {
    if (text.find("&&") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // The second ampersand of a pair is skipped, so pairs are counted from the left: a&&b
        // becomes a&b, and three in a row become two.
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') ++i;
    }
    return out;
}

// The text before its first script escape "\t" (a backslash and the letter t); a backslash that is the
// second byte of a double-byte character is no escape.
std::string CutBeforeAccelerator(const std::string& text, LCID language) {
    const bool dbcs = IsDbcsLanguage(language);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // In double-byte code pages the second byte may have the value of a backslash. Both bytes
        // are skipped together so that such a character followed by t does not cut the text.
        if (dbcs && i + 1 < text.size() && IsLeadByte(language, static_cast<BYTE>(text[i]))) {
            ++i;
            continue;
        }
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') return text.substr(0, i);
    }
    return text;
}

std::string CleanText(const CCodePageString& form, int hotkeyPosition, const std::string& hotkeyMarker,
                      bool menuItem, const GlossaryValueOptions& options) {
    std::string text = form.GetText();
    // The hotkey goes in before the ampersands are collapsed, because its position counts in the
    // form's own text and collapsing would shift it. With removeAmpersands set it is simply not
    // put back. A negative position means there is no hotkey to insert.
    if (!options.removeAmpersands && hotkeyPosition >= 0)
        text = InsertHotkey(text, hotkeyPosition, hotkeyMarker);
    text = CollapseDoubledAmpersands(std::move(text));
    if (options.removeAccelerators && menuItem) text = CutBeforeAccelerator(text, form.GetLanguage());
    return text;
}

std::string Qualified(std::string text, int qualifierIndex) {
    // An index without a qualifier leaves the text as it is. Otherwise even an empty text gets
    // both ends, so index 3 turns it into ().
    if (GetQualifierText(qualifierIndex, true).empty()) return text;
    return GetQualifierText(qualifierIndex, true) + text + GetQualifierText(qualifierIndex, false);
}

// ---- display names ----

const std::array<std::string, 6>& FieldKindNames() {
    // The order must follow GlossaryFieldKind, since positions are cast to kinds and back; Other
    // has no entry. The names are loaded on the first call and kept, so a later change of
    // resources does not reach them.
    static const std::array<std::string, 6> names = {
        LoadResString(IDS_FIELD_ORIGINAL_TEXT),     LoadResString(IDS_FIELD_TRANSLATED_TEXT),
        LoadResString(IDS_FIELD_CONTEXT_ABBR),      LoadResString(IDS_FIELD_FILE_REF_TRANSLATED),
        LoadResString(IDS_FIELD_FILE_REF_ORIGINAL), LoadResString(IDS_FIELD_CONTEXT_FULL)};
    return names;
}

const std::array<std::string, TextUnknown + 1>& UnitTypeNames() {
    static const std::array<std::string, TextUnknown + 1> names = {
        LoadResString(IDS_UNIT_TYPE_DEFINE),        LoadResString(IDS_UNIT_TYPE_OTHER_RESOURCE),
        LoadResString(IDS_UNIT_TYPE_STRINGTABLE),   LoadResString(IDS_UNIT_TYPE_MENU_POPUP),
        LoadResString(IDS_UNIT_TYPE_MENU_ITEM),     LoadResString(IDS_UNIT_TYPE_DIALOG_CAPTION),
        LoadResString(IDS_UNIT_TYPE_DIALOG_ITEM),   LoadResString(IDS_UNIT_TYPE_VERSION_INFO),
        LoadResString(IDS_UNIT_TYPE_DIALOG_STRING), LoadResString(IDS_UNIT_TYPE_UNKNOWN)};
    return names;
}

// ---- the profile values ----

// The next line of a profile value (SplitToken at a line feed).
std::string NextLine(std::string& rest) {
    std::string head;
    SplitToken(rest, head, '\n');
    return head;
}

int LineValue(const std::string& line) {
    // Text that does not start with a number gives 0, so an unreadable delimiter index means tab
    // and an unreadable qualifier index means none.
    return std::atoi(line.c_str());
}

std::string OneLine(std::string text) {
    // Line breaks separate the parts of a profile value, so one inside a text would shift all the
    // parts after it. Each break character becomes one space; CR LF becomes two.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// A flag line "1" gives a fixed field of kind Other; any other flag a field of the kind read (an unknown
// kind counts as Other), not fixed.
template <class Field>
void SetFromLines(Field& field, std::string text, const std::string& kind, const std::string& flag) {
    field.SetText(std::move(text));
    if (flag == "1") {
        field.SetKind(GlossaryFieldKind::Other);
        field.SetFixed(true);
        return;
    }
    const int k = LineValue(kind);
    const bool known = k >= static_cast<int>(GlossaryFieldKind::OriginalText) &&
                       k <= static_cast<int>(GlossaryFieldKind::Other);
    field.SetKind(known ? static_cast<GlossaryFieldKind>(k) : GlossaryFieldKind::Other);
    field.SetFixed(false);
}

std::string FlagText(bool fixed) {
    return fixed ? "1" : "0";
}

} // namespace

// ---- fields ----

std::string CGlossaryField::GetValue(const CLeverageUnit& unit, const GlossaryValueOptions& options,
                                     const CFileTable& files) {
    return PrepareValue(unit, options, files);
}

std::string CGlossaryField::PrepareValue(const CLeverageUnit& unit, const GlossaryValueOptions& options,
                                         const CFileTable& files) {
    // Cleared for each unit, because the same field object serves the whole export and would
    // otherwise carry the mark of an earlier unit.
    m_emptyMark = false;
    // A fixed text gets no qualifier and is not marked empty, even when it is "".
    if (m_fixed) return m_text;
    const bool menuItem = unit.GetKind() == TextMenuItem;
    switch (m_kind) {
    case GlossaryFieldKind::OriginalText: {
        const std::string text = CleanText(unit.GetSourceForm(), unit.GetSourceHotkeyPosition(),
                                           unit.GetSourceHotkeyMarker(), menuItem, options);
        // Tested before the qualifier is added, since a qualified empty text is no longer empty.
        // Only the original text is marked this way; an empty translation keeps its place in the
        // record.
        if (text.empty()) m_emptyMark = true;
        return Qualified(text, options.qualifierIndex);
    }
    case GlossaryFieldKind::TranslatedText:
        return Qualified(CleanText(unit.GetTargetForm(), unit.GetTargetHotkeyPosition(),
                                   unit.GetTargetHotkeyMarker(), menuItem, options),
                         options.qualifierIndex);
    case GlossaryFieldKind::ContextAbbr:
        return unit.GetTag();
    case GlossaryFieldKind::FileRefTranslated:
        // Key 0 stands for no file and gives an unmarked empty value, so the field still appears
        // in the record. SetUnitValue stores 0 again for an empty text.
        return unit.GetTargetPiece().GetFileKey() ? unit.GetTargetPiece().GetFileName(files) : std::string();
    case GlossaryFieldKind::FileRefOriginal:
        return unit.GetSourcePiece().GetFileKey() ? unit.GetSourcePiece().GetFileName(files) : std::string();
    case GlossaryFieldKind::ContextFull:
        return GetUnitTypeNames(unit);
    case GlossaryFieldKind::Other:
        break;
    }
    // Reached by a field of kind Other that is not fixed: it has nothing to write, and the mark
    // makes the writers leave it out.
    m_emptyMark = true;
    return std::string();
}

void CGlossaryField::SetUnitValue(CLeverageUnit& unit, const std::string& text,
                                  const GlossaryLanguages& languages, CFileTable& files) const {
    // A fixed field takes its column or marked line from the file but changes nothing in the unit.
    if (m_fixed) return;
    switch (m_kind) {
    case GlossaryFieldKind::OriginalText:
        unit.SetSourceText(CCodePageString(text, languages.source));
        break;
    case GlossaryFieldKind::TranslatedText:
        unit.SetTargetText(CCodePageString(text, languages.target));
        break;
    case GlossaryFieldKind::ContextAbbr:
        unit.SetKind(GetTextUnitTypeFromTag(text));
        break;
    case GlossaryFieldKind::FileRefTranslated:
        unit.SetTargetFileKey(text.empty() ? 0 : files.KeyOf(text));
        break;
    case GlossaryFieldKind::FileRefOriginal:
        unit.SetSourceFileKey(text.empty() ? 0 : files.KeyOf(text));
        break;
    case GlossaryFieldKind::ContextFull:
        unit.SetKind(GetTextUnitTypeFromName(text));
        break;
    case GlossaryFieldKind::Other:
        break;
    }
}

std::string CQuoralexField::GetMarker(const CProjectInfo* languages) const {
    std::string marker(1, '<');
    marker += GetMarkerText(languages);
    marker += '>';
    return marker;
}

std::string CQuoralexField::GetMarkerText(const CProjectInfo* languages) const {
    const GlossaryFieldKind kind = GetKind();
    if (kind == GlossaryFieldKind::OriginalText || kind == GlossaryFieldKind::TranslatedText) {
        std::string name;
        if (languages) {
            // Only the primary language counts, so regional variants share one marker: 0x0409 and
            // 0x0C09 both become 0x009 and give ENGLISH. The stored marker is not used for the two
            // language fields.
            const LCID lcid = (kind == GlossaryFieldKind::OriginalText ? languages->GetSourceLcid()
                                                                       : languages->GetTargetLcid()) &
                              kPrimaryLanguageMask;
            if (lcid)
                name = AsciiUpper(nls::GetLocaleInfo(lcid, LOCALE_SENGLANGUAGE).value_or(std::string()));
        }
        // Covers a missing project, a language of 0 and a failed lookup alike, so a language field
        // always has a marker to write and to search for.
        if (name.empty()) name = kind == GlossaryFieldKind::OriginalText ? "SOURCE" : "TARGET";
        return name;
    }
    // Outer brackets are removed because GetMarker adds its own pair: <<CONTEXT> becomes CONTEXT
    // and is written as <CONTEXT>. A marker made of brackets alone ends up empty.
    std::size_t b = 0, e = m_marker.size();
    while (b < e && m_marker[b] == '<')
        ++b;
    while (e > b && m_marker[e - 1] == '>')
        --e;
    return m_marker.substr(b, e - b);
}

// ---- separators ----

std::string GetDelimiterText(int index) {
    // The index is what settings store, so the numbers must keep their meaning. Index 3 also
    // switches the writer and readers of delimited records to one field per line. An unknown index
    // gives no delimiter, and a line is then read as a single value.
    switch (index) {
    case 0:
        return "\t";
    case 1:
        return ",";
    case 2:
        return ".";
    case 3:
        return "\n";
    default:
        return {};
    }
}

std::string GetQualifierText(int index, bool opening) {
    // For any index both ends are present or both are empty; CLineCutter tests only the opening
    // one and relies on this before it searches for the closing one.
    switch (index) {
    case 1:
        return "\"";
    case 2:
        return "'";
    case 3:
        return opening ? "(" : ")";
    default:
        return {};
    }
}

std::string StripQualifier(const std::string& value, int qualifierIndex) {
    const std::string open = GetQualifierText(qualifierIndex, true);
    const std::string close = GetQualifierText(qualifierIndex, false);
    // Values of one or two characters come back unchanged. Longer ones lose the qualifier only
    // when both ends match: with index 3, (ab) gives ab, while (ab stays as it is.
    if (value.size() <= 2 || open.empty()) return value;
    if (value.size() < open.size() + close.size()) return value;
    if (value.compare(0, open.size(), open) != 0) return value;
    if (value.compare(value.size() - close.size(), close.size(), close) != 0) return value;
    return value.substr(open.size(), value.size() - open.size() - close.size());
}

// ---- display names ----

GlossaryFieldKind GetGlossaryFieldKind(std::string_view name) {
    const auto& names = FieldKindNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<GlossaryFieldKind>(i);
    return GlossaryFieldKind::Other;
}

const std::string& GetGlossaryFieldKindName(int kind) {
    static const std::string none;
    if (kind < 0 || kind >= static_cast<int>(GlossaryFieldKind::Other)) return none;
    return FieldKindNames()[static_cast<std::size_t>(kind)];
}

const std::string& GetTextUnitTypeName(int type) {
    static const std::string none;
    if (type < TextHashDefine || type > TextUnknown) return none;
    return UnitTypeNames()[static_cast<std::size_t>(type)];
}

std::string GetUnitTypeNames(const CLeverageUnit& unit) {
    std::string names;
    for (int type = TextHashDefine; type <= TextUnknown; ++type) {
        if (!unit.HasKind(type)) continue;
        if (!names.empty()) names += ", ";
        names += GetTextUnitTypeName(type);
    }
    return names;
}

int GetTextUnitTypeFromName(std::string_view name) {
    if (name.empty()) return TextUnknown;
    // A name matches when it is part of a type's display name, so a shortened name is accepted
    // too. The search runs downwards: if several types contain it, the highest number wins.
    for (int type = TextUnknown; type >= TextHashDefine; --type)
        if (GetTextUnitTypeName(type).find(name) != std::string::npos) return type;
    return TextUnknown;
}

// ---- the settings ----

CGlossaryFieldList DefaultCustomFields() {
    CGlossaryFieldList fields;
    for (GlossaryFieldKind kind :
         {GlossaryFieldKind::OriginalText, GlossaryFieldKind::TranslatedText, GlossaryFieldKind::ContextFull,
          GlossaryFieldKind::FileRefOriginal, GlossaryFieldKind::FileRefTranslated})
        fields.Add(CGlossaryField("", kind, false));
    fields.Add(CGlossaryField("Tramvik Generated Glossary"));
    return fields;
}

CQuoralexFieldList DefaultQuoralexFields() {
    // Both REFERENCE fields share a marker, and the reader tells them apart by order: the first
    // such line in a record is the original file, the second the translated one. This works
    // because a field without a file still writes its line. Changing the order of the two would
    // swap the files on reading.
    return {
        {"Software", GlossaryFieldKind::Other, true, "CATEGORY"},
        {"Win32", GlossaryFieldKind::Other, true, "PLATFORM"},
        {"", GlossaryFieldKind::ContextFull, false, "CONTEXT"},
        {"", GlossaryFieldKind::OriginalText, false, "SOURCE"},
        {"", GlossaryFieldKind::FileRefOriginal, false, "REFERENCE"},
        {"", GlossaryFieldKind::TranslatedText, false, "TARGET"},
        {"", GlossaryFieldKind::FileRefTranslated, false, "REFERENCE"},
    };
}

GlossaryExportSettings GlossaryExportSettings::Defaults() {
    GlossaryExportSettings s;
    s.customFields = DefaultCustomFields();
    s.quoralexFields = DefaultQuoralexFields();
    return s;
}

GlossaryExportSettings GlossaryExportSettings::FromValues(std::string_view group, std::string_view customList,
                                                          std::string_view quoralexList) {
    GlossaryExportSettings s;
    // When the group is refused, both list values are ignored as well and the result is entirely
    // the defaults. With a valid group the lists are taken as stored, so an empty termbase value
    // gives an empty list, not the default one.
    if (!ReadGlossaryExportGroup(group, s.includeUntranslated, s.removeAmpersands, s.removeAccelerators,
                                 s.format))
        return Defaults();
    ReadCustomFieldList(customList, s.delimiterIndex, s.qualifierIndex, s.customFields);
    ReadQuoralexFieldList(quoralexList, s.quoralexFields);
    return s;
}

GlossaryExportSettings GlossaryExportSettings::FromSettings(const CSettingsReader* settings) {
    if (!settings) return Defaults();
    namespace ge = switches::GlossaryExport;
    return FromValues(settings->GetValue(ge::Group), settings->GetValue(ge::CustomFieldListValue),
                      settings->GetValue(ge::QuoralexFieldListValue));
}

std::string WriteGlossaryExportGroup(int includeUntranslated, int removeAmpersands, int removeAccelerators,
                                     int format) {
    // One digit per value in this order: 1, 0, 1, 0 gives 1010. The values must be 0 or 1; the
    // reader takes any other digit as 0, and a longer number would give the group a length it
    // refuses.
    return std::to_string(includeUntranslated) + std::to_string(removeAmpersands) +
           std::to_string(removeAccelerators) + std::to_string(format);
}

bool ReadGlossaryExportGroup(std::string_view group, int& includeUntranslated, int& removeAmpersands,
                             int& removeAccelerators, int& format) {
    if (group.size() != switches::GlossaryExport::Count) return false;
    // The order must match WriteGlossaryExportGroup, and the array needs at least as many entries
    // as Count, which bounds the loop.
    int* members[] = {&includeUntranslated, &removeAmpersands, &removeAccelerators, &format};
    for (std::size_t i = 0; i < switches::GlossaryExport::Count; ++i)
        *members[i] = group[i] == '1' ? 1 : 0;
    return true;
}

std::string WriteCustomFieldList(int delimiterIndex, int qualifierIndex, const CGlossaryFieldList& fields) {
    // Two lines for the separators, then three per field: text, kind and flag. Comma with double
    // quotes starts as 1, line feed, 1, line feed.
    std::string s = std::to_string(delimiterIndex) + "\n" + std::to_string(qualifierIndex) + "\n";
    for (const CGlossaryField& f : fields)
        s += OneLine(f.GetText()) + "\n" + std::to_string(static_cast<int>(f.GetKind())) + "\n" +
             FlagText(f.IsFixed()) + "\n";
    return s;
}

void ReadCustomFieldList(std::string_view value, int& delimiterIndex, int& qualifierIndex,
                         CGlossaryFieldList& fields) {
    fields.RemoveAll();
    std::string rest(value);
    delimiterIndex = LineValue(NextLine(rest));
    qualifierIndex = LineValue(NextLine(rest));
    // Each pass takes three lines in the order they were written. The line feed after the last
    // flag leaves nothing behind, so no extra field is made.
    while (!rest.empty()) {
        std::string text = NextLine(rest);
        const std::string kind = NextLine(rest);
        const std::string flag = NextLine(rest);
        CGlossaryField field;
        SetFromLines(field, std::move(text), kind, flag);
        fields.Add(field);
    }
}

std::string WriteQuoralexFieldList(const CQuoralexFieldList& fields, const CProjectInfo* languages) {
    // Four lines per field, with the marker second and without its brackets. For a language field
    // the marker written is the language name found for `languages`; once read back it is stored,
    // but GetMarkerText works it out anew.
    std::string s;
    for (const CQuoralexField& f : fields)
        s += OneLine(f.GetText()) + "\n" + OneLine(f.GetMarkerText(languages)) + "\n" +
             std::to_string(static_cast<int>(f.GetKind())) + "\n" + FlagText(f.IsFixed()) + "\n";
    return s;
}

void ReadQuoralexFieldList(std::string_view value, CQuoralexFieldList& fields) {
    fields.RemoveAll();
    std::string rest(value);
    while (!rest.empty()) {
        std::string text = NextLine(rest);
        std::string marker = NextLine(rest);
        const std::string kind = NextLine(rest);
        const std::string flag = NextLine(rest);
        CQuoralexField field;
        SetFromLines(field, std::move(text), kind, flag);
        field.SetMarker(std::move(marker));
        fields.Add(field);
    }
}
